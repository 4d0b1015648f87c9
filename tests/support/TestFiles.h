#pragma once
// Files the tests write for themselves and the third-party sample files they read.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The current test's own folder, created empty. Every folder of one test run lies below a folder
// of that run alone, so two builds running the same tests at once never share files; the run's
// folder is removed when the test program ends.
std::filesystem::path TestFolder();

// Writes `bytes` as the whole file at `path` and returns the path as text.
std::string WriteFile(const std::filesystem::path& path, const std::string& bytes);

// The whole file at `path`, "" when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// The folder of third-party sample files (QUORVANE_TESTDATA), or its subfolder `kind` ("obj",
// "x"), when it exists; std::nullopt when it is absent, so that a test can skip. With the
// environment variable CI set an absent folder also fails the calling test: a CI run must not
// pass by skipping every test of real files.
std::optional<std::filesystem::path> SampleFolder(const std::string& kind = "");

// Every file below the sample folder except its notes (".md"), in path order; std::nullopt as
// SampleFolder gives it.
std::optional<std::vector<std::filesystem::path>> SampleFiles();

// Where a truncation sweep cuts a file of size bytes: 40 evenly spaced prefixes (every prefix
// with everyPrefix) and the file less its last byte.
std::set<std::size_t> TruncationCuts(std::size_t size, bool everyPrefix = false);
