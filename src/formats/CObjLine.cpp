/*
 * Cuts a line into its statement and operands, and turns tokens into numbers and element indices.
 * All splitting goes through TakeObjToken: Assign uses it to take the statement, and the operand
 * methods run it over a copy of m_operands, so each of them starts again at the first operand.
 * ParseObjCorner yields the numbers as written, and ResolveObjIndex turns such a number into a
 * 0-based index.
 */
#include "formats/CObjLine.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t';
}

// from_chars takes no leading plus sign, which the C conversions of other tools accept.
std::string_view WithoutPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and be read as -5; the empty result makes
        // the parse fail.
        if (!text.empty() && text.front() == '-') {
            return {};
        }
    }
    return text;
}

// An empty field is absent; any other field must hold a number.
bool ReadField(std::string_view text, std::optional<long>& value) {
    value.reset();
    if (text.empty()) {
        return true;
    }
    value = ParseObjInteger(text);
    return value.has_value();
}

} // namespace

void CObjLine::Assign(std::string_view text) {
    // With no "#" find returns npos, and substr then keeps the whole line.
    text = text.substr(0, text.find('#'));
    m_statement = TakeObjToken(text);
    m_operands = text;
}

int CObjLine::ElementKind() const {
    if (m_statement == "v") {
        return OBJ_VERTEX;
    }
    if (m_statement == "vt") {
        return OBJ_TEX_VERTEX;
    }
    return m_statement == "vn" ? OBJ_NORMAL : -1;
}

int CObjLine::OperandCount() const {
    std::string_view rest = m_operands;
    int count = 0;
    while (!TakeObjToken(rest).empty()) {
        ++count;
    }
    return count;
}

std::string_view CObjLine::Operand(int index) const {
    std::string_view rest = m_operands;
    std::string_view token = TakeObjToken(rest);
    // An index past the end stops at the first empty token, which is then the result.
    for (int i = 0; i < index && !token.empty(); ++i) {
        token = TakeObjToken(rest);
    }
    return index < 0 ? std::string_view{} : token;
}

bool CObjLine::ReadNumbers(int count, float* out) const {
    std::string_view rest = m_operands;
    for (int i = 0; i < count; ++i) {
        // Running out of operands gives an empty token, which fails to parse, so no separate count
        // is needed. Values before the failing one are already in out.
        std::optional<float> value = ParseObjFloat(TakeObjToken(rest));
        if (!value) {
            return false;
        }
        out[i] = *value;
    }
    return true;
}

std::string_view TakeObjToken(std::string_view& text) {
    std::size_t start = 0;
    while (start < text.size() && IsSeparator(text[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) {
        ++end;
    }
    std::string_view token = text.substr(start, end - start);
    // The separator after the token stays in text for the next call to skip: " v 1" gives "v" and
    // leaves " 1".
    text.remove_prefix(end);
    return token;
}

// The vertex field runs to the first "/", the texture field from there to the next one, and the
// normal field takes the rest of the token.
bool ParseObjCorner(std::string_view token, ObjCornerNumbers& corner) {
    std::size_t slash = token.find('/');
    std::string_view vertex = token.substr(0, slash);
    std::string_view texture;
    std::string_view normal;
    if (slash != std::string_view::npos) {
        std::string_view rest = token.substr(slash + 1);
        // For "7//3" rest is "/3", so the texture field is empty and the normal field is "3".
        slash = rest.find('/');
        texture = rest.substr(0, slash);
        normal = slash != std::string_view::npos ? rest.substr(slash + 1) : std::string_view{};
    }
    // ReadField accepts an empty field, so the vertex needs its own check for a value.
    return ReadField(vertex, corner.vertex) && corner.vertex.has_value() &&
           ReadField(texture, corner.texture) && ReadField(normal, corner.normal);
}

int ResolveObjIndex(long number, int count) {
    // With a count of 5, both 5 and -1 give index 4, while 6 gives 5 and -6 gives -1, which are
    // refused below.
    long index = number >= 1 ? number - 1 : count + number;
    if (number == 0 || index < 0 || index >= count) {
        return -1;
    }
    return static_cast<int>(index);
}

std::optional<float> ParseObjFloat(std::string_view text) {
    // Read as double so that a value too small for a float becomes 0 rather than an error.
    text = WithoutPlus(text);
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The comparison is negated so that NaN, which compares false with everything, is refused
    // along with infinity.
    if (error != std::errc{} || !(std::fabs(value) <= std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::optional<long> ParseObjInteger(std::string_view text) {
    text = WithoutPlus(text);
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for a long is an error here too, not a clipped value.
    if (error != std::errc{}) {
        return std::nullopt;
    }
    return value;
}
