/*
 * Turns the text of a number edit into a value, or into the message to show when the text is
 * refused. Both parsers strip blanks and at most one sign, then pass the rest to a shared digit
 * loop together with the largest magnitude they allow. CheckUnsigned adds the dialog's range to
 * that and picks the message. Refusal travels as an empty optional, so zero remains an ordinary
 * value.
 */
#include "CDialogNumber.h"

#include <cstdint>
#include <limits>
#include <string_view>

// Only spaces and tabs are stripped; a line break stays in the text and makes the digit loop
// refuse it.
static std::string_view TrimBlanks(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Digits only, accumulated with a bound so a long text cannot overflow.
static std::optional<std::uint64_t> ParseDigits(std::string_view digits, std::uint64_t bound) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // The bound is tested after every digit, so value is at most bound before this
        // multiplication and the product stays far inside 64 bits.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > bound) {
            return std::nullopt;
        }
    }
    return value;
}

std::optional<int> CDialogNumber::ParseInteger(const std::string& text) {
    std::string_view body = TrimBlanks(text);
    bool negative = !body.empty() && body.front() == '-';
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        // Only one sign goes, so "+-5" and "- 5" both fail in the digit loop.
        body.remove_prefix(1);
    }
    // Negative numbers reach one further: with a 32-bit int, "-2147483648" is accepted while
    // "2147483648" is refused.
    std::uint64_t bound =
        static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    std::optional<std::uint64_t> magnitude = ParseDigits(body, bound);
    if (!magnitude) {
        return std::nullopt;
    }
    // Negated in 64 bits, because the magnitude of the smallest int does not fit an int.
    std::int64_t value =
        negative ? -static_cast<std::int64_t>(*magnitude) : static_cast<std::int64_t>(*magnitude);
    return static_cast<int>(value);
}

std::optional<unsigned> CDialogNumber::ParseUnsigned(const std::string& text) {
    std::string_view body = TrimBlanks(text);
    if (!body.empty() && body.front() == '+') {
        body.remove_prefix(1);
    }
    std::optional<std::uint64_t> value =
        ParseDigits(body, std::numeric_limits<std::uint32_t>::max());
    if (!value) {
        return std::nullopt;
    }
    return static_cast<unsigned>(*value);
}

std::string CDialogNumber::RangeMessage(unsigned low, unsigned high) {
    return "Please enter an integer between " + std::to_string(low) + " and " +
           std::to_string(high) + ".";
}

std::string CDialogNumber::LengthMessage(std::size_t count) {
    return "Please enter no more than " + std::to_string(count) + " characters.";
}

std::string CDialogNumber::CheckUnsigned(const std::string& text, unsigned low, unsigned high,
                                         unsigned& value) {
    std::optional<unsigned> parsed = ParseUnsigned(text);
    if (!parsed) {
        return UNSIGNED_MESSAGE;
    }
    if (*parsed < low || *parsed > high) {
        return RangeMessage(low, high);
    }
    value = *parsed;
    return {};
}
