// Importing OBJ files the way the program and the command-line tool do (ImportMesh with the
// tool's prompter answering every question with its default: the object scan, the read, the
// naming and the copy into the model), side by side with tinyobjloader parsing the same files.
// Each file is measured both ways; the run ends with the two medians and their ratio.
//
// Files: a full-capacity torus (8192 vertices, texture vertices, normals and triangles, in the
// number format a modelling program exports) written to a temporary folder, and the real files
// plane.obj and regr01.obj of the test data when the folder is there.

#include "cli/CCliPrompter.h"
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int TORUS_RING = 128; // vertices around the ring
constexpr int TORUS_TUBE = 64;  // vertices around the tube
constexpr int TORUS_GROUPS = 4;
constexpr int REPETITIONS = 10;
constexpr const char* OURS = "import";
constexpr const char* THEIRS = "tinyobjloader";

// One triangle per cell of the ring x tube grid, alternating between the cell's two halves, so
// that 8192 vertices carry 8192 triangles and every vertex is used.
std::string TorusText() {
    const double pi = std::acos(-1.0);
    std::string text = "# full-capacity torus\no torus\n";
    char line[160];
    for (int i = 0; i < TORUS_RING; ++i) {
        for (int j = 0; j < TORUS_TUBE; ++j) {
            double u = 2.0 * pi * i / TORUS_RING;
            double v = 2.0 * pi * j / TORUS_TUBE;
            double r = 4.0 + 1.5 * std::cos(v);
            std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\nvt %.6f %.6f\nvn %.6f %.6f %.6f\n",
                          r * std::cos(u), 1.5 * std::sin(v), r * std::sin(u),
                          static_cast<double>(i) / TORUS_RING, static_cast<double>(j) / TORUS_TUBE,
                          std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
            text += line;
        }
    }
    auto corner = [](int i, int j) { return (i % TORUS_RING) * TORUS_TUBE + (j % TORUS_TUBE) + 1; };
    for (int i = 0; i < TORUS_RING; ++i) {
        if (i % (TORUS_RING / TORUS_GROUPS) == 0) {
            int group = i / (TORUS_RING / TORUS_GROUPS);
            text +=
                "g part" + std::to_string(group) + "\nusemtl skin" + std::to_string(group) + "\n";
        }
        for (int j = 0; j < TORUS_TUBE; ++j) {
            bool lower = (i + j) % 2 == 0;
            int a = corner(i, j);
            int b = lower ? corner(i + 1, j) : corner(i + 1, j + 1);
            int c = lower ? corner(i + 1, j + 1) : corner(i, j + 1);
            std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c,
                          c, c);
            text += line;
        }
    }
    return text;
}

void ImportWithOurs(benchmark::State& state, const std::string& path) {
    CMesh model;
    model.Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS);
    CCliPrompter prompter(CliAnswers{}, std::cerr);
    MeshIoFailure failure;
    for (auto _ : state) {
        if (!ImportMesh(model, path, prompter, failure)) {
            state.SkipWithError(("the import failed: " + failure.reason).c_str());
            break;
        }
        benchmark::DoNotOptimize(model.TriangleCount());
    }
    state.counters["triangles"] = model.TriangleCount();
}

// The material library is left out (no reader is given), as our import ignores it too.
void ParseWithTinyObj(benchmark::State& state, const std::string& path) {
    std::size_t triangles = 0;
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn;
        std::string err;
        std::ifstream stream(path, std::ios::binary);
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, nullptr, true)) {
            state.SkipWithError(("tinyobjloader failed: " + err).c_str());
            break;
        }
        triangles = 0;
        for (const tinyobj::shape_t& shape : shapes) {
            triangles += shape.mesh.num_face_vertices.size();
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

// Passes every result on to the console and keeps the median of each benchmark.
class CMedianReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, as the library's own console output is.
    CMedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred) {
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
                m_unit = benchmark::GetTimeUnitString(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const std::string& file) const {
        auto ours = m_medians.find(std::string(OURS) + "/" + file);
        auto theirs = m_medians.find(std::string(THEIRS) + "/" + file);
        if (ours == m_medians.end() || theirs == m_medians.end()) {
            return;
        }
        std::printf("%s: median %s %.3f %s, %s %.3f %s, ratio %.2f\n", file.c_str(), OURS,
                    ours->second, m_unit.c_str(), THEIRS, theirs->second, m_unit.c_str(),
                    ours->second / theirs->second);
    }

private:
    std::map<std::string, double> m_medians;
    std::string m_unit;
};

void Register(const std::string& name, const std::string& path) {
    using Reader = void (*)(benchmark::State&, const std::string&);
    const std::pair<const char*, Reader> readers[] = {{OURS, ImportWithOurs},
                                                      {THEIRS, ParseWithTinyObj}};
    for (const auto& [who, reader] : readers) {
        benchmark::RegisterBenchmark((std::string(who) + "/" + name).c_str(), reader, path)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(REPETITIONS)
            ->ReportAggregatesOnly(true);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorvane-bench-obj-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::path torus = folder / "torus.obj";
    std::ofstream(torus, std::ios::binary) << TorusText();

    std::vector<std::string> files = {"torus.obj"};
    Register(files.back(), torus.string());
    for (const char* name : {"plane.obj", "regr01.obj"}) {
        std::filesystem::path real = std::filesystem::path(QUORVANE_TESTDATA) / "obj" / name;
        if (std::filesystem::is_regular_file(real)) {
            files.emplace_back(name);
            Register(name, real.string());
        }
    }

    benchmark::Initialize(&argc, argv);
    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string& file : files) {
        reporter.PrintRatio(file);
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
