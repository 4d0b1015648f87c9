#pragma once
// The number edits of the dialogs: what they accept and the standard messages that answer
// anything else. Accepted: optional blanks, digits (a sign for signed numbers), optional blanks.

#include <optional>
#include <string>

class CDialogNumber {
public:
    static constexpr const char* INTEGER_MESSAGE = "Please enter an integer.";
    static constexpr const char* UNSIGNED_MESSAGE = "Please enter a positive integer.";

    // A decimal int; none for empty text, other characters or a value outside int.
    static std::optional<int> ParseInteger(const std::string& text);
    // A decimal unsigned number of 32 bits; a minus sign is refused.
    static std::optional<unsigned> ParseUnsigned(const std::string& text);
    // "Please enter an integer between <low> and <high>."
    static std::string RangeMessage(unsigned low, unsigned high);
    // "Please enter no more than <count> characters."
    static std::string LengthMessage(std::size_t count);

    // Checks an unsigned field with its range; returns the message to show, empty when the
    // text was accepted and stored in value (value is untouched otherwise).
    static std::string CheckUnsigned(const std::string& text, unsigned low, unsigned high,
                                     unsigned& value);
};
