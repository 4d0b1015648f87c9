#pragma once
// The kit's reader of Windows bitmap files: uncompressed 8-bit palette images (kept with their
// palette) and 24-bit images, bottom-up or top-down, with the 12-byte OS/2 header or any of the
// 40- to 124-byte Windows headers. Everything else (other depths, run-length or bit-field
// compression) is refused. The file is hostile: every field is checked against the bytes present
// before it is used, and a refused file leaves the image empty.

#include "kit/C3dImage.h"

#include <cstdint>
#include <span>
#include <string>

namespace C3dBmpFile {

// Files larger than this are refused before they are read.
constexpr std::int64_t MAX_FILE_BYTES = 256 * 1024 * 1024;

bool Read(std::span<const std::uint8_t> bytes, C3dImage& image);
bool ReadFile(const std::string& path, C3dImage& image);

} // namespace C3dBmpFile
