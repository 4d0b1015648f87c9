/*
 * Loads, makes and converts texture images. The loaders fill the image, then Create sets the
 * drawable flag by whether it holds anything; a failed read or build goes through Release instead,
 * which leaves the image empty and the flag off. Both move the version, so a failure also shows to
 * a renderer that watches it.
 */
#include "kit/C3dTexture.h"

#include "kit/C3dBmpFile.h"

C3dTexture::C3dTexture() {
    SetName("Image");
}

bool C3dTexture::Create() {
    m_created = !m_image.IsEmpty();
    ++m_version;
    return m_created;
}

void C3dTexture::Release() {
    m_image.Clear();
    m_created = false;
    ++m_version;
}

bool C3dTexture::LoadBmpFile(const std::string& path) {
    if (!C3dBmpFile::ReadFile(path, m_image)) {
        Release();
        return false;
    }
    // Without a separator find_last_of returns npos, and npos + 1 wraps to 0, so the whole path
    // becomes the name.
    SetName(path.substr(path.find_last_of("/\\") + 1));
    return Create();
}

bool C3dTexture::LoadBmp(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (!C3dBmpFile::Read(bytes, m_image)) {
        Release();
        return false;
    }
    SetName(name);
    return Create();
}

bool C3dTexture::LoadImage(const C3dImage& image) {
    m_image = image;
    return Create();
}

bool C3dTexture::MakeSolidColor(int size, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (!m_image.Create(size, size, 8)) {
        Release();
        return false;
    }
    m_image.Palette()[0] = {red, green, blue, 0};
    return Create();
}

void C3dTexture::SetTransparentColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Packed to match the pixel colours ToRgba compares it with: 255, 128, 0 gives 0xFF8000.
    m_transparentColor = std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
    ++m_version;
}

void C3dTexture::SetDecalTransparency(bool on) {
    m_decalTransparency = on;
    ++m_version;
}

std::vector<std::uint8_t> C3dTexture::ToRgba() const {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(m_image.Width()) * m_image.Height() * 4);
    for (int y = 0; y < m_image.Height(); ++y) {
        for (int x = 0; x < m_image.Width(); ++x) {
            std::uint32_t color = m_image.PixelColor(x, y);
            // Only an exact match is cleared; with black as the transparent colour, 0x000001 stays
            // opaque.
            bool clear = m_decalTransparency && color == m_transparentColor;
            rgba.insert(rgba.end(), {std::uint8_t(color >> 16), std::uint8_t(color >> 8),
                                     std::uint8_t(color), std::uint8_t(clear ? 0 : 255)});
        }
    }
    return rgba;
}
