#pragma once
// One line of a Wavefront OBJ file: its statement and its operands, with the conversions of the
// operands. A "#" starts a comment wherever it stands; the rest of the line is ignored. Tokens
// are separated by blanks and tabs. Lines of any length are taken whole: the line is a view of
// the text it was cut from, which must outlive it, and operands are walked rather than stored,
// so a long line costs no memory of its own. Numbers are read the same way whatever the user's
// locale, and a token whose text goes on after its number ("1.5abc") keeps the number.

#include <optional>
#include <string_view>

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
    void Assign(std::string_view text);

    // A line without tokens before its comment changes nothing.
    bool IsSkipped() const { return m_statement.empty(); }
    // The first token ("v", "f", ...); empty for a skipped line.
    std::string_view Statement() const { return m_statement; }
    // The element kind a "v", "vt" or "vn" statement adds; -1 for any other line.
    int ElementKind() const;
    // The text after the statement, up to the comment or the end of the line; walk it with
    // TakeObjToken.
    std::string_view Operands() const { return m_operands; }
    // Tokens after the statement, counted or picked by walking the operands.
    int OperandCount() const;
    std::string_view Operand(int index) const;

    // The first count operands as finite numbers; false when there are fewer operands or one of
    // them does not begin with a number.
    bool ReadNumbers(int count, float* out) const;

private:
    std::string_view m_statement;
    std::string_view m_operands;
};

// Takes the first token off text (with the blanks and tabs before it); empty when none is left.
std::string_view TakeObjToken(std::string_view& text);

// The fields of a corner token; false when its vertex field is empty or a field holds no number.
bool ParseObjCorner(std::string_view token, ObjCornerNumbers& corner);

// The 0-based index an OBJ number names among count items read so far: k >= 1 is item k - 1,
// k < 0 is item count + k (-1 the last one read). -1 when the number names no item read.
int ResolveObjIndex(long number, int count);

// Parses the number at the start of text; trailing characters are ignored. None when text does
// not begin with a number or the number is not finite.
std::optional<float> ParseObjFloat(std::string_view text);
std::optional<long> ParseObjInteger(std::string_view text);
