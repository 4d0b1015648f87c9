/*
 * Fills a texture from an image file, a description, one colour or another texture, and gives its
 * pixels back as a bitmap header, packed rows or a TGA file. Loading, blanking and copying end in
 * CreateNamed, which needs a filled image because the colour masks depend on its depth; SetImage
 * and CloneTo24Bit stop before that step and leave it to the caller. Drawing goes from texture
 * coordinates to pixel corners, then through DrawTriangle, DrawLine and StepLine to MarkPixel,
 * which writes into the image.
 */
#include "textures/CKvrTexture.h"

#include "platform/CPrompter.h"
#include "platform/PathNames.h"
#include "platform/ReplaceFile.h"
#include "textures/CPcxFile.h"
#include "textures/CTgaFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::uint32_t BITMAP_HEADER_BYTES = 40;
// 40 + 4 × 256 = 1064 bytes.
constexpr std::uint32_t BITMAP_INFO_8_BYTES = BITMAP_HEADER_BYTES + 4 * TEXTURE_COLOURS;
constexpr std::uint32_t BITMAP_INFO_24_BYTES = 44;
// Texture coordinates far outside 0..1 are held here before they become pixel positions: lines
// between such corners cannot reach the image, and the bound keeps the positions far from
// overflow.
constexpr double MAX_PIXEL_POSITION = 1e9;
// Step bounds are held inside what a long long holds before they are converted.
constexpr double LLONG_BOUND = 9e18;

// Writes the lowest byte first whatever the machine's own byte order: 1064 (0x428) becomes 28 04
// 00 00.
void PutUInt32(std::uint8_t* to, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        to[i] = std::uint8_t(value >> (8 * i));
    }
}

// Rounds by adding a half and truncating: 0.5 on a side of 256 gives 128.5, so pixel 128. A
// coordinate of 1.0 gives 256, one past the last pixel, which the drawing code then skips.
long long UvPixel(float coordinate, int side) {
    const double position = double(coordinate) * side + 0.5;
    // NaN would pass through the clamp, and converting it to an integer is undefined, so a
    // non-finite coordinate becomes a point far outside the image.
    if (!std::isfinite(position)) {
        return -static_cast<long long>(MAX_PIXEL_POSITION);
    }
    return static_cast<long long>(std::clamp(position, -MAX_PIXEL_POSITION, MAX_PIXEL_POSITION));
}

} // namespace

bool CKvrTexture::LoadTga(CTgaFile& file, std::string& reason) {
    return LoadFrom(file, reason);
}

bool CKvrTexture::LoadPcx(CPcxFile& file, std::string& reason) {
    return LoadFrom(file, reason);
}

bool CKvrTexture::LoadFrom(CImageFile& file, std::string& reason) {
    Release();
    BitmapDescription description;
    if (!file.ReadImage(description)) {
        reason = file.Error();
        return false;
    }
    // The order matters: SetImage fills the image and takes the description's name, then
    // CreateNamed creates the texture and replaces that name with the file title. Both empty the
    // image when they fail.
    if (!SetImage(description) || !CreateNamed(file.GetFileTitle())) {
        reason = "there is not enough memory for the image";
        return false;
    }
    return true;
}

bool CKvrTexture::SetImage(const BitmapDescription& description) {
    if (!description.BuildImage(GetImage())) {
        Release();
        return false;
    }
    SetName(description.name);
    return true;
}

bool CKvrTexture::CreateNamed(const std::string& name) {
    SetColorMasks();
    if (!Create()) {
        Release();
        return false;
    }
    SetName(name);
    return true;
}

void CKvrTexture::SetColorMasks() {
    if (GetImage().IsRgb()) {
        GetImage().SetColorMasks(0xFF0000, 0x00FF00, 0x0000FF, 0);
    } else {
        GetImage().SetColorMasks(252, 252, 252, 0);
    }
}

// Pixels are written row by row through Row, so the loop does not depend on how long a stored row
// is. The bytes of a pixel lie in the order blue, green, red.
bool CKvrTexture::MakeBlank24(int width, int height, std::uint8_t red, std::uint8_t green,
                              std::uint8_t blue) {
    Release();
    width = width == -1 ? DEFAULT_SIDE : width;
    height = height == -1 ? DEFAULT_SIDE : height;
    C3dImage& image = GetImage();
    if (!image.Create(width, height, 24)) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.Row(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = blue;
            row[3 * x + 1] = green;
            row[3 * x + 2] = red;
        }
    }
    return CreateNamed(BLANK_NAME);
}

bool CKvrTexture::CopyImageFrom(const C3dTexture& other) {
    const C3dImage& source = other.GetImage();
    // A refused source empties this texture too; its former picture is not kept.
    if (source.IsEmpty() || (source.Depth() != 8 && source.Depth() != 24)) {
        Release();
        return false;
    }
    // Copied before this image is touched, so a texture may be copied onto itself.
    C3dImage copy = source;
    GetImage() = std::move(copy);
    return CreateNamed(CLONE_NAME);
}

