#pragma once
// The family tables of file formats (models, animations): each row has an extension, with its
// dot, and the name its file-dialog filter shows. The same table picks the reader and builds the
// filter, so the two never disagree.

#include "platform/AsciiCase.h"

#include <array>
#include <string>
#include <string_view>

// Index of the row whose extension ends the path (from its last "."), ignoring case; -1 when
// the path has no "." or no row matches.
template <class Format, std::size_t N>
int ClassifyExtension(std::string_view path, const std::array<Format, N>& table) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return -1;
    }
    std::string_view extension = path.substr(dot);
    for (std::size_t i = 0; i < N; ++i) {
        if (EqualIgnoringCase(extension, table[i].extension)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// "Name|*.ext|" for every row in order, then "All Files (*.*)|*.*||".
template <class Format, std::size_t N>
std::string BuildFilter(const std::array<Format, N>& table) {
    std::string filter;
    for (const Format& format : table) {
        filter += std::string(format.filterName) + "|*" + format.extension + "|";
    }
    return filter + "All Files (*.*)|*.*||";
}
