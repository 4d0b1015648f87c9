#include "kit/C3dXFaceCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string TEXT_HEADER = "xof 0303txt 0032\n";

// A text mesh of a unit square's four corners with the given face list.
std::string TextMesh(const std::string& name, const std::string& faces) {
    return "Mesh " + name + " {\n 4;\n 0;0;0;,\n 1;0;0;,\n 1;1;0;,\n 0;1;0;;\n" + faces +
           " MeshNormals {\n  1;\n  0;0;-1;;\n  1;\n  4;0,0,0,0;;\n }\n}\n";
}

std::string Word(std::uint16_t code) {
    return std::string(reinterpret_cast<const char*>(&code), 2);
}
std::string Dword(std::uint32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), 4);
}
std::string Name(const std::string& text) {
    return Word(1) + Dword(std::uint32_t(text.size())) + text;
}
std::string Integers(const std::vector<std::uint32_t>& values) {
    std::string list = Word(6) + Dword(std::uint32_t(values.size()));
    for (std::uint32_t v : values) {
        list += Dword(v);
    }
    return list;
}
std::string Floats(const std::vector<float>& values) {
    std::string list = Word(7) + Dword(std::uint32_t(values.size()));
    for (float v : values) {
        list += std::string(reinterpret_cast<const char*>(&v), 4);
    }
    return list;
}

std::string BinaryBody(std::uint32_t lastCorner);

// The same square in the binary encoding, one quad whose last corner is given.
std::string BinaryQuad(std::uint32_t lastCorner) {
    return "xof 0303bin 0032" + BinaryBody(lastCorner);
}

std::string BinaryBody(std::uint32_t lastCorner) {
    return Word(0x1f) + Name("Mesh") + Word(0x0a) + Name("nVertices") + Word(0x14) + Word(0x0b) +
           Name("Mesh") + Word(0x0a) + Integers({4}) +
           Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}) + Integers({1, 4, 0, 1, 2, lastCorner}) +
           Word(0x0b);
}

// A compressed file ("tzip" or "bzip") of the body, in two MSZIP blocks of stored (not packed)
// deflate data, so that the second is inflated after the first.
std::string Compressed(const std::string& encoding, const std::string& body) {
    std::string file = "xof 0303" + encoding + "0032" + Dword(std::uint32_t(16 + body.size()));
    std::size_t half = body.size() / 2;
    for (const std::string& part : {body.substr(0, half), body.substr(half)}) {
        auto length = std::uint16_t(part.size());
        file += Word(length) + Word(std::uint16_t(2 + 5 + length)) + "CK" + '\x01' + Word(length) +
                Word(std::uint16_t(~length)) + part;
    }
    return file;
}

bool Check(const std::string& file, std::string& reason) {
    return FindCornerOutsideVertices(reinterpret_cast<const std::uint8_t*>(file.data()),
                                     file.size(), reason);
}

TEST(XFaceCheck, FindsCornersOutsideTheirMesh) {
    const std::string quad = " 1;\n 4;0,1,2,3;;\n";
    // Things that look like a mesh but are not one: a template, comments, a string, a frame
    // named Mesh and a reference to an object of that name.
    const std::string decoys =
        "template Mesh {\n <3D82AB44-62DA-11cf-AB39-0020AF71E433>\n DWORD nVertices;\n}\n"
        "# Mesh { 1; 0;0;0;; 1; 3;5,5,5;; }\n// Mesh { 1;\nFrame Mesh {\n { Mesh }\n"
        " Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"Mesh {\"; } }\n";
    const struct {
        const char* name;
        std::string file;
        const char* reason; // empty: nothing found
    } cases[] = {
        {"inside", TEXT_HEADER + TextMesh("a", quad), ""},
        {"beyond", TEXT_HEADER + TextMesh("a", " 2;\n 3;0,1,2;,\n 3;0,2,7;;\n"),
         "face 2 of mesh 1 names vertex 7, but the mesh has 4 vertices"},
        {"the vertex count", TEXT_HEADER + TextMesh("a", " 1;\n 4;0,1,2,4;;\n"),
         "face 1 of mesh 1 names vertex 4, but the mesh has 4 vertices"},
        {"negative", TEXT_HEADER + TextMesh("a", " 1;\n 3;0,-1,2;;\n"),
         "face 1 of mesh 1 names vertex -1, but the mesh has 4 vertices"},
        {"2^31", TEXT_HEADER + TextMesh("a", " 1;\n 3;0,2147483648,2;;\n"),
         "face 1 of mesh 1 names vertex 2147483648, but the mesh has 4 vertices"},
        {"decoys, inside", TEXT_HEADER + decoys + TextMesh("", quad) + "}\n", ""},
        {"decoys, second mesh beyond",
         TEXT_HEADER + decoys + TextMesh("", quad) + TextMesh("b", " 1;\n 3;0,1,12;;\n") + "}\n",
         "face 1 of mesh 2 names vertex 12, but the mesh has 4 vertices"},
        {"binary inside", BinaryQuad(3), ""},
        {"binary beyond", BinaryQuad(9),
         "face 1 of mesh 1 names vertex 9, but the mesh has 4 vertices"},
        {"compressed text inside", Compressed("tzip", TextMesh("a", quad)), ""},
        {"compressed text beyond", Compressed("tzip", TextMesh("a", " 1;\n 3;0,1,5;;\n")),
         "face 1 of mesh 1 names vertex 5, but the mesh has 4 vertices"},
        {"compressed binary beyond", Compressed("bzip", BinaryBody(6)),
         "face 1 of mesh 1 names vertex 6, but the mesh has 4 vertices"},
        // What it cannot inflate or follow passes unchecked.
        {"compressed, not MSZIP", "xof 0303bzip0032" + std::string(40, 'x'), ""},
        {"a mesh it cannot read", TEXT_HEADER + "Mesh { 4; 0;0;0;, oops }", ""},
        {"not a DirectX file", "OFF\n3 1 0\n", ""},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(Check(c.file, reason), *c.reason != 0) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
}

TEST(XFaceCheck, EveryPrefixIsReadSafely) {
    for (const std::string& file : {TEXT_HEADER + TextMesh("a", " 1;\n 4;0,1,2,3;;\n"),
                                    BinaryQuad(3), Compressed("bzip", BinaryBody(3))}) {
        for (std::size_t n = 0; n <= file.size(); ++n) {
            // Copied, so that a read past the prefix is one past an allocation of its own.
            std::vector<std::uint8_t> prefix(file.begin(), file.begin() + std::ptrdiff_t(n));
            std::string reason;
            EXPECT_FALSE(FindCornerOutsideVertices(prefix.data(), prefix.size(), reason)) << n;
        }
    }
}

} // namespace
