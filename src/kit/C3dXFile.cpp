/*
 * Loads a model file into a C3dShape, with assimp's parsing done in a child process. Load reads
 * the file for the face check, then has the child run ReadWithAssimp, whose encoded XReply comes
 * back as bytes. LoadReply decodes them, turns each mesh into a ShapeGroup and adds the groups to
 * the shape. The reply's vertex and triangle totals, numbers and corner indices are tested on this
 * side before the shape is touched, so a refused file adds no group to it.
 */
#include "kit/C3dXFile.h"

#include "kit/C3dShape.h"
#include "kit/C3dXFaceCheck.h"
#include "kit/C3dXReply.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Larger files are left to the reader's own checks rather than held in memory twice.
constexpr std::size_t FACE_CHECK_BYTES = std::size_t(64) << 20;

// Runs in the child: assimp's arrays, copied as they are. Assimp keeps its own internal
// right-handed convention; converting back to left-handed restores the file's coordinates, its
// v direction and its winding. The loader gives every face corner a vertex of its own, and
// joining identical vertices gives the file's sharing back; frames are applied to the vertices.
XReplyMesh CopyMesh(const aiScene& scene, const aiMesh& mesh) {
    XReplyMesh out;
    // White is what a mesh keeps when its material index names no material of the scene.
    aiColor3D diffuse(1.0f, 1.0f, 1.0f);
    if (mesh.mMaterialIndex < scene.mNumMaterials) {
        scene.mMaterials[mesh.mMaterialIndex]->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    }
    out.color = {diffuse.r, diffuse.g, diffuse.b};
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        const aiVector3D& p = mesh.mVertices[i];
        out.positions.push_back({p.x, p.y, p.z});
        if (mesh.HasTextureCoords(0)) {
            out.texCoords.push_back({mesh.mTextureCoords[0][i].x, mesh.mTextureCoords[0][i].y, 0});
        }
        if (mesh.HasNormals()) {
            out.normals.push_back({mesh.mNormals[i].x, mesh.mNormals[i].y, mesh.mNormals[i].z});
        }
        if (mesh.HasVertexColors(0)) {
            const aiColor4D& c = mesh.mColors[0][i];
            out.colors.push_back({c.r, c.g, c.b, c.a});
        }
    }
    // Faces are flattened into two lists: a triangle 0 1 2 followed by a quad 2 1 3 4 gives
    // faceSizes 3, 4 and corners 0 1 2 2 1 3 4. No triangulation is asked of assimp, so larger
    // faces arrive whole and FanFaces splits them.
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        out.faceSizes.push_back(face.mNumIndices);
        out.corners.insert(out.corners.end(), face.mIndices, face.mIndices + face.mNumIndices);
    }
    return out;
}

std::vector<std::uint8_t> ReadWithAssimp(const std::string& path) {
    // The importer owns the scene and frees it on return, so everything needed must be copied into
    // the reply before then.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(
        path, aiProcess_ConvertToLeftHanded | aiProcess_JoinIdenticalVertices |
                  aiProcess_PreTransformVertices | aiProcess_ValidateDataStructure);
    XReply reply;
    if (scene == nullptr) {
        // A refusal travels as an ordinary reply, so the child still completes and assimp's
        // message reaches LoadReply.
        reply.refused = true;
        reply.error = importer.GetErrorString();
    } else {
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            reply.meshes.push_back(CopyMesh(*scene, *scene->mMeshes[m]));
        }
    }
    return EncodeXReply(reply);
}

// One mesh of the reply made ready for the shape.
struct ShapeGroup {
    std::vector<C3dVertex> vertices;
    std::vector<std::uint32_t> indices;
    C3dColor color;
    bool hasNormals = false;
};

