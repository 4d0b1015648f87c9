#pragma once
// Small Unreal-family packages built in memory: no public package holds a SkelModel, a Texture
// with its Palette, or the edge cases of the tables, so the tests write their own. The layout is
// the header, the objects' data, then the name, import and export tables.

#include "formats/CPackedTransform.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace package_fixtures {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t PACKAGE_TAG = 0x9E2A83C1u;

inline std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

inline Bytes Joined(Bytes a, const Bytes& b) {
    Append(a, b);
    return a;
}

inline void PutUInt32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void PutFloat(Bytes& out, float value) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    PutUInt32(out, bits);
}

// The compact index of value: sign and 6 bits, then 7 bits a byte, the fifth byte whole.
inline Bytes CompactIndex(std::int64_t value) {
    const bool negative = value < 0;
    std::uint64_t magnitude = static_cast<std::uint64_t>(negative ? -value : value);
    Bytes out;
    std::uint8_t first = static_cast<std::uint8_t>(magnitude & 0x3F);
    first |= negative ? 0x80 : 0;
    magnitude >>= 6;
    if (magnitude != 0) {
        first |= 0x40;
    }
    out.push_back(first);
    while (magnitude != 0) {
        if (out.size() == 4) {
            out.push_back(static_cast<std::uint8_t>(magnitude));
            break;
        }
        std::uint8_t next = static_cast<std::uint8_t>(magnitude & 0x7F);
        magnitude >>= 7;
        if (magnitude != 0) {
            next |= 0x80;
        }
        out.push_back(next);
    }
    return out;
}

struct PackageObject {
    std::string name;
    std::string className; // "Texture", "Palette", "SkelModel", or "" for a class of no import
    Bytes data;
};

struct PackagePlan {
    std::uint32_t version = 68; // 64 and above: names after a length byte; below: NUL-terminated
    std::vector<std::string> extraNames;
    std::vector<PackageObject> objects;
};

// The names a package of plan holds, in table order: "None", "Core", "Class", the class names,
// the objects' names, then the extra names (each once).
inline std::vector<std::string> PackageNames(const PackagePlan& plan) {
    std::vector<std::string> names = {"None", "Core", "Class"};
    auto add = [&names](const std::string& name) {
        for (const std::string& known : names) {
            if (known == name) {
                return;
            }
        }
        names.push_back(name);
    };
    for (const PackageObject& object : plan.objects) {
        if (!object.className.empty()) {
            add(object.className);
        }
    }
    for (const PackageObject& object : plan.objects) {
        add(object.name);
    }
    for (const std::string& name : plan.extraNames) {
        add(name);
    }
    return names;
}

