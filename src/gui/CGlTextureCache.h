#pragma once
// GPU copies of kit textures, keyed by the texture's run-unique id. A texture is uploaded the
// first time it is drawn and again only when its version moves. Entries of textures not drawn
// in a frame are dropped at the frame's end, so deleted textures free their GPU memory. Needs the
// GL context current for every call, the destructor included.

#include <QOpenGLFunctions_3_3_Core>

#include <cstdint>
#include <unordered_map>

class C3dTexture;

class CGlTextureCache {
public:
    explicit CGlTextureCache(QOpenGLFunctions_3_3_Core& gl) : m_gl(gl) {}
    ~CGlTextureCache();
    CGlTextureCache(const CGlTextureCache&) = delete;
    CGlTextureCache& operator=(const CGlTextureCache&) = delete;

    // The GL texture name of texture, uploaded when new or changed; 0 when it is not drawable.
    // Adds the uploads it made to uploads.
    GLuint Bind(const C3dTexture& texture, int& uploads);
    // Forgets every texture not bound since the last call.
    void EndFrame();

private:
    struct Entry {
        GLuint name = 0;
        std::uint64_t version = 0;
        bool used = false;
    };

    QOpenGLFunctions_3_3_Core& m_gl;
    std::unordered_map<std::uint64_t, Entry> m_entries;
};