bool Finite(const C3dVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// An empty list passes, so a mesh without normals, texture coordinates or colours is not refused
// for lacking them.
template <class T, class Test>
bool AllOf(const std::vector<T>& values, Test test) {
    return std::all_of(values.begin(), values.end(), test);
}

bool FiniteNumbers(const XReplyMesh& mesh) {
    auto finiteColor = [](const std::array<float, 4>& c) {
        return std::all_of(c.begin(), c.end(), [](float f) { return std::isfinite(f); });
    };
    return AllOf(mesh.positions, Finite) && AllOf(mesh.texCoords, Finite) &&
           AllOf(mesh.normals, Finite) && AllOf(mesh.colors, finiteColor) &&
           Finite({mesh.color.r, mesh.color.g, mesh.color.b});
}

// Packs r, g, b, a floats as 0xAARRGGBB. Values are clamped to 0..1 and rounded to the nearest
// step: 0.5 gives 127.5 + 0.5 = 128, and opaque red gives 0xFFFF0000. The input must be finite,
// since a NaN passes through the clamp and has no defined integer value; BuildGroups runs
// FiniteNumbers first for this reason.
std::uint32_t ToArgb(const std::array<float, 4>& c) {
    auto channel = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return channel(c[3]) << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
}

// Every face of three or more corners as a fan of triangles around its first corner, which
// keeps the file's winding; a corner outside the mesh refuses the file. triangles counts over
// the whole file.
bool FanFaces(const XReplyMesh& mesh, std::size_t number, std::size_t& triangles,
              std::vector<std::uint32_t>& indices, std::string& reason) {
    const std::size_t vertexCount = mesh.positions.size();
    // Offset of the current face's first corner in the flat list. The face sizes must add up to no
    // more than the length of corners, as the loop reads by them alone.
    std::size_t next = 0;
    for (std::uint32_t size : mesh.faceSizes) {
        const std::uint32_t* corners = mesh.corners.data() + next;
        next += size;
        // All corners are tested before any is used, including those of faces with one or two
        // corners, which give no triangle.
        for (std::uint32_t k = 0; k < size; ++k) {
            if (corners[k] >= vertexCount) {
                reason = "a face of mesh " + std::to_string(number) + " names vertex " +
                         std::to_string(corners[k]) + ", but the mesh has " +
                         std::to_string(vertexCount) + " vertices";
                return false;
            }
        }
        // A quad 5 6 7 8 gives 5 6 7 and 5 7 8. The test is written k + 1 < size because size is
        // unsigned, and size - 1 would wrap to a huge number for an empty face.
        for (std::uint32_t k = 1; k + 1 < size; ++k) {
            if (++triangles > std::size_t(C3dXFile::MAX_TRIANGLES)) {
                reason = "the file holds more than " + std::to_string(C3dXFile::MAX_TRIANGLES) +
                         " triangles";
                return false;
            }
            indices.insert(indices.end(), {corners[0], corners[k], corners[k + 1]});
        }
    }
    return true;
}

// Merges the mesh's parallel lists into one record per vertex. Each optional list must be empty or
// as long as positions, which is how CopyMesh fills them. A vertex without a colour keeps the
// default of C3dVertex.
ShapeGroup VertexRecords(const XReplyMesh& mesh) {
    ShapeGroup group;
    group.color = mesh.color;
    group.hasNormals = !mesh.normals.empty();
    group.vertices.resize(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        C3dVertex& v = group.vertices[i];
        v.position = mesh.positions[i];
        if (!mesh.texCoords.empty()) {
            v.u = mesh.texCoords[i].x;
            v.v = mesh.texCoords[i].y;
        }
        if (group.hasNormals) {
            v.normal = mesh.normals[i];
        }
        if (!mesh.colors.empty()) {
            v.color = ToArgb(mesh.colors[i]);
        }
    }
    return group;
}

bool BuildGroups(const XReply& reply, std::vector<ShapeGroup>& groups, std::string& reason) {
    if (reply.meshes.empty()) {
        reason = "the file holds no mesh";
        return false;
    }
    // Both totals run across all meshes, so many small meshes meet the same limits as one large
    // one.
    std::size_t vertices = 0, triangles = 0;
    for (std::size_t m = 0; m < reply.meshes.size(); ++m) {
        const XReplyMesh& mesh = reply.meshes[m];
        vertices += mesh.positions.size();
        if (vertices > std::size_t(C3dXFile::MAX_VERTICES)) {
            reason =
                "the file holds more than " + std::to_string(C3dXFile::MAX_VERTICES) + " vertices";
            return false;
        }
        if (!FiniteNumbers(mesh)) {
            reason = "the file holds a number that is not finite";
            return false;
        }
        std::vector<std::uint32_t> indices;
        // Meshes are numbered from 1 in messages, hence m + 1.
        if (!FanFaces(mesh, m + 1, triangles, indices, reason)) {
            return false;
        }
        groups.push_back(VertexRecords(mesh));
        groups.back().indices = std::move(indices);
    }
    return true;
}

std::string RefusalReason(const XReply& reply) {
    // The reader's message is one line on the status bar.
    std::string message = reply.error;
    std::replace_if(
        message.begin(), message.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    // Line breaks have become spaces by now, so a message ending in a newline loses it here, and
    // one of nothing but line breaks ends up empty and gets the general text below.
    while (!message.empty() && message.back() == ' ') {
        message.pop_back();
    }
    return message.empty() ? "the reader refused the file" : message;
}

// Load asks only about outcomes other than Completed; those without a case of their own are
// reported as a crash.
std::string OutcomeReason(ChildOutcome outcome) {
    switch (outcome) {
    case ChildOutcome::OutOfMemory:
        return C3dXFile::OUT_OF_MEMORY;
    case ChildOutcome::TimedOut:
        return C3dXFile::TOO_SLOW;
    case ChildOutcome::OutputTooLarge:
        return "the file holds more than " + std::to_string(C3dXFile::MAX_VERTICES) +
               " vertices or triangles";
    case ChildOutcome::NotStarted:
        return "the reader could not be started";
    default:
        return C3dXFile::CRASHED;
    }
}

// The file's bytes, or none beyond FACE_CHECK_BYTES (such a file goes to the reader unchecked).
bool ReadForFaceCheck(const std::string& path, std::vector<std::uint8_t>& bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::uint8_t buffer[65536];
    // A result of 0 is the end of the file. A read interrupted by a signal is repeated, and any
    // other error refuses the file; a directory, for example, can be opened for reading but fails
    // here.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            close(fd);
            return false;
        }
        if (bytes.size() + std::size_t(n) > FACE_CHECK_BYTES) {
            // Still a success: with no bytes FindCornerOutsideVertices finds no header and reports
            // nothing, so the file goes on to the child. A file of exactly FACE_CHECK_BYTES is
            // kept and checked.
            bytes.clear();
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    close(fd);
    return true;
}

} // namespace

namespace C3dXFile {

bool LoadReply(const std::uint8_t* bytes, std::size_t size, C3dShape& shape, std::string& reason) {
    XReply reply;
    if (!DecodeXReply(bytes, size, reply, reason)) {
        return false;
    }
    if (reply.refused) {
        reason = RefusalReason(reply);
        return false;
    }
    // All groups are built before the first is added, because a later mesh may still refuse the
    // file.
    std::vector<ShapeGroup> groups;
    if (!BuildGroups(reply, groups, reason)) {
        return false;
    }
    for (ShapeGroup& built : groups) {
        // Every corner was checked against its vertices, so the shape takes every group.
        int group = shape.AddFaceGroup(std::move(built.vertices), std::move(built.indices));
        shape.SetGroupColor(group, built.color);
        // Normals are computed only for a group that came without them; those from the file are
        // kept.
        if (!built.hasNormals) {
            shape.GenerateNormals(group);
        }
    }
    return true;
}

bool Load(const std::string& path, C3dShape& shape, std::string& reason,
          const ChildLimits& limits) {
    // What cannot be opened, and a face the reader would drop, are refused here before any
    // process is started.
    std::vector<std::uint8_t> file;
    if (!ReadForFaceCheck(path, file)) {
        reason = "the file could not be opened";
        return false;
    }
    if (FindCornerOutsideVertices(file.data(), file.size(), reason)) {
        return false;
    }
    ChildResult child = RunInChild([&path] { return ReadWithAssimp(path); }, limits);
    // Only a completed child's output is decoded. A file that assimp refused also counts as
    // completed, and its reason comes from LoadReply.
    if (child.outcome != ChildOutcome::Completed) {
        reason = OutcomeReason(child.outcome);
        return false;
    }
    return LoadReply(child.output.data(), child.output.size(), shape, reason);
}

} // namespace C3dXFile