inline int NameIndex(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t n = 0; n < names.size(); ++n) {
        if (names[n] == name) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

inline int NameIndex(const PackagePlan& plan, const std::string& name) {
    return NameIndex(PackageNames(plan), name);
}

// The classes the objects use, in order of first use: import i is class i.
inline std::vector<std::string> PackageClasses(const PackagePlan& plan) {
    std::vector<std::string> classes;
    for (const PackageObject& object : plan.objects) {
        bool known = object.className.empty();
        for (const std::string& name : classes) {
            known = known || name == object.className;
        }
        if (!known) {
            classes.push_back(object.className);
        }
    }
    return classes;
}

// The 1-based export number of the object named name (the raw object reference).
inline int ExportOf(const PackagePlan& plan, const std::string& name) {
    for (std::size_t o = 0; o < plan.objects.size(); ++o) {
        if (plan.objects[o].name == name) {
            return static_cast<int>(o) + 1;
        }
    }
    return 0;
}

// Property lists, Textures and Palettes. A property is its name's index, its info byte and what
// follows that byte (struct name, size, array index, value), given as it is stored.
inline Bytes Property(const PackagePlan& plan, const std::string& name, std::uint8_t info,
                      const Bytes& rest) {
    Bytes out = CompactIndex(NameIndex(plan, name));
    out.push_back(info);
    Append(out, rest);
    return out;
}

// The object property "Palette" holding reference, its size code fitted to the reference.
inline Bytes PaletteProperty(const PackagePlan& plan, std::int64_t reference) {
    const Bytes value = CompactIndex(reference);
    const std::uint8_t sizeCode = value.size() == 1 ? 0x00 : value.size() == 2 ? 0x10 : 0x20;
    Bytes rest = value;
    rest.resize(value.size() <= 2 ? value.size() : 4, 0);
    return Property(plan, "Palette", static_cast<std::uint8_t>(0x05 | sizeCode), rest);
}

inline Bytes EndOfProperties(const PackagePlan& plan) {
    return CompactIndex(NameIndex(plan, "None"));
}

// A Texture's data: the property list, one mipmap (the uint32 after its count only from version
// 63 on), the pixel bytes and then the sides.
inline Bytes TextureData(const Bytes& properties, std::uint32_t version, const Bytes& pixels,
                         std::uint32_t width, std::uint32_t height) {
    Bytes out = properties;
    out.push_back(1);
    if (version > 62) {
        PutUInt32(out, 0);
    }
    Append(out, CompactIndex(static_cast<std::int64_t>(pixels.size())));
    Append(out, pixels);
    PutUInt32(out, width);
    PutUInt32(out, height);
    return out;
}

using Colour = std::array<std::uint8_t, 4>; // red, green, blue, alpha

inline Bytes PaletteData(const Bytes& properties, const std::vector<Colour>& colours) {
    Bytes out = properties;
    Append(out, CompactIndex(static_cast<std::int64_t>(colours.size())));
    for (const Colour& colour : colours) {
        out.insert(out.end(), colour.begin(), colour.end());
    }
    return out;
}

// A package of the Texture "wall" (3 × 2 pixels 0 to 5, top row first) and its Palette
// "wallPal" of six colours, colour i being (10 i, 10 i + 1, 10 i + 2), and the names "Palette"
// and "None" the property lists use.
inline PackagePlan WallTexturePackage(std::uint32_t version = 68) {
    PackagePlan plan;
    plan.version = version;
    plan.objects = {{"wall", "Texture", {}}, {"wallPal", "Palette", {}}};
    const int palette = ExportOf(plan, "wallPal");
    plan.objects[0].data =
        TextureData(Joined(PaletteProperty(plan, palette), EndOfProperties(plan)), version,
                    {0, 1, 2, 3, 4, 5}, 3, 2);
    std::vector<Colour> colours;
    for (std::uint8_t i = 0; i < 6; ++i) {
        colours.push_back(
            {std::uint8_t(10 * i), std::uint8_t(10 * i + 1), std::uint8_t(10 * i + 2), 255});
    }
    plan.objects[1].data = PaletteData(EndOfProperties(plan), colours);
    return plan;
}

// The wall package with two Textures more: "floor" (2 × 1 pixels 1 and 2) of the same palette,
// and "broken", which names no palette and so cannot be read.
inline PackagePlan WallFloorBrokenPackage() {
    PackagePlan plan = WallTexturePackage();
    plan.objects.push_back({"floor", "Texture", {}});
    plan.objects.push_back({"broken", "Texture", {}});
    const Bytes palette =
        Joined(PaletteProperty(plan, ExportOf(plan, "wallPal")), EndOfProperties(plan));
    plan.objects[2].data = TextureData(palette, plan.version, {1, 2}, 2, 1);
    plan.objects[3].data = TextureData(EndOfProperties(plan), plan.version, {0}, 1, 1);
    return plan;
}

// A Texture "tiles" of 4 × 4 pixels 0 to 15 whose property list holds a property of each form
// (sized, struct, boolean, array), and its Palette "tilesPal" of 300 colours, colour i being
// (i, i / 256, 7), which names a property of its own.
inline PackagePlan PropertyFormsPackage() {
    PackagePlan plan;
    plan.objects = {{"tiles", "Texture", {}}, {"tilesPal", "Palette", {}}};
    plan.extraNames = {"USize", "Tint", "Color", "bMasked", "Frames"};
    Bytes properties = Property(plan, "USize", 0x22, {4, 0, 0, 0});
    Append(properties, Property(plan, "Tint", 0x2A,
                                Joined(CompactIndex(NameIndex(plan, "Color")), {1, 2, 3, 4})));
    Append(properties, Property(plan, "bMasked", 0x83, {}));
    Append(properties, Property(plan, "Frames", 0x85, {0x81, 0x00, 9}));
    Append(properties, Property(plan, "Tint", 0x5D, {3, 1, 2, 3}));
    Append(properties, PaletteProperty(plan, ExportOf(plan, "tilesPal")));
    Append(properties, EndOfProperties(plan));
    Bytes pixels;
    for (std::uint8_t i = 0; i < 16; ++i) {
        pixels.push_back(i);
    }
    plan.objects[0].data = TextureData(properties, plan.version, pixels, 4, 4);
    std::vector<Colour> colours;
    for (int i = 0; i < 300; ++i) {
        colours.push_back({std::uint8_t(i), std::uint8_t(i / 256), 7, 255});
    }
    plan.objects[1].data =
        PaletteData(Joined(Property(plan, "USize", 0x02, {1}), EndOfProperties(plan)), colours);
    return plan;
}

inline Bytes BuildPackage(const PackagePlan& plan) {
    const std::vector<std::string> names = PackageNames(plan);
    const std::vector<std::string> classes = PackageClasses(plan);
    Bytes data;
    std::vector<std::uint32_t> offsets;
    const std::uint32_t headerBytes = 9 * 4;
    for (const PackageObject& object : plan.objects) {
        offsets.push_back(headerBytes + static_cast<std::uint32_t>(data.size()));
        Append(data, object.data);
    }
    Bytes nameTable;
    for (const std::string& name : names) {
        if (plan.version < 64) {
            nameTable.insert(nameTable.end(), name.begin(), name.end());
            nameTable.push_back(0);
        } else {
            nameTable.push_back(static_cast<std::uint8_t>(name.size() + 1));
            nameTable.insert(nameTable.end(), name.begin(), name.end());
            nameTable.push_back(0);
        }
        PutUInt32(nameTable, 0);
    }
    Bytes importTable;
    for (const std::string& className : classes) {
        Append(importTable, CompactIndex(NameIndex(names, "Core")));
        Append(importTable, CompactIndex(NameIndex(names, "Class")));
        PutUInt32(importTable, 0);
        Append(importTable, CompactIndex(NameIndex(names, className)));
    }
    Bytes exportTable;
    for (std::size_t o = 0; o < plan.objects.size(); ++o) {
        const PackageObject& object = plan.objects[o];
        std::int64_t classReference = 0;
        for (std::size_t c = 0; c < classes.size(); ++c) {
            if (classes[c] == object.className) {
                classReference = -static_cast<std::int64_t>(c) - 1;
            }
        }
        Append(exportTable, CompactIndex(classReference));
        Append(exportTable, CompactIndex(0));
        PutUInt32(exportTable, 0);
        Append(exportTable, CompactIndex(NameIndex(names, object.name)));
        PutUInt32(exportTable, 0);
        Append(exportTable, CompactIndex(static_cast<std::int64_t>(object.data.size())));
        if (!object.data.empty()) {
            Append(exportTable, CompactIndex(offsets[o]));
        }
    }
    const std::uint32_t nameOffset = headerBytes + static_cast<std::uint32_t>(data.size());
    const std::uint32_t importOffset = nameOffset + static_cast<std::uint32_t>(nameTable.size());
    const std::uint32_t exportOffset =
        importOffset + static_cast<std::uint32_t>(importTable.size());
    Bytes out;
    for (std::uint32_t field :
         {PACKAGE_TAG, plan.version, 0u, static_cast<std::uint32_t>(names.size()), nameOffset,
          static_cast<std::uint32_t>(plan.objects.size()), exportOffset,
          static_cast<std::uint32_t>(classes.size()), importOffset}) {
        PutUInt32(out, field);
    }
    Append(out, data);
    Append(out, nameTable);
    Append(out, importTable);
    Append(out, exportTable);
    return out;
}

// SkelModel data. Records hold what the file stores (z as stored, corners in file order);
// names are resolved against the package's name table when the package is built. The optional
// counts replace the true ones, to make a model lie about its size.
struct SkelTriangle {
    std::uint16_t corner[3] = {0, 1, 2};
    std::uint8_t uv[6] = {}; // u, v of each corner
    std::uint8_t group = 0;
};

struct SkelVertex {
    float position[3] = {};
    std::uint32_t joint1 = 0;
    std::uint32_t joint2 = 0;
    float weight = 1.0f;
};

struct SkelGroup {
    std::uint32_t attributes = 0;
    std::string texture = "None";
};

struct SkelMesh {
    std::vector<SkelTriangle> triangles;
    std::vector<SkelVertex> vertices;
    std::int32_t lodCount = 0;
    Bytes lodRecords;
    std::array<SkelGroup, 16> groups{};
    std::optional<std::uint32_t> triangleCount;
    std::optional<std::uint32_t> vertexCount;
    std::optional<std::int64_t> lodBytes;
};

struct SkelJoint {
    std::string name;
    std::int32_t parent = -1;
    std::array<std::int32_t, 4> children = {-1, -1, -1, -1};
    std::uint32_t group = 0;
    std::uint32_t attributes = 0;
    std::optional<std::int64_t> nameIndex; // a raw index in place of the name's
};

struct SkelSequence {
    std::string name;
    std::vector<std::pair<float, std::string>> events;
    float rate = 30.0f;
    // Each frame: one transform per joint, as stored (packed).
    std::vector<std::vector<JointTransform>> frames;
    std::optional<std::int32_t> frameCount;
    std::optional<std::int64_t> eventCount;
};

struct SkelModelPlan {
    std::vector<SkelMesh> meshes;
    std::vector<SkelJoint> joints;
    std::vector<SkelSequence> sequences;
    std::optional<std::uint32_t> meshCount;
    std::optional<std::uint32_t> jointCount;
    std::optional<std::uint32_t> sequenceCount;
};

// The names a model refers to, for the package's name table.
inline std::vector<std::string> SkelModelNames(const SkelModelPlan& model) {
    std::vector<std::string> names;
    for (const SkelMesh& mesh : model.meshes) {
        for (const SkelGroup& group : mesh.groups) {
            names.push_back(group.texture);
        }
    }
    for (const SkelJoint& joint : model.joints) {
        names.push_back(joint.name);
    }
    for (const SkelSequence& sequence : model.sequences) {
        names.push_back(sequence.name);
        for (const auto& event : sequence.events) {
            names.push_back(event.second);
        }
    }
    return names;
}

inline void PutUInt16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline Bytes SkelMeshBytes(const SkelMesh& mesh, const std::vector<std::string>& names) {
    Bytes out;
    PutUInt32(out, mesh.vertexCount.value_or(static_cast<std::uint32_t>(mesh.vertices.size())));
    PutUInt32(out, mesh.triangleCount.value_or(static_cast<std::uint32_t>(mesh.triangles.size())));
    Append(out, CompactIndex(static_cast<std::int64_t>(mesh.triangles.size())));
    for (const SkelTriangle& triangle : mesh.triangles) {
        for (std::uint16_t corner : triangle.corner) {
            PutUInt16(out, corner);
        }
        out.insert(out.end(), std::begin(triangle.uv), std::end(triangle.uv));
        out.push_back(triangle.group);
    }
    Append(out, CompactIndex(static_cast<std::int64_t>(mesh.vertices.size())));
    for (const SkelVertex& vertex : mesh.vertices) {
        for (int copy = 0; copy < 2; ++copy) {
            for (float coordinate : vertex.position) {
                PutFloat(out, coordinate);
            }
        }
        PutUInt32(out, vertex.joint1);
        PutUInt32(out, vertex.joint2);
        PutFloat(out, vertex.weight);
    }
    PutUInt32(out, static_cast<std::uint32_t>(mesh.lodCount));
    Append(out,
           CompactIndex(mesh.lodBytes.value_or(static_cast<std::int64_t>(mesh.lodRecords.size()))));
    Append(out, mesh.lodRecords);
    for (const SkelGroup& group : mesh.groups) {
        PutUInt32(out, group.attributes);
        Append(out, CompactIndex(NameIndex(names, group.texture)));
    }
    return out;
}

inline Bytes SkelJointBytes(const SkelJoint& joint, const std::vector<std::string>& names) {
    Bytes out;
    PutUInt32(out, static_cast<std::uint32_t>(joint.parent));
    for (std::int32_t child : joint.children) {
        PutUInt32(out, static_cast<std::uint32_t>(child));
    }
    Append(out, CompactIndex(joint.nameIndex.value_or(NameIndex(names, joint.name))));
    PutUInt32(out, joint.group);
    PutUInt32(out, joint.attributes);
    out.insert(out.end(), 12 + 6 * 16, 0);
    return out;
}

inline Bytes SkelSequenceBytes(const SkelSequence& sequence,
                               const std::vector<std::string>& names) {
    Bytes out;
    Append(out, CompactIndex(NameIndex(names, sequence.name)));
    out.push_back(0);
    PutUInt32(out, 0);
    PutUInt32(out, static_cast<std::uint32_t>(
                       sequence.frameCount.value_or(static_cast<int>(sequence.frames.size()))));
    Append(out, CompactIndex(sequence.eventCount.value_or(
                    static_cast<std::int64_t>(sequence.events.size()))));
    for (const auto& event : sequence.events) {
        PutFloat(out, event.first);
        Append(out, CompactIndex(NameIndex(names, event.second)));
    }
    PutFloat(out, sequence.rate);
    Bytes data;
    for (const std::vector<JointTransform>& frame : sequence.frames) {
        for (const JointTransform& transform : frame) {
            CPackedTransform::Encode(transform, data);
        }
    }
    Append(out, CompactIndex(static_cast<std::int64_t>(data.size())));
    Append(out, data);
    return out;
}

inline Bytes SkelModelBytes(const SkelModelPlan& model, const std::vector<std::string>& names) {
    Bytes out = CompactIndex(NameIndex(names, "None"));
    out.insert(out.end(), 39 + 2, 0);
    const std::uint32_t counts[6] = {
        model.meshCount.value_or(static_cast<std::uint32_t>(model.meshes.size())),
        model.jointCount.value_or(static_cast<std::uint32_t>(model.joints.size())),
        0,
        model.sequenceCount.value_or(static_cast<std::uint32_t>(model.sequences.size())),
        0,
        0};
    for (std::uint32_t count : counts) {
        PutUInt32(out, count);
    }
    Append(out, CompactIndex(static_cast<std::int64_t>(model.meshes.size())));
    for (const SkelMesh& mesh : model.meshes) {
        Append(out, SkelMeshBytes(mesh, names));
    }
    Append(out, CompactIndex(static_cast<std::int64_t>(model.joints.size())));
    for (const SkelJoint& joint : model.joints) {
        Append(out, SkelJointBytes(joint, names));
    }
    Append(out, CompactIndex(static_cast<std::int64_t>(model.sequences.size())));
    for (const SkelSequence& sequence : model.sequences) {
        Append(out, SkelSequenceBytes(sequence, names));
    }
    return out;
}

// A package of the given SkelModels (name and data) after the objects plan already holds.
inline Bytes BuildSkelPackage(const std::vector<std::pair<std::string, SkelModelPlan>>& models,
                              PackagePlan plan = {}) {
    const std::size_t first = plan.objects.size();
    for (const auto& [name, model] : models) {
        plan.objects.push_back({name, "SkelModel", {}});
        for (const std::string& referred : SkelModelNames(model)) {
            plan.extraNames.push_back(referred);
        }
    }
    const std::vector<std::string> names = PackageNames(plan);
    for (std::size_t m = 0; m < models.size(); ++m) {
        plan.objects[first + m].data = SkelModelBytes(models[m].second, names);
    }
    return BuildPackage(plan);
}

// One collapse record: the vertex from collapses onto to, removing the given triangles.
inline Bytes LodRecord(std::uint16_t from, std::uint16_t to,
                       const std::vector<std::uint16_t>& removed) {
    Bytes out;
    PutUInt32(out, 0);
    for (std::uint16_t value : {from, to, std::uint16_t{0}, std::uint16_t{0},
                                static_cast<std::uint16_t>(removed.size()), std::uint16_t{0}}) {
        PutUInt16(out, value);
    }
    for (std::uint16_t triangle : removed) {
        PutUInt16(out, triangle);
    }
    return out;
}

// A model of three joints (pelvis, spine, head), two meshes and the sequences "walk" (3 frames,
// events step and stomp) and "run" (2 frames, events step and jump); and a one-joint one.
inline JointTransform At(float x, float y, float z, float rotationZ = 0.0f) {
    JointTransform transform;
    transform.m_position = {x, y, z};
    transform.m_rotation = {0.0f, 0.0f, rotationZ};
    return transform;
}

inline SkelJoint Joint(const std::string& name, std::int32_t parent, std::int32_t child,
                       std::uint32_t group = 0, std::uint32_t attributes = 0) {
    SkelJoint joint;
    joint.name = name;
    joint.parent = parent;
    joint.children[0] = child;
    joint.group = group;
    joint.attributes = attributes;
    return joint;
}

inline SkelSequence Sequence(const std::string& name,
                             std::vector<std::pair<float, std::string>> events, float rate,
                             std::vector<std::vector<JointTransform>> frames) {
    SkelSequence sequence;
    sequence.name = name;
    sequence.events = std::move(events);
    sequence.rate = rate;
    sequence.frames = std::move(frames);
    return sequence;
}

// Mesh 0: four vertices (one of each weight case), two triangles, one collapse record, group 3
// textured "skinA", group 5 "skinB". Mesh 1: one triangle.
inline SkelMesh HeroMesh() {
    SkelMesh mesh;
    mesh.vertices = {{{1, 2, 3}, 1, 2, 1.0f},
                     {{4, 5, 6}, 1, 2, 0.25f},
                     {{1, 0, 0}, 2, 0, 1.5f},
                     {{7, 8, 9}, 0, 2, -0.5f}};
    mesh.triangles = {{{0, 1, 2}, {10, 20, 30, 40, 50, 60}, 3}, {{1, 2, 3}, {}, 200}};
    mesh.lodCount = 1;
    mesh.lodRecords = LodRecord(3, 2, {1});
    mesh.groups[3] = {7, "skinA"};
    mesh.groups[5] = {0, "skinB"};
    return mesh;
}

inline SkelModelPlan Hero() {
    SkelModelPlan model;
    SkelMesh second;
    second.vertices = {{{0, 0, 0}, 0, 0, 1.0f}, {{1, 0, 0}, 0, 0, 1.0f}, {{0, 1, 0}, 0, 0, 1.0f}};
    second.triangles = {{{0, 1, 2}, {}, 0}};
    model.meshes = {HeroMesh(), second};
    model.joints = {Joint("pelvis", -1, 1, 4, 0x11), Joint("spine", 0, 2, 5, 0x22),
                    Joint("head", 1, -1, 6, 0x33)};
    const std::vector<JointTransform> rest = {At(0, 0, 2), At(1, 0, 0), At(0, 1, 0)};
    const std::vector<JointTransform> turned = {At(0, 0, 2), At(1, 0, 0, 90), At(0, 1, 0)};
    model.sequences = {
        Sequence("walk", {{0.5f, "step"}, {0.9f, "stomp"}}, 15.0f, {rest, turned, rest}),
        Sequence("run", {{0.1f, "step"}, {0.6f, "jump"}}, 24.0f,
                 {{At(2, 0, 4), rest[1], rest[2]}, rest})};
    return model;
}

inline SkelModelPlan Villain() {
    SkelModelPlan model;
    SkelMesh mesh;
    mesh.vertices = {{{0, 0, 0}, 0, 0, 1.0f}};
    model.meshes = {mesh};
    model.joints = {Joint("root", -1, -1)};
    model.sequences = {Sequence("idle", {}, 10.0f, {{At(0, 0, 0)}})};
    return model;
}

} // namespace package_fixtures
