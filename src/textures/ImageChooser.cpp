/*
 * Reopens the chooser with a fresh preview until it is answered with something other than Preview,
 * and turns a texture's image into the RGB bytes that the preview shows.
 */
#include "textures/ImageChooser.h"

#include "kit/C3dTexture.h"

NameListAnswer RunImageChooser(CPrompter& prompter, ImageListRequest request,
                               const PreviewSource& previewOf) {
    for (;;) {
        NameListAnswer answer = prompter.ChooseImage(request);
        if (answer.code != PROMPT_PREVIEW) {
            return answer;
        }
        // request is this function's own copy, so the caller's stays unchanged.
        request.initial = answer.index;
        request.preview = answer.index >= 0 ? previewOf(answer.index) : std::nullopt;
    }
}

std::optional<PreviewImage> PreviewOf(const C3dTexture& texture) {
    const C3dImage& image = texture.GetImage();
    if (image.IsEmpty()) {
        return std::nullopt;
    }
    PreviewImage preview;
    preview.width = image.Width();
    preview.height = image.Height();
    preview.rgb.reserve(std::size_t(image.Width()) * std::size_t(image.Height()) * 3);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // The bytes are taken red first: 0x102030 gives 0x10, 0x20, 0x30. The casts drop any
            // higher bits.
            const std::uint32_t colour = image.PixelColor(x, y);
            preview.rgb.insert(
                preview.rgb.end(),
                {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)});
        }
    }
    return preview;
}
