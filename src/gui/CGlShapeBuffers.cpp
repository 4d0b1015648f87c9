/*
 * Holds one shape's geometry on the GPU, with a vertex array and three buffers for each face
 * group: vertices, triangle indices and outline indices. Sync must run before Draw; it compares
 * the shape's geometry version with the one last stored and writes only when they differ. Draw
 * then picks the points, outlines or triangles of a single group. Creating, syncing, drawing and
 * destroying all need the GL context current.
 */
#include "gui/CGlShapeBuffers.h"

#include "kit/C3dShape.h"

#include <cstddef>

namespace {

// Every face's outline as line segments; a polygon split into a fan keeps only its rim.
std::vector<std::uint32_t> OutlineIndices(const C3dFaceGroup& group) {
    std::vector<std::uint32_t> lines;
    for (int face = 0; face < group.FaceCount(); ++face) {
        std::vector<std::uint32_t> corners = group.FaceCorners(face);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            lines.push_back(corners[i]);
            // The remainder closes the loop: a face with corners a, b, c, d gives the segments ab,
            // bc, cd and da, 8 indices in all. A face without corners adds nothing.
            lines.push_back(corners[(i + 1) % corners.size()]);
        }
    }
    return lines;
}

GLsizeiptr Bytes(std::size_t count, std::size_t size) {
    return GLsizeiptr(count * size);
}

} // namespace

CGlShapeBuffers::~CGlShapeBuffers() {
    // The groups hold bare GL names that free nothing by themselves, so each one is deleted here.
    for (Group& group : m_groups) {
        Destroy(group);
    }
}

CGlShapeBuffers::Group CGlShapeBuffers::Create(const C3dFaceGroup& source) {
    Group group;
    m_gl.glGenVertexArrays(1, &group.vertexArray);
    m_gl.glBindVertexArray(group.vertexArray);

    m_gl.glGenBuffers(1, &group.vertices);
    m_gl.glBindBuffer(GL_ARRAY_BUFFER, group.vertices);
    m_gl.glBufferData(GL_ARRAY_BUFFER, Bytes(source.vertices.size(), sizeof(C3dVertex)),
                      source.vertices.data(), GL_DYNAMIC_DRAW);
    // The records go up as the kit keeps them; the attributes pick their fields.
    const GLsizei stride = sizeof(C3dVertex);
    m_gl.glEnableVertexAttribArray(0);
    // The call records the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertex buffer
    // must be bound before the attributes are set.
    m_gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(C3dVertex, position)));
    m_gl.glEnableVertexAttribArray(1);
    m_gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(C3dVertex, u)));
    m_gl.glEnableVertexAttribArray(2);
    m_gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(C3dVertex, normal)));

    m_gl.glGenBuffers(1, &group.triangles);
    m_gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, group.triangles);
    m_gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, Bytes(source.indices.size(), sizeof(std::uint32_t)),
                      source.indices.data(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array. Letting go of the array here keeps
    // the triangle indices attached to it; binding the outline buffer first would replace them.
    m_gl.glBindVertexArray(0);

    std::vector<std::uint32_t> outline = OutlineIndices(source);
    m_gl.glGenBuffers(1, &group.outlines);
    m_gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, group.outlines);
    m_gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, Bytes(outline.size(), sizeof(std::uint32_t)),
                      outline.data(), GL_STATIC_DRAW);
    m_gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    group.vertexCount = GLsizei(source.vertices.size());
    group.triangleIndexCount = GLsizei(source.indices.size());
    group.outlineIndexCount = GLsizei(outline.size());
    return group;
}

void CGlShapeBuffers::Destroy(Group& group) {
    GLuint buffers[] = {group.vertices, group.triangles, group.outlines};
    // GL ignores names that are 0, so destroying a group that has already been emptied does no
    // harm.
    m_gl.glDeleteBuffers(3, buffers);
    m_gl.glDeleteVertexArrays(1, &group.vertexArray);
    group = {};
}

int CGlShapeBuffers::Sync(const C3dShape& shape) {
    // m_synced makes the first call write the buffers whatever version number the shape starts
    // with.
    if (m_synced && shape.GetGeometryVersion() == m_geometryVersion) {
        return 0;
    }
    int written = 0;
    const std::vector<C3dFaceGroup>& sources = shape.GetFaceGroups();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const C3dFaceGroup& source = sources[i];
        if (i >= m_groups.size()) {
            m_groups.push_back(Create(source));
            // The result counts buffers written: a new group writes 3, a refreshed one 1. A shape
            // with 2 groups returns 6 at first, 2 after its vertices change in place, and 0 while
            // the version stands still.
            written += 3;
            continue;
        }
        Group& group = m_groups[i];
        if (group.vertexCount != GLsizei(source.vertices.size())) {
            // A shape may only swap records one for one; anything else is rebuilt.
            Destroy(group);
            group = Create(source);
            written += 3;
            continue;
        }
        // With the vertex count unchanged, only the vertex records are rewritten, into the same
        // storage; both index buffers keep what Create put there.
        m_gl.glBindBuffer(GL_ARRAY_BUFFER, group.vertices);
        m_gl.glBufferSubData(GL_ARRAY_BUFFER, 0, Bytes(source.vertices.size(), sizeof(C3dVertex)),
                             source.vertices.data());
        ++written;
    }
    m_gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_geometryVersion = shape.GetGeometryVersion();
    m_synced = true;
    return written;
}

// Group numbers follow the order of the shape's face groups at the last Sync; a number out of
// range draws nothing.
void CGlShapeBuffers::Draw(int group, Fill fill) const {
    if (group < 0 || group >= int(m_groups.size())) {
        return;
    }
    const Group& buffers = m_groups[std::size_t(group)];
    m_gl.glBindVertexArray(buffers.vertexArray);
    switch (fill) {
    case Fill::Points:
        // Points need no indices, so each vertex record is drawn once however many faces share it.
        m_gl.glDrawArrays(GL_POINTS, 0, buffers.vertexCount);
        break;
    case Fill::Lines:
        // The array object keeps the triangle indices; the outline indices are bound for the
        // one call and the triangles put back.
        m_gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.outlines);
        m_gl.glDrawElements(GL_LINES, buffers.outlineIndexCount, GL_UNSIGNED_INT, nullptr);
        // Without this the vertex array would keep the outline indices, and a later filled draw
        // would read them as triangles.
        m_gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.triangles);
        break;
    case Fill::Triangles:
        m_gl.glDrawElements(GL_TRIANGLES, buffers.triangleIndexCount, GL_UNSIGNED_INT, nullptr);
        break;
    }
    m_gl.glBindVertexArray(0);
}
