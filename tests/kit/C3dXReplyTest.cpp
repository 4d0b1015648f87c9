/*
 * Checks the byte form in which a reader's result travels, at two levels. The XReply tests encode
 * a reply and decode it again, and expect a refusal when bytes are missing, left over or when
 * array lengths disagree. The XReplyShape tests pass the bytes on to C3dXFile::LoadReply, which
 * fills a shape and also judges the values: corner numbers, finite floats, refusals and replies
 * without a mesh. The damaged meshes differ from the valid Square in one place each, so that place
 * is what gets them refused.
 */
#include "kit/C3dXReply.h"
#include "kit/C3dShape.h"
#include "kit/C3dXFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A square as one quad over four vertices, with everything a mesh may carry.
XReplyMesh Square() {
    // The arrays must stay in step: four entries in each per-vertex array, and face sizes that add
    // up to the number of corners.
    XReplyMesh mesh;
    mesh.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh.texCoords = {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
    mesh.faceSizes = {4};
    mesh.corners = {0, 1, 2, 3};
    mesh.color = {0.25f, 0.5f, 0.75f};
    return mesh;
}

// Holds the mesh twice, so a test that looks at the second copy also sees that the first was read
// to exactly its end.
std::vector<std::uint8_t> Encoded(const XReplyMesh& mesh) {
    XReply reply;
    reply.meshes = {mesh, mesh};
    return EncodeXReply(reply);
}

bool Load(const std::vector<std::uint8_t>& bytes, C3dShape& shape, std::string& reason) {
    return C3dXFile::LoadReply(bytes.data(), bytes.size(), shape, reason);
}

TEST(XReply, RoundTripsMeshesAndRefusals) {
    std::vector<std::uint8_t> bytes = Encoded(Square());
    XReply back;
    std::string reason;
    ASSERT_TRUE(DecodeXReply(bytes.data(), bytes.size(), back, reason)) << reason;
    ASSERT_EQ(back.meshes.size(), 2u);
    const XReplyMesh& mesh = back.meshes[1];
    EXPECT_EQ(mesh.positions, Square().positions);
    EXPECT_EQ(mesh.texCoords, Square().texCoords);
    EXPECT_EQ(mesh.normals, Square().normals);
    EXPECT_EQ(mesh.colors, Square().colors);
    EXPECT_EQ(mesh.faceSizes, Square().faceSizes);
    EXPECT_EQ(mesh.corners, Square().corners);
    EXPECT_EQ(mesh.color, Square().color);

    XReply refusal;
    refusal.refused = true;
    refusal.error = "XFile is too small.";
    bytes = EncodeXReply(refusal);
    ASSERT_TRUE(DecodeXReply(bytes.data(), bytes.size(), back, reason)) << reason;
    EXPECT_TRUE(back.refused);
    EXPECT_EQ(back.error, refusal.error);
    // back still held two meshes from the first decode, so decoding a refusal has to replace them.
    EXPECT_TRUE(back.meshes.empty());
}

// Found by fuzzing: an empty array was copied from a null pointer.
TEST(XReply, EmptyArraysRoundTrip) {
    XReplyMesh bare;
    bare.positions = {{1, 2, 3}};
    XReply reply;
    // Vertices without normals, colours or faces, then a mesh with nothing at all. An empty
    // normals array counts as absent, not as disagreeing with the one position.
    reply.meshes = {bare, XReplyMesh{}};
    std::vector<std::uint8_t> bytes = EncodeXReply(reply);
    XReply back;
    std::string reason;
    ASSERT_TRUE(DecodeXReply(bytes.data(), bytes.size(), back, reason)) << reason;
    ASSERT_EQ(back.meshes.size(), 2u);
    EXPECT_EQ(back.meshes[0].positions, bare.positions);
    EXPECT_TRUE(back.meshes[0].normals.empty());
    EXPECT_TRUE(back.meshes[1].positions.empty());
    EXPECT_TRUE(back.meshes[1].corners.empty());
}

TEST(XReply, EveryCutOrExtendedReplyIsRefused) {
    const std::vector<std::uint8_t> bytes = Encoded(Square());
    // Cuts at every length from 0 to one byte short. A cut inside the second mesh must not leave
    // the complete first one in back.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        XReply back;
        std::string reason;
        EXPECT_FALSE(DecodeXReply(bytes.data(), n, back, reason)) << n;
        EXPECT_FALSE(reason.empty()) << n;
        EXPECT_TRUE(back.meshes.empty()) << n;
    }
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    XReply back;
    std::string reason;
    EXPECT_FALSE(DecodeXReply(longer.data(), longer.size(), back, reason));
    EXPECT_EQ(reason, "the reader's reply has bytes after its end");
}

