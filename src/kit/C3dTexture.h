#pragma once
// A texture: an image that the scene can draw. Its name (the object's name) is "Image" when new.
// The version moves whenever what the renderer would upload changes: a new image, a change of
// transparency, or Changed() after the image's pixels were edited in place.
//
// Transparency: with decal transparency on, pixels of exactly the transparent colour are not
// drawn. The transparent colour is black until set.

#include "kit/C3dImage.h"
#include "kit/C3dObject.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class C3dTexture : public C3dObject {
public:
    C3dTexture();

    C3dImage& GetImage() { return m_image; }
    const C3dImage& GetImage() const { return m_image; }

    // Makes the image drawable. False, and not drawable, when the image is empty.
    bool Create();
    bool IsCreated() const { return m_created; }
    // Empties the image; the texture is no longer drawable.
    void Release();
    // Tells the renderer that the image's pixels were edited in place.
    void Changed() { ++m_version; }
    std::uint64_t GetVersion() const { return m_version; }

    // Reads a Windows bitmap file and creates the texture; the name becomes the file name after
    // the last path separator of either kind. On failure the image is empty and the name kept.
    bool LoadBmpFile(const std::string& path);
    // The same from bitmap file bytes in memory (a built-in bitmap), naming it name.
    bool LoadBmp(std::span<const std::uint8_t> bytes, const std::string& name);
    // Copies an image in memory and creates the texture. False for an empty image.
    bool LoadImage(const C3dImage& image);
    // A size × size 8-bit image of one colour (palette entry 0), created. False for a size
    // outside 1 .. C3D_IMAGE_MAX_SIDE.
    bool MakeSolidColor(int size, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    void SetTransparentColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    std::uint32_t GetTransparentColor() const { return m_transparentColor; } // 0xRRGGBB
    void SetDecalTransparency(bool on);
    bool GetDecalTransparency() const { return m_decalTransparency; }

    // The image as red, green, blue, alpha bytes, top row first and no padding, with alpha 0 for
    // the transparent pixels; empty for an empty image.
    std::vector<std::uint8_t> ToRgba() const;

private:
    C3dImage m_image;
    bool m_created = false;
    std::uint32_t m_transparentColor = 0;
    bool m_decalTransparency = false;
    std::uint64_t m_version = 0;
};
