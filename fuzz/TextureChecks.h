#pragma once
// What every texture codec's read must give: a refusal leaves the description empty and says
// why; a read gives a description whose rows hold its image and that builds a kit image.

#include "kit/C3dImage.h"
#include "textures/BitmapDescription.h"

#include <cstdio>
#include <cstdlib>
#include <string>

inline void TextureCheck(bool holds, const char* codec, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "%s: %s\n", codec, what);
        std::abort();
    }
}

// True when the read gave an image, which then is built into image.
inline bool CheckTextureRead(const char* codec, bool read, const std::string& error,
                             const BitmapDescription& description, C3dImage& image) {
    if (!read) {
        TextureCheck(description.IsEmpty(), codec, "a refused file left rows behind");
        TextureCheck(!error.empty(), codec, "a refused file gave no reason");
        return false;
    }
    const int bytes = description.bitCount / 8;
    TextureCheck(description.bitCount == 8 || description.bitCount == 24, codec,
                 "a bit count the codecs do not give");
    TextureCheck(description.width >= 1 && description.width <= TEXTURE_MAX_SIDE &&
                     description.height >= 1 && description.height <= TEXTURE_MAX_SIDE,
                 codec, "a side outside the bounds");
    TextureCheck(description.rowLength == PaddedRowLength(std::size_t(description.width) * bytes) &&
                     description.rows.size() ==
                         description.rowLength * std::size_t(description.height),
                 codec, "rows that do not hold the image");
    TextureCheck(description.colourTable.size() ==
                     (description.bitCount == 8 ? std::size_t(4 * TEXTURE_COLOURS) : 0u),
                 codec, "a colour table that does not fit the bit count");
    TextureCheck(description.BuildImage(image), codec, "a read that builds no image");
    return true;
}
