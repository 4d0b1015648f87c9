/*
 * Gives a running test an emptied folder of its own, reads and writes whole files as raw bytes,
 * finds the sample files and picks the lengths for truncation sweeps. The test folders lie below
 * one randomly named run folder, held by a static object whose destructor deletes the tree.
 * SampleFiles builds on SampleFolder and passes its nullopt on.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {

// Named at random rather than after the process, which standard C++ cannot name.
class CRunFolder {
public:
    CRunFolder() {
        std::random_device random;
        m_path = fs::path(testing::TempDir()) /
                 ("quorvane-tests-" + std::to_string(random()) + std::to_string(random()));
    }
    ~CRunFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    CRunFolder(const CRunFolder&) = delete;
    CRunFolder& operator=(const CRunFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

} // namespace

fs::path TestFolder() {
    static const CRunFolder run;
    // Null outside a running test, so call this only from a test or its fixture.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests carry a '/' in their names.
    std::replace(name.begin(), name.end(), '/', '_');
    fs::path folder = run.Path() / name;
    // A second call in the same test also lands here and deletes what the test has written so far.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path.string();
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<fs::path> SampleFolder(const std::string& kind) {
    fs::path folder = fs::path(QUORVANE_TESTDATA) / kind;
    if (fs::is_directory(folder)) {
        return folder;
    }
    // Only the variable's presence counts, not its value.
    if (std::getenv("CI") != nullptr) {
        ADD_FAILURE() << "CI is set and there are no sample files at " << folder;
    }
    return std::nullopt;
}

std::optional<std::vector<fs::path>> SampleFiles() {
    const std::optional<fs::path> root = SampleFolder();
    if (!root) {
        return std::nullopt;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(*root)) {
        if (entry.is_regular_file() && entry.path().extension() != ".md") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration order is unspecified.
    std::sort(files.begin(), files.end());
    return files;
}

std::set<std::size_t> TruncationCuts(std::size_t size, bool everyPrefix) {
    constexpr std::size_t CUTS = 40;
    std::set<std::size_t> cuts;
    const std::size_t steps = everyPrefix ? size : CUTS;
    for (std::size_t k = 0; k < steps; ++k) {
        // Size 100 gives 0, 2, 5, 7 up to 97, and 99 is added below. Below 40 bytes cuts repeat
        // and the set merges them. With everyPrefix this is k itself, and size 0 never reaches the
        // division.
        cuts.insert(size * k / steps);
    }
    if (size > 0) {
        cuts.insert(size - 1);
    }
    return cuts;
}
