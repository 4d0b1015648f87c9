#pragma once
// Small Unreal-family packages built in memory: no public package holds a SkelModel, a Texture
// with its Palette, or the edge cases of the tables, so the tests write their own. The layout is
// the header, the objects' data, then the name, import and export tables.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace package_fixtures {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t PACKAGE_TAG = 0x9E2A83C1u;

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

struct PackageSpec {
    std::uint32_t version = 68; // 64 and above: names after a length byte; below: NUL-terminated
    std::vector<std::string> extraNames;
    std::vector<PackageObject> objects;
};

// The names a package of spec holds, in table order: "None", "Core", "Class", the class names,
// the objects' names, then the extra names (each once).
inline std::vector<std::string> PackageNames(const PackageSpec& spec) {
    std::vector<std::string> names = {"None", "Core", "Class"};
    auto add = [&names](const std::string& name) {
        for (const std::string& known : names) {
            if (known == name) {
                return;
            }
        }
        names.push_back(name);
    };
    for (const PackageObject& object : spec.objects) {
        if (!object.className.empty()) {
            add(object.className);
        }
    }
    for (const PackageObject& object : spec.objects) {
        add(object.name);
    }
    for (const std::string& name : spec.extraNames) {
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

inline int NameIndex(const PackageSpec& spec, const std::string& name) {
    return NameIndex(PackageNames(spec), name);
}

// The classes the objects use, in order of first use: import i is class i.
inline std::vector<std::string> PackageClasses(const PackageSpec& spec) {
    std::vector<std::string> classes;
    for (const PackageObject& object : spec.objects) {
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
inline int ExportOf(const PackageSpec& spec, const std::string& name) {
    for (std::size_t o = 0; o < spec.objects.size(); ++o) {
        if (spec.objects[o].name == name) {
            return static_cast<int>(o) + 1;
        }
    }
    return 0;
}

// Property lists, Textures and Palettes. A property is its name's index, its info byte and what
// follows that byte (struct name, size, array index, value), given as it is stored.
inline Bytes Property(const PackageSpec& spec, const std::string& name, std::uint8_t info,
                      const Bytes& rest) {
    Bytes out = CompactIndex(NameIndex(spec, name));
    out.push_back(info);
    Append(out, rest);
    return out;
}

// The object property "Palette" holding reference, its size code fitted to the reference.
inline Bytes PaletteProperty(const PackageSpec& spec, std::int64_t reference) {
    const Bytes value = CompactIndex(reference);
    const std::uint8_t sizeCode = value.size() == 1 ? 0x00 : value.size() == 2 ? 0x10 : 0x20;
    Bytes rest = value;
    rest.resize(value.size() <= 2 ? value.size() : 4, 0);
    return Property(spec, "Palette", static_cast<std::uint8_t>(0x05 | sizeCode), rest);
}

inline Bytes EndOfProperties(const PackageSpec& spec) {
    return CompactIndex(NameIndex(spec, "None"));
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
inline PackageSpec WallTexturePackage(std::uint32_t version = 68) {
    PackageSpec spec;
    spec.version = version;
    spec.objects = {{"wall", "Texture", {}}, {"wallPal", "Palette", {}}};
    const int palette = ExportOf(spec, "wallPal");
    spec.objects[0].data =
        TextureData(Joined(PaletteProperty(spec, palette), EndOfProperties(spec)), version,
                    {0, 1, 2, 3, 4, 5}, 3, 2);
    std::vector<Colour> colours;
    for (std::uint8_t i = 0; i < 6; ++i) {
        colours.push_back(
            {std::uint8_t(10 * i), std::uint8_t(10 * i + 1), std::uint8_t(10 * i + 2), 255});
    }
    spec.objects[1].data = PaletteData(EndOfProperties(spec), colours);
    return spec;
}

// The wall package with two Textures more: "floor" (2 × 1 pixels 1 and 2) of the same palette,
// and "broken", which names no palette and so cannot be read.
inline PackageSpec WallFloorBrokenPackage() {
    PackageSpec spec = WallTexturePackage();
    spec.objects.push_back({"floor", "Texture", {}});
    spec.objects.push_back({"broken", "Texture", {}});
    const Bytes palette =
        Joined(PaletteProperty(spec, ExportOf(spec, "wallPal")), EndOfProperties(spec));
    spec.objects[2].data = TextureData(palette, spec.version, {1, 2}, 2, 1);
    spec.objects[3].data = TextureData(EndOfProperties(spec), spec.version, {0}, 1, 1);
    return spec;
}

// A Texture "tiles" of 4 × 4 pixels 0 to 15 whose property list holds a property of each form
// (sized, struct, boolean, array), and its Palette "tilesPal" of 300 colours, colour i being
// (i, i / 256, 7), which names a property of its own.
inline PackageSpec PropertyFormsPackage() {
    PackageSpec spec;
    spec.objects = {{"tiles", "Texture", {}}, {"tilesPal", "Palette", {}}};
    spec.extraNames = {"USize", "Tint", "Color", "bMasked", "Frames"};
    Bytes properties = Property(spec, "USize", 0x22, {4, 0, 0, 0});
    Append(properties, Property(spec, "Tint", 0x2A,
                                Joined(CompactIndex(NameIndex(spec, "Color")), {1, 2, 3, 4})));
    Append(properties, Property(spec, "bMasked", 0x83, {}));
    Append(properties, Property(spec, "Frames", 0x85, {0x81, 0x00, 9}));
    Append(properties, Property(spec, "Tint", 0x5D, {3, 1, 2, 3}));
    Append(properties, PaletteProperty(spec, ExportOf(spec, "tilesPal")));
    Append(properties, EndOfProperties(spec));
    Bytes pixels;
    for (std::uint8_t i = 0; i < 16; ++i) {
        pixels.push_back(i);
    }
    spec.objects[0].data = TextureData(properties, spec.version, pixels, 4, 4);
    std::vector<Colour> colours;
    for (int i = 0; i < 300; ++i) {
        colours.push_back({std::uint8_t(i), std::uint8_t(i / 256), 7, 255});
    }
    spec.objects[1].data =
        PaletteData(Joined(Property(spec, "USize", 0x02, {1}), EndOfProperties(spec)), colours);
    return spec;
}

inline Bytes BuildPackage(const PackageSpec& spec) {
    const std::vector<std::string> names = PackageNames(spec);
    const std::vector<std::string> classes = PackageClasses(spec);
    Bytes data;
    std::vector<std::uint32_t> offsets;
    const std::uint32_t headerBytes = 9 * 4;
    for (const PackageObject& object : spec.objects) {
        offsets.push_back(headerBytes + static_cast<std::uint32_t>(data.size()));
        Append(data, object.data);
    }
    Bytes nameTable;
    for (const std::string& name : names) {
        if (spec.version < 64) {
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
    for (std::size_t o = 0; o < spec.objects.size(); ++o) {
        const PackageObject& object = spec.objects[o];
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
         {PACKAGE_TAG, spec.version, 0u, static_cast<std::uint32_t>(names.size()), nameOffset,
          static_cast<std::uint32_t>(spec.objects.size()), exportOffset,
          static_cast<std::uint32_t>(classes.size()), importOffset}) {
        PutUInt32(out, field);
    }
    Append(out, data);
    Append(out, nameTable);
    Append(out, importTable);
    Append(out, exportTable);
    return out;
}

} // namespace package_fixtures
