/*
 * Turns paths into display and comparison forms, falling back to simpler text instead of reporting
 * an error.
 */
#include "platform/PathNames.h"

#include <filesystem>
#include <system_error>

std::string FullPath(const std::string& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

std::string CanonicalPath(const std::string& path) {
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist yet.
    std::filesystem::path canonical =
        std::filesystem::weakly_canonical(std::filesystem::path(FullPath(path)), error);
    return error ? FullPath(path) : canonical.lexically_normal().string();
}

std::string FileName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    // "/models/" has an empty filename, so it comes back whole.
    return name.empty() ? path : name;
}
