#pragma once
// The readers take a path, as the program gives them one: a fuzz input is written to a file of
// this process alone, under the extension that picks the reader, before each run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class CFuzzFile {
public:
    explicit CFuzzFile(const std::string& extension) {
        const char* tmp = std::getenv("TMPDIR");
        std::filesystem::path folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        m_path = (folder / ("quorvane-fuzz-" + std::to_string(getpid()) + extension)).string();
    }
    ~CFuzzFile() { std::remove(m_path.c_str()); }
    CFuzzFile(const CFuzzFile&) = delete;
    CFuzzFile& operator=(const CFuzzFile&) = delete;

    // Replaces the file's content with the input; the path to read.
    const std::string& Write(const std::uint8_t* data, std::size_t size) const {
        std::FILE* file = std::fopen(m_path.c_str(), "wb");
        if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size)) {
            std::perror(m_path.c_str());
            std::abort();
        }
        std::fclose(file);
        return m_path;
    }

private:
    std::string m_path;
};