// The clone gets its pixels and colour masks but no name and no Create call, so it needs
// CreateNamed before it can serve as a scene texture.
std::unique_ptr<CKvrTexture> CKvrTexture::CloneTo24Bit() const {
    const C3dImage& source = GetImage();
    if (source.IsEmpty()) {
        return nullptr;
    }
    auto clone = std::make_unique<CKvrTexture>();
    C3dImage& image = clone->GetImage();
    if (!image.Create(source.Width(), source.Height(), 24)) {
        return nullptr;
    }
    for (int y = 0; y < source.Height(); ++y) {
        std::uint8_t* row = image.Row(y);
        for (int x = 0; x < source.Width(); ++x) {
            // The colour carries red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
            // 0x123456 is stored as the bytes 56 34 12.
            const std::uint32_t colour = source.PixelColor(x, y);
            row[3 * x] = std::uint8_t(colour);
            row[3 * x + 1] = std::uint8_t(colour >> 8);
            row[3 * x + 2] = std::uint8_t(colour >> 16);
        }
    }
    clone->SetColorMasks();
    return clone;
}

std::vector<std::uint8_t> CKvrTexture::GetBitmapInfo() const {
    const C3dImage& image = GetImage();
    if (image.IsEmpty()) {
        return {};
    }
    const bool palette = image.Depth() == 8;
    const std::uint32_t size = palette ? BITMAP_INFO_8_BYTES : BITMAP_INFO_24_BYTES;
    // Fields not written below stay 0, as do the upper bytes of the planes and depth fields, whose
    // values fit in one byte.
    std::vector<std::uint8_t> block(size, 0);
    // The size field counts the whole block, not the 40 header bytes alone; the colours begin at
    // byte 40 all the same.
    PutUInt32(&block[0], size);
    PutUInt32(&block[4], std::uint32_t(image.Width()));
    PutUInt32(&block[8], std::uint32_t(image.Height()));
    block[12] = 1; // planes
    block[14] = std::uint8_t(image.Depth());
    if (palette) {
        PutUInt32(&block[32], TEXTURE_COLOURS); // colours used
        // Entry 3 goes to byte 40 + 4 × 3 = 52. A palette of fewer than 256 entries leaves the
        // rest black, and extra entries are ignored.
        for (std::size_t i = 0; i < image.Palette().size() && i < TEXTURE_COLOURS; ++i) {
            const C3dPaletteEntry& entry = image.Palette()[i];
            std::uint8_t* to = &block[BITMAP_HEADER_BYTES + 4 * i];
            to[0] = entry.blue;
            to[1] = entry.green;
            to[2] = entry.red;
        }
    }
    return block;
}

std::optional<std::string> CKvrTexture::ExportTga(const std::string& path, CPrompter& prompter,
                                                  TextureIoFailure& failure) const {
    // Cleared first, so a cancelled dialog leaves the reason empty, which is what Cancelled()
    // tests. The path is filled in before writing starts, so success shows only in the returned
    // value.
    failure = TextureIoFailure();
    std::string chosen = path;
    if (chosen.empty()) {
        FileRequest request;
        request.filter = EXPORT_FILTER;
        request.defaultExtension = "tga";
        std::optional<std::string> asked = prompter.AskSaveFile(request);
        if (!asked) {
            return std::nullopt;
        }
        chosen = *asked;
    }
    auto write = [this](const std::string& partial, std::string& why) {
        CTgaFile file;
        if (!file.OpenBinaryWrite(partial)) {
            why = "the file could not be created";
            return false;
        }
        const bool written = file.WriteImage(GetImage());
        why = file.Error();
        // Close stands first in the condition so that it runs even after a failed write. Its own
        // failure is reported only when the write had succeeded; otherwise the earlier, more exact
        // reason stays.
        if (!file.Close() && written) {
            why = "the file could not be written in full (is the disk full?)";
            return false;
        }
        return written;
    };
    failure.path = chosen;
    if (!WriteReplacing(chosen, write, failure.reason)) {
        return std::nullopt;
    }
    return FileName(chosen);
}

std::vector<std::uint8_t> CKvrTexture::CopyPackedRows() const {
    const C3dImage& image = GetImage();
    // Counts pixel bytes only, leaving out any padding: a 24-bit row 5 pixels wide gives 15 bytes.
    const std::size_t length = std::size_t(image.Width()) * std::size_t(image.Depth() / 8);
    std::vector<std::uint8_t> packed;
    packed.reserve(length * std::size_t(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        packed.insert(packed.end(), image.Row(y), image.Row(y) + length);
    }
    return packed;
}

// The pointer leads into the image's own rows and is null for an empty image. Writing through it
// does not call Changed, as MarkPixel does after each write.
std::uint8_t* CKvrTexture::GetBits(std::size_t& stride) {
    stride = GetImage().BytesPerLine();
    return GetImage().IsEmpty() ? nullptr : GetImage().Row(0);
}

void CKvrTexture::MarkPixel(long long x, long long y) {
    C3dImage& image = GetImage();
    // Tested in the wide type, before y is narrowed to int for Row.
    if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) {
        return;
    }
    std::uint8_t* row = image.Row(int(y));
    if (image.IsRgb()) {
        std::fill_n(row + 3 * x, 3, std::uint8_t(255));
    } else {
        row[x] = 255;
    }
    Changed();
}

