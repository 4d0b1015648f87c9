// Reading a BVH capture of 5,000 frames as an animation: a CMU-like skeleton of 31 joints with
// channels (the root with six, the others with three) and 7 End Sites, every value written with
// six decimals as capture tools write them.

#include "skeleton/CAnimation.h"
#include "skeleton/CBvhFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr int FRAMES = 5000;
constexpr int LIMBS = 6;
constexpr int LIMB_JOINTS = 5; // plus the root: 31 joints with channels

// Each JOINT opens its brace inside the one before, so a limb is a chain of five nested joints,
// and each limb hangs directly from the root.
std::string Hierarchy() {
    std::string text = "HIERARCHY\nROOT Hips\n{\n\tOFFSET 0 0 0\n\tCHANNELS 6 Xposition Yposition "
                       "Zposition Zrotation Yrotation Xrotation\n";
    for (int limb = 0; limb < LIMBS; ++limb) {
        for (int j = 0; j < LIMB_JOINTS; ++j) {
            text += "\tJOINT limb" + std::to_string(limb) + "_" + std::to_string(j) +
                    "\n\t{\n\t\tOFFSET 0 3.5 1.25\n\t\tCHANNELS 3 Zrotation Yrotation Xrotation\n";
        }
        text += limb == 0 ? "" : "\tEnd Site\n\t{\n\t\tOFFSET 0 1 0\n\t}\n";
        // The joints of this limb are all still open here; closing five braces returns to the
        // root's level, so the next limb starts as its sibling.
        for (int j = 0; j < LIMB_JOINTS; ++j) {
            text += "\t}\n";
        }
    }
    text += "\tEnd Site\n\t{\n\t\tOFFSET 0 1 0\n\t}\n}\n";
    return text;
}

std::string WriteCapture() {
    std::string text =
        Hierarchy() + "MOTION\nFrames: " + std::to_string(FRAMES) + "\nFrame Time: .0083333\n";
    // Must match the channels Hierarchy declares: 6 + 3 * 6 * 5 = 96 values on each frame line.
    const int values = 6 + 3 * LIMBS * LIMB_JOINTS;
    char number[32];
    for (int f = 0; f < FRAMES; ++f) {
        for (int v = 0; v < values; ++v) {
            // The values stay within -40 to 40, so the longest text, a space and "-40.000000",
            // takes 11 characters of the 32. Adding v shifts the phase, which gives the channels
            // different curves.
            std::snprintf(number, sizeof number, "%s%.6f", v == 0 ? "" : " ",
                          40.0 * std::sin(0.01 * f + v));
            text += number;
        }
        text += "\n";
    }
    // The process id keeps two benchmark processes running at once from writing the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quorvane-bench-capture-" + std::to_string(getpid()) + ".bvh"))
                                 .string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written =
        file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr) {
        std::fclose(file);
    }
    // An empty path stands for a failed open or a short write; ReadCapture tests for it before
    // reading.
    return written ? path : std::string();
}

// The capture is written before the loop, so only opening and parsing are timed. One animation
// takes every read, while the reader object is new each time.
void ReadCapture(benchmark::State& state) {
    const std::string path = WriteCapture();
    if (path.empty()) {
        state.SkipWithError("could not write the benchmark's BVH file");
        return;
    }
    auto animation = std::make_unique<CAnimation>();
    for (auto _ : state) {
        CBvhFile file;
        if (!file.OpenTextRead(path) || !file.ReadFrames(*animation, -1, -2)) {
            state.SkipWithError(("the read failed: " + file.Error()).c_str());
            break;
        }
        benchmark::DoNotOptimize(animation->FrameCount());
    }
    state.counters["frames"] = animation->FrameCount();
    // The size has to be taken before the file is removed. A failed read breaks out of the loop
    // and still gets here, so the file is deleted then too.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(ReadCapture)->Unit(benchmark::kMillisecond);
