/*
 * Drives a key-frame reader over one fuzz input and aborts with a message on stderr when a result
 * breaks the rules, which the fuzzer records as a crash. FuzzKeyFrameFile writes the input to
 * disk, opens it once and hands the same open reader first to the mesh reads, then to the sequence
 * reads. Each of those reuses a single target object across its reads, so content left over from
 * an earlier success shows up when a later read is refused.
 */
#pragma once
// What the Quake 2 and Heretic II readers owe the program for any input: every frame of the
// table read as a mesh either gives one whose corners, groups and materials all name something
// that exists, or is refused with a reason and an empty mesh; every sequence read as frames
// either gives frames of the file's vertices that pose, or is refused with a reason and a
// cleared animation.

#include "FuzzFile.h"

#include "formats/CFmFile.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Unlike assert, this still checks in builds that define NDEBUG.
inline void KeyFrameCheck(bool holds, const char* format, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "%s: %s\n", format, what);
        std::abort();
    }
}

// With a count of 0 no index passes, so any reference into an empty table fails.
inline bool KeyFrameBelow(int index, int count) {
    return index >= 0 && index < count;
}

// A mesh without triangles, groups or vertices passes, since the loops then have nothing to test;
// the vertex count is checked by the caller.
inline bool IsSoundKeyFrameMesh(const CMesh& mesh) {
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        int v[3], tex[3], n[3];
        // The getters come first because the arrays are uninitialised until they succeed.
        if (!mesh.GetTriangle(t, v[0], v[1], v[2]) ||
            !mesh.GetTexTriangle(t, tex[0], tex[1], tex[2]) ||
            !mesh.GetNormalTriangle(t, n[0], n[1], n[2])) {
            return false;
        }
        for (int k = 0; k < 3; ++k) {
            if (!KeyFrameBelow(v[k], mesh.VertexCount()) ||
                !KeyFrameBelow(tex[k], mesh.TexVertexCount()) ||
                !KeyFrameBelow(n[k], mesh.NormalCount())) {
                return false;
            }
        }
        if (!KeyFrameBelow(mesh.TriangleGroup(t), mesh.TriGroupCount())) {
            return false;
        }
    }
    // Each group must name a material: MESH_NONE gets no exemption here, while a vertex below may
    // belong to no group.
    for (int g = 0; g < mesh.TriGroupCount(); ++g) {
        if (!KeyFrameBelow(mesh.TriGroupMaterial(g), mesh.MaterialCount())) {
            return false;
        }
    }
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        const int group = mesh.VertexGroup1(v);
        if (group != MESH_NONE && !KeyFrameBelow(group, mesh.VertexGroupCount())) {
            return false;
        }
    }
    return true;
}

// At most this many frames are read as meshes per input: each read walks the whole file.
constexpr int KEYFRAME_FUZZ_MESH_READS = 4;

template <class TFile>
void ReadKeyFrameMeshes(TFile& file, const char* format) {
    auto mesh = std::make_unique<CMesh>();
    KeyFrameCheck(mesh->Allocate(8192, 8192, 8192, 8192), format, "no memory for the mesh");
    file.EnsureScanned();
    // The extra one tries the index just past the table. With 2 objects the loop reads -1, 0, 1
    // and 2, and both ends must be refused; with 10 it stops at 3. Counting -1, up to five reads
    // are tried.
    const int frames = std::min(file.ObjectCount() + 1, KEYFRAME_FUZZ_MESH_READS);
    for (int f = -1; f < frames; ++f) {
        if (file.ReadMesh(*mesh, f)) {
            // Only success outside the table is a fault; a frame inside it may still be refused,
            // with a reason.
            KeyFrameCheck(f >= 0 && f < file.ObjectCount(), format,
                          "a frame outside the table read");
            KeyFrameCheck(mesh->VertexCount() == file.Header().vertexCount, format,
                          "a mesh read with another vertex count than the header's");
            KeyFrameCheck(IsSoundKeyFrameMesh(*mesh), format,
                          "a mesh read with an index outside its table");
        } else {
            KeyFrameCheck(mesh->VertexCount() == 0 && mesh->TriangleCount() == 0, format,
                          "a refused mesh left elements behind");
            KeyFrameCheck(!file.Error().empty(), format, "a refused mesh gave no reason");
        }
    }
}

template <class TFile>
void ReadKeyFrameAnimations(TFile& file, const char* format) {
    auto animation = std::make_unique<CAnimation>();
    // No sequence is required to succeed or fail, only to keep the rules of whichever outcome it
    // has.
    for (int sequence : {-1, 0, 1}) {
        if (file.ReadFrames(*animation, sequence, -2)) {
            KeyFrameCheck(animation->FrameCount() >= 1 &&
                              animation->VerticesPerFrame() == file.Header().vertexCount,
                          format, "frames read that do not hold the file's vertices");
            CMesh model;
            for (int v = 0; v < animation->VerticesPerFrame(); ++v) {
                model.AddVertex({0, 0, 0});
                model.AddNormal({0, 0, 1});
            }
            CMesh posed;
            KeyFrameCheck(posed.CopyFrom(model), format, "no memory for the pose");
            // Poses the last frame; its index is valid because the check above has already ensured
            // at least one.
            KeyFrameCheck(
                animation->ApplyPose(&posed, {}, &model, animation->FrameCount() - 1, true), format,
                "frames read that cannot be posed");
        } else {
            KeyFrameCheck(animation->FrameCount() == 0, format,
                          "refused frames left the animation filled");
            KeyFrameCheck(!file.Error().empty(), format, "refused frames gave no reason");
        }
    }
}

template <class TFile>
int FuzzKeyFrameFile(const CFuzzFile& input, const char* format, const std::uint8_t* data,
                     std::size_t size) {
    const std::string& path = input.Write(data, size);
    // A new reader for each input, so nothing scanned from the previous one carries over.
    TFile file;
    // Opening must succeed whatever the bytes are; malformed content is for the reads below to
    // refuse.
    KeyFrameCheck(file.OpenBinaryRead(path), format, "the input file does not open");
    // Runs first because it calls EnsureScanned, which the sequence reads do not call themselves.
    ReadKeyFrameMeshes(file, format);
    ReadKeyFrameAnimations(file, format);
    file.Close();
    return 0;
}