TEST(XReply, ArraysThatDisagreeAreRefused) {
    XReplyMesh shortNormals = Square();
    // Three normals for four positions.
    shortNormals.normals.pop_back();
    XReplyMesh sizes = Square();
    // The face sizes now add up to 3 while four corners are listed.
    sizes.faceSizes = {3};
    for (const XReplyMesh& mesh : {shortNormals, sizes}) {
        std::vector<std::uint8_t> bytes = Encoded(mesh);
        XReply back;
        std::string reason;
        EXPECT_FALSE(DecodeXReply(bytes.data(), bytes.size(), back, reason));
        EXPECT_FALSE(reason.empty());
    }
}

TEST(XReplyShape, AQuadBecomesTwoTrianglesWithItsVertexData) {
    C3dShape shape;
    std::string reason;
    ASSERT_TRUE(Load(Encoded(Square()), shape, reason)) << reason;
    // Each mesh of the reply becomes a face group of its own.
    ASSERT_EQ(shape.GetGroupCount(), 2);
    const C3dFaceGroup& group = shape.GetFaceGroups()[1];
    // The quad is fanned around its first corner: (0, 1, 2) and (0, 2, 3).
    EXPECT_EQ(group.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(group.color, (C3dColor{0.25f, 0.5f, 0.75f}));
    // The v coordinate arrives as it was sent, not flipped to 1 - v.
    EXPECT_FLOAT_EQ(group.vertices[0].v, 1.0f);
    EXPECT_EQ(group.vertices[1].color, 0xff00ff00u);
    // Alpha goes into the top byte: 0.5 × 255 = 127.5, rounded to 128 = 0x80.
    EXPECT_EQ(group.vertices[3].color, 0x80ffffffu);
    EXPECT_EQ(group.vertices[2].normal, (C3dVector{0, 0, -1}));
}

TEST(XReplyShape, WhatTheArraysMeanIsChecked) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    XReplyMesh outside = Square();
    // The first number past the end, as four vertices are numbered 0 to 3.
    outside.corners[2] = 4;
    XReplyMesh farOutside = Square();
    // As a signed 32-bit number this would be negative and would pass a plain "less than the
    // count" test, so the comparison and the message must both treat it as unsigned.
    farOutside.corners[0] = 0x80000000u;
    XReplyMesh nanPosition = Square();
    nanPosition.positions[1].y = nan;
    XReplyMesh infNormal = Square();
    infNormal.normals[3].z = -inf;
    XReplyMesh nanColour = Square();
    nanColour.colors[0][3] = nan;
    XReplyMesh nanMaterial = Square();
    nanMaterial.color.g = nan;
    const struct {
        const char* name;
        XReplyMesh mesh;
        const char* reason;
    } cases[] = {
        {"corner = vertex count", outside,
         "a face of mesh 1 names vertex 4, but the mesh has 4 vertices"},
        {"corner 2^31", farOutside,
         "a face of mesh 1 names vertex 2147483648, but the mesh has 4 vertices"},
        {"position", nanPosition, "the file holds a number that is not finite"},
        {"normal", infNormal, "the file holds a number that is not finite"},
        {"vertex colour", nanColour, "the file holds a number that is not finite"},
        {"material colour", nanMaterial, "the file holds a number that is not finite"},
    };
    for (const auto& c : cases) {
        C3dShape shape;
        std::string reason;
        EXPECT_FALSE(Load(Encoded(c.mesh), shape, reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
        EXPECT_EQ(shape.GetGroupCount(), 0) << c.name;
    }
}

TEST(XReplyShape, RefusalsAndEmptyScenesGiveReasons) {
    XReply refusal;
    refusal.refused = true;
    // The inner line break becomes a space, and the trailing space and line break are dropped.
    refusal.error = "Unexpected end of file\nwhile parsing mesh \n";
    XReply silent;
    // Refused without a message, so the loader has to supply a general reason.
    silent.refused = true;
    const struct {
        const char* name;
        XReply reply;
        const char* reason;
    } cases[] = {
        {"message on one line", refusal, "Unexpected end of file while parsing mesh"},
        {"no message", silent, "the reader refused the file"},
        {"no mesh", XReply{}, "the file holds no mesh"},
    };
    for (const auto& c : cases) {
        C3dShape shape;
        std::string reason;
        EXPECT_FALSE(Load(EncodeXReply(c.reply), shape, reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
}

} // namespace
