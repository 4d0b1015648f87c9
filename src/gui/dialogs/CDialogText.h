#pragma once
// Conversions between the program's byte strings and the toolkit's text. Names read from files
// need not be UTF-8: those are shown as single-byte Latin-1 text, as the program's own platform
// showed them, instead of as replacement characters.

#include <QString>

#include <string>

class CDialogText {
public:
    static QString ToQt(const std::string& text);
    // What the user typed, as UTF-8.
    static std::string FromQt(const QString& text);
    // original when the shown text still reads as it did, so names that came in as other bytes
    // than UTF-8 come back unchanged; otherwise the shown text as UTF-8.
    static std::string Keep(const std::string& original, const QString& shown);
};
