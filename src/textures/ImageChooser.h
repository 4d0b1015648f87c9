#pragma once
// The image chooser's Preview loop: each press of "&Preview" shows the entry chosen then in the
// preview area and opens the chooser again on that entry, until the user ends it with OK or
// Cancel.

#include "platform/CPrompter.h"

#include <functional>
#include <optional>

class C3dTexture;

// The preview of entry index, or none when it cannot be read (the chooser then shows nothing
// new).
using PreviewSource = std::function<std::optional<PreviewImage>(int index)>;

// The answer that ended the loop (OK or Cancel).
NameListAnswer RunImageChooser(CPrompter& prompter, ImageListRequest request,
                               const PreviewSource& previewOf);

// The texture's picture as the chooser shows it; none for an empty image.
std::optional<PreviewImage> PreviewOf(const C3dTexture& texture);
