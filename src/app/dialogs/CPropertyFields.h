#pragma once
// The two fields of the joint and face-group property dialogs: a decimal integer (joint group or
// damage joint, control 1019) and a 32-bit attribute word written in hexadecimal (control 1018).

#include <cstdint>
#include <optional>
#include <string>

inline constexpr int PROPERTY_NUMBER_CONTROL = 1019;
inline constexpr int PROPERTY_ATTRIBUTE_CONTROL = 1018;

struct PropertyCheck {
    std::string message; // empty when both fields were accepted
    int control = 0;     // the field to correct when refused
    bool Accepted() const { return message.empty(); }
};

class CPropertyFields {
public:
    static constexpr const char* ATTRIBUTE_MESSAGE = "Attributes must be hexadecimal.";
    static constexpr std::size_t ATTRIBUTE_MAX_CHARS = 8; // the attribute edit's length limit
    static constexpr std::size_t ATTRIBUTE_READ_CHARS = 14;

    // "%d" and "%08x", as the fields show the values on opening.
    static std::string FormatNumber(int number);
    static std::string FormatAttributes(std::uint32_t attributes);

    // The first 14 characters read as base 16 the way strtoul does (leading blanks, a sign and
    // a "0x" prefix are taken); none unless at least one character was read and all were used.
    static std::optional<std::uint32_t> ParseAttributes(const std::string& text);

    // The dialog's OK: the hexadecimal rule first, then the integer, then the attribute
    // text's length. number and attributes are stored only when everything was accepted.
    static PropertyCheck Check(const std::string& numberText, const std::string& attributeText,
                               int& number, std::uint32_t& attributes);
};
