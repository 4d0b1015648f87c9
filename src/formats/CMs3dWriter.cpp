/*
 * Serialises a mesh and a skeleton into one binary model file, front to back, through the
 * CDataFile it is given. Write() fixes the section order: identification, vertices, triangles,
 * groups, materials, timing values, joints. Each list is preceded by its count, and records refer
 * to each other by position, so the loops must keep the mesh's own index order. Mesh data comes
 * from the optional mesh, while joints come from the animation's skeleton and its first frame.
 * Write errors are not checked per call but gathered once at the end.
 */
#include "formats/CMs3dWriter.h"

#include "mesh/CMesh.h"
#include "platform/CDataFile.h"
#include "skeleton/CAnimation.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <vector>

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292519943295f;
constexpr unsigned SMOOTHING_GROUP = 1;
constexpr unsigned MATERIAL_MODE = 2;
constexpr float FRAMES_PER_SECOND = 30.0f;
constexpr std::int32_t TOTAL_FRAMES = 1;

// Gives a default-constructed element for an index outside the span: with 4 normals, index 3 gives
// the last one, while -1 and 4 give zeros.
template <typename T>
T ElementOr(std::span<const T> elements, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < elements.size()
               ? elements[static_cast<std::size_t>(index)]
               : T{};
}

} // namespace

// Nothing is copied: the file, the mesh and the animation must outlive the writer.
CMs3dWriter::CMs3dWriter(CDataFile& file, const CMesh* mesh, const CAnimation& skeletonAnim)
    : m_file(file), m_pMesh(mesh), m_skeletonAnim(skeletonAnim) {}

bool CMs3dWriter::Write() {
    m_file.Seek(0);
    // The identification fills its 10 bytes exactly, with no terminating NUL.
    for (const char* c = MS3D_ID; *c != '\0'; ++c) {
        m_file.WriteByte(static_cast<unsigned char>(*c));
    }
    m_file.WriteInt32(MS3D_VERSION);
    WriteVertices();
    WriteTriangles();
    WriteGroups();
    WriteMaterials();
    // The timing values are constants and do not come from the animation; they must stand between
    // the materials and the joints.
    m_file.WriteFloat(FRAMES_PER_SECOND);
    m_file.WriteFloat(0.0f);
    m_file.WriteInt32(TOTAL_FRAMES);
    WriteJoints();
    // Flush runs only when no earlier write failed, and its own failure also makes the result
    // false.
    return !m_file.WriteFailed() && m_file.Flush();
}

void CMs3dWriter::WriteVector(const C3dVector& vector) {
    m_file.WriteFloat(vector.x);
    m_file.WriteFloat(vector.y);
    m_file.WriteFloat(vector.z);
}

void CMs3dWriter::WriteVertices() {
    // With a null mesh the zero count also keeps the loop from dereferencing the pointer; the
    // other mesh sections do the same.
    const int count = m_pMesh ? m_pMesh->VertexCount() : 0;
    m_file.WriteUInt16(static_cast<unsigned>(count));
    for (int vertex = 0; vertex < count; ++vertex) {
        C3dVector position;
        m_pMesh->GetVertex(vertex, position);
        m_file.WriteByte(0);
        WriteVector(position);
        m_file.WriteByte(static_cast<unsigned>(m_pMesh->DominantVertexGroup(vertex)));
        // The null list asks for the count alone. A vertex shared by 300 triangles is written as
        // 255.
        const int references = m_pMesh->ListTrianglesWithVertex(vertex, nullptr);
        m_file.WriteByte(static_cast<unsigned>(std::min(references, MS3D_MAX_REFERENCES)));
    }
}

void CMs3dWriter::WriteTriangles() {
    const int count = m_pMesh ? m_pMesh->TriangleCount() : 0;
    m_file.WriteUInt16(static_cast<unsigned>(count));
    for (int triangle = 0; triangle < count; ++triangle) {
        WriteTriangle(triangle);
    }
}

// Corners whose normal or texture vertex is missing write zeros, so every record keeps its size.
void CMs3dWriter::WriteTriangle(int triangle) {
    int vertex[3] = {0, 0, 0};
    // Starting at -1 makes any corner left unset fall outside the element tables, so ElementOr
    // supplies zeros.
    int normal[3] = {-1, -1, -1};
    int tex[3] = {-1, -1, -1};
    m_pMesh->GetTriangle(triangle, vertex[0], vertex[1], vertex[2]);
    m_pMesh->GetNormalTriangle(triangle, normal[0], normal[1], normal[2]);
    m_pMesh->GetTexTriangle(triangle, tex[0], tex[1], tex[2]);
    m_file.WriteUInt16(0);
    for (int corner : vertex) {
        m_file.WriteUInt16(static_cast<unsigned>(corner));
    }
    for (int corner : normal) {
        WriteVector(ElementOr(m_pMesh->Normals(), corner));
    }
    // The three u values come first, then the three v values, not u and v in pairs.
    for (int corner : tex) {
        m_file.WriteFloat(ElementOr(m_pMesh->TexVertices(), corner).u);
    }
    for (int corner : tex) {
        m_file.WriteFloat(ElementOr(m_pMesh->TexVertices(), corner).v);
    }
    m_file.WriteByte(SMOOTHING_GROUP);
    m_file.WriteByte(static_cast<unsigned>(m_pMesh->TriangleGroup(triangle)));
}

