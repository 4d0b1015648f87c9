#pragma once
// The program's file-dialog filter texts, "Name|*.ext;*.ext2|...|All Files (*.*)|*.*||", and the
// filters of the toolkit's file dialog, "Name (*.ext *.ext2)", kept in the same order.

#include <string>
#include <vector>

struct FileFilterEntry {
    std::string name;                  // the text shown, e.g. "Model Files (*.obj)"
    std::vector<std::string> patterns; // e.g. "*.obj"
};

class CFileFilter {
public:
    // The name and pattern pairs up to the empty name that ends the text (or its end). A pair
    // without patterns (a name at the very end, or an empty pattern text) is dropped: it
    // could match nothing.
    static std::vector<FileFilterEntry> Parse(const std::string& filter);

    // One toolkit filter per pair: the name without a parenthesised pattern list at its end,
    // then the patterns in parentheses separated by spaces. "*.*" becomes "*", because on this
    // platform files need no extension and the entry is meant to show every file.
    static std::vector<std::string> ToToolkitFilters(const std::string& filter);
};
