/*
 * Reads a filter text separated by '|' into name and pattern pairs and renders those pairs as
 * toolkit filters. Parse cuts the text into fields, takes them two at a time and splits the second
 * of each pair at ';'. ToToolkitFilters builds on Parse, so the pairs dropped there are missing
 * from its result too.
 */
#include "CFileFilter.h"

static std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Keeps empty parts, since Parse pairs fields by position: "a||b" gives three parts and an empty
// text gives one.
static std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        // Without a further separator end is npos, so the count exceeds what is left and substr
        // takes the whole rest.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

static std::vector<std::string> SplitPatterns(const std::string& text) {
    std::vector<std::string> patterns;
    for (const std::string& part : Split(text, ';')) {
        std::string pattern = Trim(part);
        if (!pattern.empty()) {
            patterns.push_back(pattern);
        }
    }
    return patterns;
}

std::vector<FileFilterEntry> CFileFilter::Parse(const std::string& filter) {
    std::vector<FileFilterEntry> entries;
    std::vector<std::string> fields = Split(filter, '|');
    // For "A|*.a||" the fields are "A", "*.a", "" and "", so the loop stops at the empty name at
    // index 2.
    for (std::size_t i = 0; i + 1 < fields.size() && !fields[i].empty(); i += 2) {
        std::vector<std::string> patterns = SplitPatterns(fields[i + 1]);
        if (!patterns.empty()) {
            entries.push_back({fields[i], patterns});
        }
    }
    return entries;
}

// The toolkit reads the patterns from the last parenthesised part of a filter, so a pattern
// list already written into the name must go before ours is added.
static std::string NameWithoutPatterns(const std::string& name) {
    std::string trimmed = Trim(name);
    if (!trimmed.empty() && trimmed.back() == ')') {
        std::size_t open = trimmed.rfind('(');
        if (open != std::string::npos) {
            std::string shorter = Trim(trimmed.substr(0, open));
            // A name that is nothing but "(x)" would become empty, so it is kept whole.
            if (!shorter.empty()) {
                return shorter;
            }
        }
    }
    return trimmed;
}

std::vector<std::string> CFileFilter::ToToolkitFilters(const std::string& filter) {
    std::vector<std::string> filters;
    for (const FileFilterEntry& entry : Parse(filter)) {
        std::string patterns;
        for (const std::string& pattern : entry.patterns) {
            if (!patterns.empty()) {
                patterns += ' ';
            }
            patterns += pattern == "*.*" ? "*" : pattern;
        }
        filters.push_back(NameWithoutPatterns(entry.name) + " (" + patterns + ")");
    }
    return filters;
}