// Triangles are collected before writing because the member count precedes the indices. With
// triangle groups 0, 1, 0, group 0 writes count 2, then 0 and 2. Every group rescans all
// triangles.
void CMs3dWriter::WriteGroups() {
    const int count = m_pMesh ? m_pMesh->TriGroupCount() : 0;
    m_file.WriteUInt16(static_cast<unsigned>(count));
    std::vector<int> members;
    for (int group = 0; group < count; ++group) {
        members.clear();
        for (int triangle = 0; triangle < m_pMesh->TriangleCount(); ++triangle) {
            if (m_pMesh->TriangleGroup(triangle) == group) {
                members.push_back(triangle);
            }
        }
        m_file.WriteByte(0);
        m_file.WriteFixedString(MS3D_NAME_BYTES, m_pMesh->TriGroupName(group));
        m_file.WriteUInt16(static_cast<unsigned>(members.size()));
        for (int triangle : members) {
            m_file.WriteUInt16(static_cast<unsigned>(triangle));
        }
        m_file.WriteByte(static_cast<unsigned>(m_pMesh->TriGroupMaterial(group)));
    }
}

void CMs3dWriter::WriteMaterials() {
    const int count = m_pMesh ? m_pMesh->MaterialCount() : 0;
    m_file.WriteUInt16(static_cast<unsigned>(count));
    for (int material = 0; material < count; ++material) {
        char name[MS3D_NAME_BYTES];
        // The record's name is made from the index, as in "material03"; the mesh's own material
        // name goes into the texture field below.
        std::snprintf(name, sizeof name, "material%02d", material);
        m_file.WriteFixedString(MS3D_NAME_BYTES, name);
        // Ambient, diffuse, specular and emissive colours, then shininess and transparency.
        for (int value = 0; value < 4 * 4 + 2; ++value) {
            m_file.WriteFloat(0.0f);
        }
        m_file.WriteByte(MATERIAL_MODE);
        m_file.WriteFixedString(MS3D_TEXTURE_BYTES, m_pMesh->MaterialName(material));
        m_file.WriteFixedString(MS3D_TEXTURE_BYTES, "");
    }
}

// The list holds slot numbers, so used slots 0, 2 and 5 give three consecutive records. Gaps do no
// harm, since parents are referred to by name.
void CMs3dWriter::WriteJoints() {
    JointList used;
    const int count = m_skeletonAnim.Skeleton().UsedJoints(&used);
    m_file.WriteUInt16(static_cast<unsigned>(count));
    for (int k = 0; k < count; ++k) {
        WriteJoint(used[static_cast<std::size_t>(k)]);
    }
}

void CMs3dWriter::WriteJoint(int joint) {
    const CSkeleton& skeleton = m_skeletonAnim.Skeleton();
    const int parent = skeleton.ParentOf(joint);
    C3dVector rotation;
    C3dVector position;
    JointPose(joint, rotation, position);
    m_file.WriteByte(MS3D_JOINT_FLAGS);
    m_file.WriteFixedString(MS3D_NAME_BYTES, skeleton.Joint(joint).m_name);
    m_file.WriteFixedString(MS3D_NAME_BYTES,
                            skeleton.IsJoint(parent) ? skeleton.Joint(parent).m_name : "");
    // Only the rotation is converted: 90 degrees becomes about 1.5708, while the offset keeps its
    // units.
    WriteVector(rotation * DEGREES_TO_RADIANS);
    WriteVector(position);
    // Both key counts are zero, so the next joint's record follows directly.
    m_file.WriteUInt16(0);
    m_file.WriteUInt16(0);
}

// Element i of the frame belongs to the joint in columns[i]: with columns 0 and 2, joint 2 takes
// element 1. An empty frame skips the search and leads to the rest pose.
void CMs3dWriter::JointPose(int joint, C3dVector& rotation, C3dVector& position) const {
    const CSkeleton& skeleton = m_skeletonAnim.Skeleton();
    const std::span<const JointTransform> frame = m_skeletonAnim.GetJointFrame(0);
    const JointList& columns = m_skeletonAnim.JointColumns();
    for (std::size_t column = 0; column < frame.size() && column < columns.size(); ++column) {
        if (columns[column] == joint) {
            rotation = frame[column].m_rotation;
            position = frame[column].m_position;
            return;
        }
    }
    const int parent = skeleton.ParentOf(joint);
    rotation = C3dVector();
    position = skeleton.Joint(joint).m_position;
    // Subtracting the parent's position gives the offset: x 5 under a parent at 3 gives 2. A joint
    // without a parent keeps its own position.
    if (skeleton.IsJoint(parent)) {
        position -= skeleton.Joint(parent).m_position;
    }
}
