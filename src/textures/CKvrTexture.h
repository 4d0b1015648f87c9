#pragma once
// The program's image: a kit texture of 8-bit palette or 24-bit pixels with a name, the key by
// which the texture library finds it and by which materials refer to it. It adds no data to the
// kit's texture, only the ways of filling it (image files, blank and copied images), the TGA
// export, the descriptions other formats need and the drawing the texture-map trace uses.
//
// Every loader and maker empties the image first and leaves it empty on failure, so a texture is
// either a whole picture that the scene can draw or nothing.

#include "kit/C3dTexture.h"
#include "textures/BitmapDescription.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Why a texture file gave nothing: the file chosen (empty when none was) and a short reason for
// the status line, empty when the user cancelled.
struct TextureIoFailure {
    std::string path;
    std::string reason;
    bool Cancelled() const { return reason.empty(); }
};

class CImageFile;
class CPcxFile;
class CPrompter;
class CTgaFile;

class CKvrTexture : public C3dTexture {
public:
    static constexpr const char* BLANK_NAME = "Blank 24-Bit Image";
    static constexpr const char* CLONE_NAME = "Cloned Image";
    // Taken for a width or height of -1 (a material whose size was not given).
    static constexpr int DEFAULT_SIDE = 256;
    static constexpr const char* EXPORT_FILTER = "Targa Image (*.TGA)|*.TGA|All files (*.*)|*.*||";

    // Read the open file and create the texture, named after the file title. False, the image
    // empty and reason given, when the file is refused.
    bool LoadTga(CTgaFile& file, std::string& reason);
    bool LoadPcx(CPcxFile& file, std::string& reason);
    // Builds the image from a description (its rows reversed first when it asks for that) and
    // takes its name. False, the image empty, when the description does not make an image.
    bool SetImage(const BitmapDescription& description);
    // Sets the colour masks and creates the texture under name, once its image is filled; on
    // failure the image is emptied.
    bool CreateNamed(const std::string& name);
    // A width × height 24-bit image of one colour (-1 for a side means 256), named BLANK_NAME.
    bool MakeBlank24(int width, int height, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue);
    // The colour masks of the image's depth: 24-bit red FF0000, green 00FF00, blue 0000FF;
    // 8-bit 252 each; alpha 0.
    void SetColorMasks();
    // This image becomes a copy of other's, in the same orientation, named CLONE_NAME. False,
    // this image empty, when other holds no 8-bit or 24-bit image.
    bool CopyImageFrom(const C3dTexture& other);
    // A 24-bit copy (palette colours for an 8-bit image), not created for the scene; none for an
    // empty image.
    std::unique_ptr<CKvrTexture> CloneTo24Bit() const;
    bool Is24Bit() const { return GetImage().Depth() == 24; }
    // The bitmap header the image is described by: for 8-bit a 40-byte header (size field 1064)
    // and 256 colour entries of blue, green, red, 0; for 24-bit 44 bytes (size field 44). Empty
    // for an empty image.
    std::vector<std::uint8_t> GetBitmapInfo() const;
    // Writes the image as a 24-bit TGA at path (an empty path lets the user pick one), through a
    // temporary file so that a failed write leaves no half-written file. The file name written
    // (without folders), or none: cancelled or failed (failure tells which).
    std::optional<std::string> ExportTga(const std::string& path, CPrompter& prompter,
                                         TextureIoFailure& failure) const;
    // The rows from the top, each its pixel bytes only (width × 3 or width), one after another.
    std::vector<std::uint8_t> CopyPackedRows() const;
    // The stored rows and their length in bytes.
    std::uint8_t* GetBits(std::size_t& stride);

    // Drawing, in pixels from the top left. MarkPixel whitens a pixel (palette index 255 in an
    // 8-bit image) and skips positions outside the image.
    void MarkPixel(long long x, long long y);
    // Marks the pixels of a line as stepped along its longer axis from the first point; a line
    // whose delta along that axis is negative marks nothing, which DrawTriangle makes up for by
    // drawing every edge both ways.
    void DrawLine(long long x0, long long y0, long long x1, long long y1);
    void DrawTriangle(long long x0, long long y0, long long x1, long long y1, long long x2,
                      long long y2);
    // A triangle given in texture coordinates: u and v scaled by the image's width and height.
    void DrawUvTriangle(const float (&u)[3], const float (&v)[3]);

private:
    bool LoadFrom(CImageFile& file, std::string& reason);
    // Steps count + 1 points along a line from (x, y), marking each one's truncated position,
    // skipping the points whose position along the main axis lies outside the image.
    void StepLine(double x, double y, double stepX, double stepY, long long count, bool alongX);
};
