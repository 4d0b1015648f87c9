#pragma once
// Writes one mesh as an SCM file (the project file's layout): header, a texture per material,
// the mesh with its 16 triangle group records, the skeleton's joints with the bounding planes
// of their vertices, the event "None", the one-frame rest animation "baseframe", the bounds,
// the scale and the collapse records.
//
// The working skeleton is never renumbered: a copy is put in the file's order (the root first,
// every parent before its children), and the vertices' joint bytes and the joints' bounding
// planes go through the same old-to-new map.
//
// The format keeps no joint positions of its own: "baseframe" carries each joint's rest offset
// from its parent, and the vertices are stored relative to the joint the file binds them to, at
// the position the file gives that joint back. A mesh held in absolute positions is turned so on
// the way out; one already relative to its joints is written as it is.

#include "kit/C3dVector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C3dImage;
class CDataFile;
class CMesh;
class CSkeleton;

// The texture of a material, by the material's name; null (or an empty lookup) when there is
// none, and then the built-in blue texture is written.
using ScmTextureLookup = std::function<const C3dImage*(const std::string& materialName)>;

class CScmWriter {
public:
    CScmWriter(CDataFile& file, const CMesh& mesh, const ScmTextureLookup& textureOf,
               const CSkeleton* skeleton, bool withLod);
    ~CScmWriter();

    // Writes the whole file; targetPath is the path the user saves to, which the header names.
    // False when the mesh has no vertices or the file refused the bytes.
    bool Write(const std::string& targetPath);

    // What the file could not keep, as a short text for the status line; empty when nothing.
    std::string NotKept() const;

    // The 256 x 256 8-bit texture of pure blue written for a material without one.
    static const C3dImage& BuiltInTexture();
    // The order joints are stored in: element i is the index of the joint stored as joint i.
    static std::vector<int> ParentFirstOrder(const CSkeleton& skeleton);

private:
    void MapJoints();
    void PackRestPositions();
    void PlaceVertices();
    int FileJoint(int vertex) const;
    void WriteHeader(const std::string& targetPath);
    void WriteTextures();
    void WriteTexture(const std::string& name, const C3dImage& image);
    void WriteMesh();
    void WriteTriangles();
    void WriteVertices();
    void WriteGroupRecords();
    void WriteJoints();
    void WriteJointPlanes(int oldJoint);
    void StoredBounds(int group, C3dVector& min, C3dVector& max) const;
    void WriteEventsAndAnimation();
    void WriteBoundsAndScale();
    void WriteLodRecords();
    void WriteRaw(const std::uint8_t* bytes, std::size_t count);
    int JointByte(int group) const;
    void Lose(const std::string& what);

    CDataFile& m_file;
    const CMesh& m_mesh;
    const ScmTextureLookup& m_textureOf;
    const CSkeleton* m_skeleton;
    bool m_withLod;
    // The reordered copy of the skeleton and, per old joint index, its new index (-1: none).
    std::unique_ptr<CSkeleton> m_ordered;
    std::vector<int> m_order;
    std::array<int, 64> m_newIndex{};
    // The packed "baseframe" records and, per new joint index, the absolute position a reader
    // builds from them.
    std::vector<std::uint8_t> m_baseFrame;
    std::array<C3dVector, 64> m_storedPosition{};
    // Every vertex as the file stores it.
    std::vector<C3dVector> m_positions;
    std::vector<std::string> m_notKept;
    bool m_rawFailed = false;
};
