#pragma once
// One line of a Wavefront OBJ file cut into its tokens, with the conversions of its operands.
// Tokens are separated by blanks and tabs. Numbers are read the same way whatever the user's
// locale, and a token whose text goes on after its number ("1.5abc") keeps the number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Longest statement line read, in characters; longer ones are refused rather than misread.
constexpr std::size_t OBJ_MAX_LINE = 255;

// The elements the "v", "vt" and "vn" statements add, as indices of per-kind tables.
enum ObjElementKind { OBJ_VERTEX = 0, OBJ_TEX_VERTEX = 1, OBJ_NORMAL = 2, OBJ_ELEMENT_KINDS = 3 };

// The numbers written in one corner token "v", "v/t", "v//n" or "v/t/n"; an empty or missing
// field is absent.
struct ObjCornerNumbers {
    std::optional<long> vertex;
    std::optional<long> texture;
    std::optional<long> normal;
};

class CObjLine {
public:
    void Assign(const std::string& text);

    // A line without tokens or whose first token begins with "#" changes nothing.
    bool IsSkipped() const;
    // A statement line longer than OBJ_MAX_LINE.
    bool IsTooLong() const;
    // The first token ("v", "f", ...); empty for a line without tokens.
    std::string_view Statement() const;
    // The element kind a "v", "vt" or "vn" statement adds; -1 for any other line.
    int ElementKind() const;
    // Tokens after the statement.
    int OperandCount() const;
    std::string_view Operand(int index) const;

    // The first count operands as finite numbers; false when there are fewer operands or one of
    // them does not begin with a number.
    bool ReadNumbers(int count, float* out) const;
    // Corner operand index; false when its vertex field is empty or a field holds no number.
    bool ReadCorner(int index, ObjCornerNumbers& corner) const;

private:
    std::string m_text;
    std::vector<std::string_view> m_tokens;
};

// The 0-based index an OBJ number names among count items read so far: k >= 1 is item k - 1,
// k < 0 is item count + k (-1 the last one read). -1 when the number names no item read.
int ResolveObjIndex(long number, int count);

// Parses the number at the start of text; trailing characters are ignored. None when text does
// not begin with a number or the number is not finite.
std::optional<float> ParseObjFloat(std::string_view text);
std::optional<long> ParseObjInteger(std::string_view text);