void CKvrTexture::DrawLine(long long x0, long long y0, long long x1, long long y1) {
    const long long dx = x1 - x0;
    const long long dy = y1 - y0;
    const double sx = dx < 0 ? -1.0 : 1.0;
    const double sy = dy < 0 ? -1.0 : 1.0;
    // Also takes the case of two equal points: the count is then 0 and StepLine visits that single
    // point.
    if (dx == 0) {
        StepLine(double(x0), double(y0), 0.0, sy, dy, false);
    } else if (dy == 0) {
        StepLine(double(x0), double(y0), sx, 0.0, dx, true);
    } else {
        // Neither delta is 0 here. From (0, 0) to (2, 4), t is 0.5, so y is the main axis: the
        // walk starts at (0.5, 0.5), steps by (0.5, 1) and marks (0, 0), (1, 1), (1, 2), (2, 3)
        // and (2, 4).
        const double t = double(std::llabs(dx)) / double(std::llabs(dy));
        if (t <= 1.0) {
            StepLine(x0 + 0.5 * sx, y0 + 0.5 * sy, t * sx, sy, dy, false);
        } else {
            StepLine(x0 + 0.5 * sx, y0 + 0.5 * sy, sx, sy / t, dx, true);
        }
    }
}

void CKvrTexture::StepLine(double x, double y, double stepX, double stepY, long long count,
                           bool alongX) {
    // Only the steps whose main-axis position truncates into the image can mark a pixel; the
    // others are skipped without walking them, so a corner far outside costs nothing.
    const double start = alongX ? x : y;
    // The bounds below count steps as pixels, so the main-axis step must be exactly 1 or -1, as it
    // is in every call from DrawLine.
    const double step = alongX ? stepX : stepY;
    const double side = alongX ? GetImage().Width() : GetImage().Height();
    // Low and high are the first and last step whose position lies strictly between -1 and side.
    // Starting at -1000.5 with step 1 and side 256, low is 1000 (position -0.5) and high is 1256
    // (position 255.5).
    const double low = step > 0 ? std::floor(-1.0 - start) + 1 : std::floor(start - side) + 1;
    const double high = step > 0 ? std::ceil(side - start) - 1 : std::ceil(start + 1.0) - 1;
    // Converting a double that a long long cannot hold is undefined, hence the limit before each
    // cast. A negative count makes last smaller than first, so the loop does not run.
    const long long first = std::max(0LL, static_cast<long long>(std::fmin(low, LLONG_BOUND)));
    const long long last = std::min(count, static_cast<long long>(std::fmax(high, -LLONG_BOUND)));
    x += double(first) * stepX;
    y += double(first) * stepY;
    // The range covers the main axis only; the other coordinate may still be outside, so each
    // point is tested again.
    for (long long i = first; i <= last; ++i) {
        // Truncation toward zero: positions in (-1, 0) mark column or row 0.
        if (x > -1.0 && y > -1.0 && x < GetImage().Width() && y < GetImage().Height()) {
            MarkPixel(static_cast<long long>(x), static_cast<long long>(y));
        }
        x += stepX;
        y += stepY;
    }
}

// Each edge is drawn in both directions because DrawLine marks nothing when the main-axis delta is
// negative. An edge with deltas (5, 2) is marked by one call, while its reverse, with count -5,
// adds nothing.
void CKvrTexture::DrawTriangle(long long x0, long long y0, long long x1, long long y1, long long x2,
                               long long y2) {
    DrawLine(x0, y0, x1, y1);
    DrawLine(x1, y1, x2, y2);
    DrawLine(x2, y2, x0, y0);
    DrawLine(x1, y1, x0, y0);
    DrawLine(x2, y2, x1, y1);
    DrawLine(x0, y0, x2, y2);
}

// Corners may lie outside the image; they are not cut to its border, so an edge keeps its slope
// and only its visible part is marked.
void CKvrTexture::DrawUvTriangle(const float (&u)[3], const float (&v)[3]) {
    const int width = GetImage().Width();
    const int height = GetImage().Height();
    DrawTriangle(UvPixel(u[0], width), UvPixel(v[0], height), UvPixel(u[1], width),
                 UvPixel(v[1], height), UvPixel(u[2], width), UvPixel(v[2], height));
}
