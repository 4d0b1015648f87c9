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

inline constexpr const char* SUPPORTED_FILTER_NAME = "All supported files";

// The filter a file dialog opens on: "All supported files|*.a;*.b|" with the extension of every
// row that supported(row) accepts, in table order, then BuildFilter's text. With no such row the
// entry could match nothing and is left out.
template <class Format, std::size_t N, class Supported>
std::string BuildSupportedFirstFilter(const std::array<Format, N>& table, Supported supported) {
    std::string patterns;
    for (const Format& format : table) {
        if (supported(format)) {
            patterns += (patterns.empty() ? "*" : ";*") + std::string(format.extension);
        }
    }
    std::string first = patterns.empty()
                            ? std::string()
                            : std::string(SUPPORTED_FILTER_NAME) + "|" + patterns + "|";
    return first + BuildFilter(table);
}
