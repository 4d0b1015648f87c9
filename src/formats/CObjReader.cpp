#include "formats/CObjReader.h"

#include "mesh/CMesh.h"
#include "platform/CTextLines.h"

#include <algorithm>

namespace {

const char* const ELEMENT_NAMES[OBJ_ELEMENT_KINDS] = {"vertex", "texture vertex", "normal"};
const char* const ELEMENT_PLURALS[OBJ_ELEMENT_KINDS] = {"vertices", "texture vertices", "normals"};
const char* const ELEMENT_STATEMENTS[OBJ_ELEMENT_KINDS] = {"v", "vt", "vn"};
const int ELEMENT_NUMBERS[OBJ_ELEMENT_KINDS] = {3, 2, 3};
// A face of more corners makes more triangles than a mesh holds.
constexpr int MAX_FACE_CORNERS = MESH_MAX_ELEMENTS + 2;

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

CObjReader::CObjReader(std::string_view text, CMesh& mesh, bool loadAll)
    : m_text(text), m_mesh(mesh), m_loadAll(loadAll), m_currentGroup(MESH_NONE),
      m_currentVertexGroup(MESH_NONE) {}

bool CObjReader::Fail(const std::string& reason) {
    m_error = "line " + std::to_string(m_line) + ": " + reason;
    return false;
}

bool CObjReader::FailFull(int kind) {
    return Fail("more than " + std::to_string(MESH_MAX_ELEMENTS) + " " + ELEMENT_PLURALS[kind]);
}

bool CObjReader::Read(const ObjReadStart& start) {
    m_line = start.line - 1;
    m_fileCounts = start.counts;
    m_prefix = start.counts;
    CTextLines lines(m_text, static_cast<std::size_t>(start.offset));
    std::string_view text;
    CObjLine line;
    while (lines.Next(text)) {
        ++m_line;
        line.Assign(text);
        if (line.IsSkipped()) {
            continue;
        }
        Outcome outcome = Execute(line);
        if (outcome == Outcome::Failed) {
            return false;
        }
        if (outcome == Outcome::Stop) {
            break;
        }
    }
    return FillBorrowed(start) && Finish();
}

CObjReader::Outcome CObjReader::Execute(const CObjLine& line) {
    std::string_view statement = line.Statement();
    if (statement == "g") {
        // In load-all mode the objects make the groups, and "g" is not a statement at all.
        return m_loadAll ? Outcome::Continue : Group(line);
    }
    Outcome outcome = Outcome::Continue;
    int kind = line.ElementKind();
    if (statement == "o") {
        outcome = Object(line);
    } else if (statement == "usemtl") {
        outcome = UseMaterial(line);
    } else if (statement == "f") {
        outcome = Face(line);
    } else if (kind >= 0) {
        outcome = Element(line, kind);
    }
    m_afterGroup = false;
    return outcome;
}

CObjReader::Outcome CObjReader::Object(const CObjLine& line) {
    ++m_objectCount;
    if (!m_loadAll && m_objectCount > 1) {
        return Outcome::Stop;
    }
    if (line.OperandCount() < 1) {
        Fail("an \"o\" statement without a name");
        return Outcome::Failed;
    }
    if (m_loadAll) {
        m_currentVertexGroup = m_mesh.CreateVertexGroup(line.Operand(0));
    }
    return Outcome::Continue;
}

// "g" alone names the default group, as the format intends; leaving the faces after it without
// any group would drop them from every file the mesh is later written to.
CObjReader::Outcome CObjReader::Group(const CObjLine& line) {
    m_groupMark = m_mesh.TriGroupCount();
    m_currentGroup = MESH_NONE;
    std::string_view rest = line.Operands();
    std::string_view name = TakeObjToken(rest);
    if (name.empty()) {
        name = "default";
    }
    // A triangle keeps one group, the line's last name: names before it that find no room in a
    // full table are passed over, but the last must have one.
    for (; !name.empty(); name = TakeObjToken(rest)) {
        int group = m_mesh.FindTriGroup(name);
        m_currentGroup = group != MESH_NONE ? group : m_mesh.CreateTriGroup(name);
    }
    if (m_currentGroup == MESH_NONE) {
        return FailGroupsFull();
    }
    m_afterGroup = true;
    return Outcome::Continue;
}

// The faces after a group the table has no room for would belong to no group, and so be left
// out of every file the mesh is written to: such a file is refused rather than read short.
CObjReader::Outcome CObjReader::FailGroupsFull() {
    Fail("more than " + std::to_string(MESH_MAX_GROUPS) + " triangle groups");
    return Outcome::Failed;
}

// A group holds one material. When "usemtl" (not right after "g") names a material other than
// the one the current group's triangles already show, those triangles keep theirs and the
// following ones go to a group of the new material: the one named after it, or a new one.
int CObjReader::SwitchGroupForMaterial(int material, std::string_view name) {
    int group = m_mesh.FindTriGroup(name);
    if (group != MESH_NONE && m_mesh.TriGroupMaterial(group) == material) {
        return group;
    }
    return m_mesh.CreateTriGroup(name);
}

CObjReader::Outcome CObjReader::UseMaterial(const CObjLine& line) {
    if (line.OperandCount() < 1) {
        Fail("a \"usemtl\" statement without a material name");
        return Outcome::Failed;
    }
    std::string_view name = line.Operand(0);
    int existing = m_mesh.FindMaterial(name);
    if (m_mesh.TriGroupCount() == 0) {
        m_currentGroup = m_mesh.CreateTriGroup("default");
    } else if (!m_afterGroup && existing == -1) {
        m_currentGroup = m_mesh.CreateTriGroup(name);
        m_groupMark = m_currentGroup;
    } else if (!m_afterGroup && m_currentGroup != MESH_NONE &&
               m_groupTriangles[m_currentGroup] > 0 &&
               m_mesh.TriGroupMaterial(m_currentGroup) != MESH_NONE &&
               m_mesh.TriGroupMaterial(m_currentGroup) != existing) {
        m_currentGroup = SwitchGroupForMaterial(existing, name);
        m_groupMark = m_currentGroup;
    }
    if (m_currentGroup == MESH_NONE) {
        return FailGroupsFull();
    }
    int material = m_mesh.FindOrAddMaterial(name);
    if (material != -1 && m_currentGroup != MESH_NONE) {
        for (int group = m_groupMark; group <= m_currentGroup; ++group) {
            m_mesh.SetTriGroupMaterial(group, material);
        }
    }
    return Outcome::Continue;
}

bool CObjReader::ParseElement(const CObjLine& line, int kind, std::array<float, 3>& value) {
    value = {0.0f, 0.0f, 0.0f};
    if (!line.ReadNumbers(ELEMENT_NUMBERS[kind], value.data())) {
        return Fail(std::string("a \"") + ELEMENT_STATEMENTS[kind] + "\" statement needs " +
                    std::to_string(ELEMENT_NUMBERS[kind]) + " numbers");
    }
    if (kind == OBJ_TEX_VERTEX) {
        // The mesh keeps v from the top of the texture, where the file counts from the bottom.
        value = {Clamp01(value[0]), Clamp01(1.0f - value[1]), 0.0f};
    } else if (kind == OBJ_NORMAL) {
        C3dVector normal(value[0], value[1], value[2]);
        normal.Normalize();
        value = {normal.x, normal.y, normal.z};
    }
    return true;
}

int CObjReader::AddElement(int kind, const std::array<float, 3>& value) {
    switch (kind) {
    case OBJ_VERTEX:
        return m_mesh.AddVertex(C3dVector(value[0], value[1], value[2]));
    case OBJ_TEX_VERTEX:
        return m_mesh.AddTexVertex(MeshTexVertex{value[0], value[1], value[2]});
    default:
        return m_mesh.AddNormal(C3dVector(value[0], value[1], value[2]));
    }
}

void CObjReader::StoreElement(int kind, int index, const std::array<float, 3>& value) {
    switch (kind) {
    case OBJ_VERTEX:
        m_mesh.Vertices()[static_cast<std::size_t>(index)] = {value[0], value[1], value[2]};
        break;
    case OBJ_TEX_VERTEX:
        m_mesh.TexVertices()[static_cast<std::size_t>(index)] = {value[0], value[1], value[2]};
        break;
    default:
        m_mesh.Normals()[static_cast<std::size_t>(index)] = {value[0], value[1], value[2]};
        break;
    }
}

CObjReader::Outcome CObjReader::Element(const CObjLine& line, int kind) {
    std::array<float, 3> value;
    if (!ParseElement(line, kind, value)) {
        return Outcome::Failed;
    }
    int index = AddElement(kind, value);
    if (index < 0) {
        FailFull(kind);
        return Outcome::Failed;
    }
    m_own[kind].push_back(index);
    ++m_fileCounts[kind];
    if (kind == OBJ_VERTEX && m_loadAll) {
        if (m_mesh.VertexGroupCount() == 0) {
            m_currentVertexGroup = m_mesh.CreateVertexGroup("mesh");
        }
        m_mesh.AddGroupToVertex(index, m_currentVertexGroup, MESH_NONE);
    }
    return Outcome::Continue;
}

// The mesh index of the element a corner number names. Elements of this reading map to where
// they were added; an earlier object's element gets a slot now, filled when the reading ends.
bool CObjReader::MeshIndex(int kind, long number, int corner, int& index) {
    int fileIndex = ResolveObjIndex(number, m_fileCounts[kind]);
    if (fileIndex < 0) {
        return Fail("corner " + std::to_string(corner + 1) + " names " + ELEMENT_NAMES[kind] + " " +
                    std::to_string(number) + ", but " + std::to_string(m_fileCounts[kind]) + " " +
                    ELEMENT_PLURALS[kind] + " were read before it");
    }
    if (fileIndex >= m_prefix[kind]) {
        index = m_own[kind][static_cast<std::size_t>(fileIndex - m_prefix[kind])];
        return true;
    }
    auto found = m_borrowed[kind].find(fileIndex);
    if (found != m_borrowed[kind].end()) {
        index = found->second;
        return true;
    }
    index = AddElement(kind, {0.0f, 0.0f, 0.0f});
    if (index < 0) {
        return FailFull(kind);
    }
    m_borrowed[kind].emplace(fileIndex, index);
    return true;
}

// An absent texture or normal field keeps index 0, as a corner without those fields does.
bool CObjReader::ReadCorner(std::string_view token, int corner,
                            std::array<int, OBJ_ELEMENT_KINDS>& out) {
    ObjCornerNumbers numbers;
    if (!ParseObjCorner(token, numbers)) {
        return Fail("corner " + std::to_string(corner + 1) + " (\"" + std::string(token) +
                    "\") is not a corner");
    }
    const std::optional<long>* fields[OBJ_ELEMENT_KINDS] = {&numbers.vertex, &numbers.texture,
                                                            &numbers.normal};
    out = {0, 0, 0};
    for (int kind = 0; kind < OBJ_ELEMENT_KINDS; ++kind) {
        if (fields[kind]->has_value() && !MeshIndex(kind, **fields[kind], corner, out[kind])) {
            return false;
        }
    }
    return true;
}

// A polygon becomes a fan of triangles around its first corner, so quads and larger faces keep
// all of their area.
CObjReader::Outcome CObjReader::Face(const CObjLine& line) {
    if (m_mesh.TriGroupCount() == 0) {
        m_currentGroup = m_mesh.CreateTriGroup("default");
    }
    int cornerCount = line.OperandCount();
    if (cornerCount < 3) {
        Fail("a face needs at least three corners");
        return Outcome::Failed;
    }
    if (cornerCount > MAX_FACE_CORNERS) {
        Fail("more than " + std::to_string(MESH_MAX_ELEMENTS) + " triangles");
        return Outcome::Failed;
    }
    m_corners.resize(static_cast<std::size_t>(cornerCount));
    std::string_view rest = line.Operands();
    for (int i = 0; i < cornerCount; ++i) {
        if (!ReadCorner(TakeObjToken(rest), i, m_corners[static_cast<std::size_t>(i)])) {
            return Outcome::Failed;
        }
    }
    for (std::size_t i = 1; i + 1 < m_corners.size(); ++i) {
        const auto& a = m_corners[0];
        const auto& b = m_corners[i];
        const auto& c = m_corners[i + 1];
        int triangle = m_mesh.AddTriangle(a[OBJ_VERTEX], b[OBJ_VERTEX], c[OBJ_VERTEX]);
        if (triangle < 0) {
            Fail("more than " + std::to_string(MESH_MAX_ELEMENTS) + " triangles");
            return Outcome::Failed;
        }
        m_mesh.SetTexTriangle(triangle, a[OBJ_TEX_VERTEX], b[OBJ_TEX_VERTEX], c[OBJ_TEX_VERTEX]);
        m_mesh.SetNormalTriangle(triangle, a[OBJ_NORMAL], b[OBJ_NORMAL], c[OBJ_NORMAL]);
        if (m_currentGroup != MESH_NONE) {
            m_mesh.SetTriangleGroup(triangle, m_currentGroup);
            ++m_groupTriangles[static_cast<std::size_t>(m_currentGroup)];
        }
    }
    return Outcome::Continue;
}

// Fills the slots of earlier objects' elements from the lines before the reading's start. The
// object scan counted those lines in the same text, so every slot finds its line.
bool CObjReader::FillBorrowed(const ObjReadStart& start) {
    std::size_t pending = 0;
    for (const auto& borrowed : m_borrowed) {
        pending += borrowed.size();
    }
    std::array<int, OBJ_ELEMENT_KINDS> counts{};
    CTextLines lines(m_text.substr(0, static_cast<std::size_t>(start.offset)));
    std::string_view text;
    CObjLine line;
    m_line = 0;
    while (pending > 0 && lines.Next(text)) {
        ++m_line;
        line.Assign(text);
        int kind = line.ElementKind();
        if (kind < 0) {
            continue;
        }
        auto found = m_borrowed[kind].find(counts[kind]++);
        if (found == m_borrowed[kind].end()) {
            continue;
        }
        std::array<float, 3> value;
        if (!ParseElement(line, kind, value)) {
            return false;
        }
        StoreElement(kind, found->second, value);
        --pending;
    }
    return true;
}

bool CObjReader::Finish() {
    if (m_mesh.VertexCount() == 0) {
        m_error = m_loadAll ? "the file holds no vertices" : "the object holds no vertices";
        return false;
    }
    m_mesh.EnsureDefaults();
    if (!m_loadAll) {
        m_mesh.VertexGroupsFromTriGroups();
    }
    return true;
}
