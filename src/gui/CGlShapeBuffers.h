#pragma once
// The GPU copy of one kit shape: per face group a vertex buffer of the group's vertex records as
// they are, a triangle index buffer and a line index buffer of the faces' outlines. Sync uploads
// a group once and, when the shape's geometry version moves, rewrites its vertex buffer in place
// (groups never lose or change their faces, so the index buffers stay). Needs the shape's GL
// context current for every call, the destructor included.

#include <QOpenGLFunctions_3_3_Core>

#include <cstdint>
#include <vector>

class C3dShape;
struct C3dFaceGroup;

class CGlShapeBuffers {
public:
    explicit CGlShapeBuffers(QOpenGLFunctions_3_3_Core& gl) : m_gl(gl) {}
    ~CGlShapeBuffers();
    CGlShapeBuffers(const CGlShapeBuffers&) = delete;
    CGlShapeBuffers& operator=(const CGlShapeBuffers&) = delete;

    // Brings the buffers up to date with shape; returns the number of buffers written (0 when
    // the shape did not change since the last call).
    int Sync(const C3dShape& shape);
    enum class Fill { Points, Lines, Triangles };
    // Draws one group's vertices, face outlines or triangles. Groups not yet synced draw nothing.
    void Draw(int group, Fill fill) const;

private:
    struct Group {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint triangles = 0;
        GLuint outlines = 0;
        GLsizei vertexCount = 0;
        GLsizei triangleIndexCount = 0;
        GLsizei outlineIndexCount = 0;
    };

    Group Create(const C3dFaceGroup& source);
    void Destroy(Group& group);

    QOpenGLFunctions_3_3_Core& m_gl;
    std::vector<Group> m_groups;
    std::uint64_t m_geometryVersion = 0;
    bool m_synced = false;
};
