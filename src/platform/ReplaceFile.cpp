/*
 * Gives the callback the target's path with ".part" added, then renames that file over the target;
 * if either step fails the partial file is removed and the old target stays.
 */
#include "platform/ReplaceFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

bool WriteReplacing(
    const std::string& target,
    const std::function<bool(const std::string& partial, std::string& reason)>& write,
    std::string& reason) {
    const std::string partial = target + ".part";
    if (!write(partial, reason)) {
        std::remove(partial.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::remove(partial.c_str());
        reason = "the file could not be replaced: " + error.message();
        return false;
    }
    return true;
}
