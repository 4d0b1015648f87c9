/*
 * Formats the two property fields and checks them together when the dialog closes. Check works on
 * local results and copies them out at the end, so a refusal leaves the caller's values alone.
 */
#include "CPropertyFields.h"

#include "CDialogNumber.h"

#include <cstdio>
#include <cstdlib>

std::string CPropertyFields::FormatNumber(int number) {
    return std::to_string(number);
}

std::string CPropertyFields::FormatAttributes(std::uint32_t attributes) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(attributes));
    return text;
}

std::optional<std::uint32_t> CPropertyFields::ParseAttributes(const std::string& text) {
    // Fourteen hexadecimal digits need 56 bits, so the 64-bit conversion below cannot overflow.
    std::string read = text.substr(0, ATTRIBUTE_READ_CHARS);
    if (read.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    // A text of "-1" converts to all 64 bits set, and its low half is ffffffff.
    unsigned long long value = std::strtoull(read.c_str(), &end, 16);
    if (end == read.c_str() || *end != '\0') {
        return std::nullopt;
    }
    // The word keeps the low 32 bits, as the 32-bit conversion this field was made for wraps
    // a negated value; longer texts never get this far because of the length rule.
    return static_cast<std::uint32_t>(value);
}

PropertyCheck CPropertyFields::Check(const std::string& numberText,
                                     const std::string& attributeText, int& number,
                                     std::uint32_t& attributes) {
    std::optional<std::uint32_t> word = ParseAttributes(attributeText);
    if (!word) {
        return {ATTRIBUTE_MESSAGE, PROPERTY_ATTRIBUTE_CONTROL};
    }
    std::optional<int> value = CDialogNumber::ParseInteger(numberText);
    if (!value) {
        return {CDialogNumber::INTEGER_MESSAGE, PROPERTY_NUMBER_CONTROL};
    }
    // Measures the full text, not the part that was read: "123456789" is valid hexadecimal but is
    // refused here.
    if (attributeText.size() > ATTRIBUTE_MAX_CHARS) {
        return {CDialogNumber::LengthMessage(ATTRIBUTE_MAX_CHARS), PROPERTY_ATTRIBUTE_CONTROL};
    }
    number = *value;
    attributes = *word;
    return {};
}
