#pragma once
// Writes a mesh as Wavefront OBJ text: a comment header, the vertices (each run of vertices with
// the same pair of vertex groups under a comment naming the groups), the texture vertices with
// v counted from the bottom again, the normals, then every named triangle group as a "g"
// statement, its material and its faces, and last the triangles of no named group under the
// default group, so that saving never drops a triangle. No "o" and no material library
// statement is written. Numbers are written the same way whatever the user's locale; control
// characters in names and paths become "_", so no name can start a line of its own.

#include <string>
#include <string_view>

class CMesh;
class CStdioFile;

// The address named in the first line of every file written.
inline constexpr const char* OBJ_CONTACT_ADDRESS = "https://quorvane.example.org";

class CObjWriter {
public:
    CObjWriter(CStdioFile& file, const CMesh& mesh);

    // Writes the whole mesh; false when the file refused the text.
    bool Write();

    // Text with every control character replaced by "_".
    static std::string SafeText(std::string_view text);
    // "%8.4f" of the C library, with a decimal point in every locale.
    static std::string Fixed(float value);

private:
    void WriteHeader();
    void WriteVertices();
    void WriteTexVertices();
    void WriteNormals();
    void WriteGroup(int group);
    void WriteUngrouped();
    void WriteFace(int triangle);
    std::string Corner(int vertex, int texVertex, int normal) const;
    bool IsWrittenGroup(int group) const;

    CStdioFile& m_file;
    const CMesh& m_mesh;
    std::string m_text;
};
