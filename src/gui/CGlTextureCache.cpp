/*
 * Turns kit textures into GL textures on demand and drops those that go unused. Bind marks an
 * entry as used, and EndFrame deletes the entries without that mark and clears it on the rest.
 * EndFrame therefore belongs after the frame's last Bind.
 */
#include "gui/CGlTextureCache.h"

#include "kit/C3dTexture.h"

#include <vector>

CGlTextureCache::~CGlTextureCache() {
    for (auto& [id, entry] : m_entries) {
        m_gl.glDeleteTextures(1, &entry.name);
    }
}

GLuint CGlTextureCache::Bind(const C3dTexture& texture, int& uploads) {
    if (!texture.IsCreated() || texture.GetImage().IsEmpty()) {
        return 0;
    }
    // try_emplace leaves an existing entry alone, so added tells a first upload from a version
    // check.
    auto [found, added] = m_entries.try_emplace(texture.GetId());
    Entry& entry = found->second;
    entry.used = true;
    if (added) {
        m_gl.glGenTextures(1, &entry.name);
    } else if (entry.version == texture.GetVersion()) {
        // This path skips glBindTexture, while an upload leaves the texture bound, so callers can
        // rely only on the returned name.
        return entry.name;
    }
    std::vector<std::uint8_t> rgba = texture.ToRgba();
    const C3dImage& image = texture.GetImage();
    m_gl.glBindTexture(GL_TEXTURE_2D, entry.name);
    m_gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 is the image's top row, so texture coordinate v = 0 is the top, as the kit counts.
    m_gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, rgba.data());
    // Nearest sampling keeps decal edges sharp: a blended edge would show the transparent colour.
    m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    entry.version = texture.GetVersion();
    ++uploads;
    return entry.name;
}

void CGlTextureCache::EndFrame() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!it->second.used) {
            m_gl.glDeleteTextures(1, &it->second.name);
            it = m_entries.erase(it);
        } else {
            // A texture bound in frame 1 but not in frame 2 survives the first EndFrame and goes
            // at the second.
            it->second.used = false;
            ++it;
        }
    }
}
