// Reading a 1024 x 1024 24-bit texture: TGA through this program's codec and BMP through the
// kit's reader, each beside Qt's reader of the same file where the GUI build gives us Qt.

#include "kit/C3dBmpFile.h"
#include "kit/C3dImage.h"
#include "textures/BitmapDescription.h"
#include "textures/CTgaFile.h"

#include <benchmark/benchmark.h>

#ifdef QUORVANE_QT_IMAGES
#include <QImage>
#include <QString>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// BmpFile writes rows without padding, so the side must stay a multiple of 4: 1024 * 3 gives 3072
// bytes, while 1023 * 3 gives 3069 and would need three more.
constexpr int SIDE = 1024;

// The process id keeps two runs at once from writing over each other's files.
std::string TempPath(const char* extension) {
    return (std::filesystem::temp_directory_path() /
            ("quorvane-bench-texture-" + std::to_string(getpid()) + extension))
        .string();
}

// A gradient, so that no reader can take a short cut over runs of one colour.
C3dImage Gradient() {
    C3dImage image;
    image.Create(SIDE, SIDE, 24);
    for (int y = 0; y < SIDE; ++y) {
        std::uint8_t* row = image.Row(y);
        for (int x = 0; x < SIDE; ++x) {
            // The casts keep the low 8 bits, so x = 300, y = 5 gives the bytes 44, 5 and 41.
            row[3 * x] = static_cast<std::uint8_t>(x);
            row[3 * x + 1] = static_cast<std::uint8_t>(y);
            row[3 * x + 2] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    return image;
}

// The file is written on the first call and shared by later ones. A failed write is kept too, as
// an empty path, and is not tried again.
const std::string& TgaFile() {
    static const std::string path = [] {
        std::string written = TempPath(".tga");
        {
            // The inner block ends this object's life before the stream below opens the same file
            // to append to it.
            CTgaFile file;
            if (!file.OpenBinaryWrite(written) || !file.WriteImage(Gradient())) {
                return std::string();
            }
        }
        // Qt's reader wants the TGA 2.0 footer, which this program's writer does not write and
        // its reader passes over.
        std::ofstream out(written, std::ios::binary | std::ios::app);
        // Two 4-byte offsets of zero, the 16-byte signature, the dot and the NUL make 26. The
        // length is explicit because the text begins with NULs.
        out.write("\0\0\0\0\0\0\0\0TRUEVISION-XFILE.", 26); // the literal's NUL ends it
        return out ? written : std::string();
    }();
    return path;
}

// Puts the lowest byte first on any host: 3145782 (0x300036) in 4 bytes becomes 36 00 30 00.
void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) {
        out.put(static_cast<char>(value >> (8 * b)));
    }
}

// An uncompressed bottom-up 24-bit bitmap of the gradient.
const std::string& BmpFile() {
    static const std::string path = [] {
        std::string written = TempPath(".bmp");
        const C3dImage image = Gradient();
        const std::uint32_t rowBytes = SIDE * 3; // a multiple of 4 already
        std::ofstream out(written, std::ios::binary);
        out << "BM";
        // The file's size: 14 bytes of file header and 40 of info header, then the pixels. The 54
        // written below is the offset of those pixels.
        PutLe(out, 54 + rowBytes * SIDE, 4);
        PutLe(out, 0, 4);
        PutLe(out, 54, 4);
        for (std::uint32_t field : {40u, std::uint32_t(SIDE), std::uint32_t(SIDE)}) {
            PutLe(out, field, 4);
        }
        PutLe(out, 1, 2);
        PutLe(out, 24, 2);
        // Compression, image size, two resolutions and two colour counts; zero compression means
        // plain pixels, for which a zero size is allowed.
        for (int field = 0; field < 6; ++field) {
            PutLe(out, 0, 4);
        }
        // The positive height in the header declares bottom-up rows, so the last row goes first.
        for (int y = SIDE - 1; y >= 0; --y) {
            out.write(reinterpret_cast<const char*>(image.Row(y)), rowBytes);
        }
        return out ? written : std::string();
    }();
    return path;
}

void ReadTga(benchmark::State& state) {
    // Fetched ahead of the loop, so that writing the file is not timed.
    const std::string& path = TgaFile();
    for (auto _ : state) {
        CTgaFile file;
        BitmapDescription description;
        C3dImage image;
        if (!file.OpenBinaryRead(path) || !file.ReadImage(description) ||
            !description.BuildImage(image)) {
            // SkipWithError does not leave the loop by itself; the break does.
            state.SkipWithError("the TGA read failed");
            break;
        }
        benchmark::DoNotOptimize(image.Row(0));
    }
    // Counts decoded pixel bytes, 3145728 per iteration, not file bytes, so the rates of all
    // readers compare directly.
    state.SetBytesProcessed(state.iterations() * SIDE * SIDE * 3);
}
BENCHMARK(ReadTga)->Unit(benchmark::kMillisecond);

void ReadBmp(benchmark::State& state) {
    const std::string& path = BmpFile();
    for (auto _ : state) {
        C3dImage image;
        if (!C3dBmpFile::ReadFile(path, image)) {
            state.SkipWithError("the BMP read failed");
            break;
        }
        benchmark::DoNotOptimize(image.Row(0));
    }
    state.SetBytesProcessed(state.iterations() * SIDE * SIDE * 3);
}
BENCHMARK(ReadBmp)->Unit(benchmark::kMillisecond);

#ifdef QUORVANE_QT_IMAGES
void ReadWithQt(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        QImage image(QString::fromStdString(path));
        if (image.isNull()) {
            state.SkipWithError("Qt could not read the file (is its TGA plugin installed?)");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(state.iterations() * SIDE * SIDE * 3);
}
// BENCHMARK registers a function that takes only the state, hence a wrapper for each path.
void ReadTgaQt(benchmark::State& state) {
    ReadWithQt(state, TgaFile());
}
void ReadBmpQt(benchmark::State& state) {
    ReadWithQt(state, BmpFile());
}
BENCHMARK(ReadTgaQt)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBmpQt)->Unit(benchmark::kMillisecond);
#endif

} // namespace
