#include "kit/C3dXFaceCheck.h"

#include "platform/CByteReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t HEADER_SIZE = 16;
// A compressed file is inflated to at most this much; the reader's limits apply to larger ones.
constexpr std::size_t MAX_INFLATED = std::size_t(64) << 20;
// Each MSZIP block is inflated with the previous 32 KB of output as its dictionary.
constexpr std::size_t MSZIP_WINDOW = 32768;

struct Token {
    enum Kind { End, Word, Open, Close, Separator, Integer, Float, Other } kind = End;
    std::string_view text;    // a word
    std::int64_t integer = 0; // a binary integer
};

// The text encoding: words, braces, separators; comments run to the end of the line; strings
// and GUIDs are single tokens.
class TextLexer {
public:
    TextLexer(const char* text, std::size_t size) : m_text(text), m_size(size) {}

    Token Next() {
        SkipSpaceAndComments();
        if (m_at >= m_size) {
            return {};
        }
        char c = m_text[m_at];
        if (c == '{' || c == '}' || c == ';' || c == ',') {
            ++m_at;
            return {c == '{' ? Token::Open : c == '}' ? Token::Close : Token::Separator, {}, 0};
        }
        if (c == '"' || c == '<') {
            const char* end = static_cast<const char*>(
                std::memchr(m_text + m_at + 1, c == '"' ? '"' : '>', m_size - m_at - 1));
            m_at = end == nullptr ? m_size : std::size_t(end - m_text) + 1;
            return {Token::Other, {}, 0};
        }
        std::size_t start = m_at;
        while (m_at < m_size && !Delimiter(m_text[m_at])) {
            ++m_at;
        }
        if (m_at == start) {
            ++m_at;
            return {Token::Other, {}, 0};
        }
        return {Token::Word, std::string_view(m_text + start, m_at - start), 0};
    }

private:
    static bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool Delimiter(char c) { return Space(c) || std::strchr("{};,\"<>#/", c) != nullptr; }
    void SkipSpaceAndComments() {
        while (m_at < m_size) {
            bool comment = m_text[m_at] == '#' ||
                           (m_text[m_at] == '/' && m_at + 1 < m_size && m_text[m_at + 1] == '/');
            if (comment) {
                while (m_at < m_size && m_text[m_at] != '\n') {
                    ++m_at;
                }
            } else if (Space(m_text[m_at])) {
                ++m_at;
            } else {
                return;
            }
        }
    }

    const char* m_text;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The binary encoding: a 16-bit token code, then the token's data. Lists of numbers come out
// one number at a time.
class BinaryLexer {
public:
    BinaryLexer(const std::uint8_t* bytes, std::size_t size, std::size_t floatSize)
        : m_in(bytes, size), m_floatSize(floatSize) {}

    Token Next() {
        if (m_listLeft > 0) {
            --m_listLeft;
            return m_listIntegers ? Token{Token::Integer, {}, std::int64_t(Dword())}
                                  : Skip(m_floatSize, Token::Float);
        }
        std::uint16_t code = 0;
        if (!m_in.Get(code)) {
            return {};
        }
        switch (code) {
        case 1: { // name
            std::uint32_t length = 0;
            if (!m_in.Get(length) || length > m_in.Left()) {
                return {};
            }
            Token name{Token::Word, {reinterpret_cast<const char*>(m_in.Here()), length}, 0};
            m_in.Skip(length);
            return name;
        }
        case 2: { // string and its closing separator token
            std::uint32_t length = 0;
            if (!m_in.Get(length) || !m_in.Skip(length)) {
                return {};
            }
            return Skip(2, Token::Other);
        }
        case 3: { // integer
            std::uint32_t value = 0;
            return m_in.Get(value) ? Token{Token::Integer, {}, value} : Token{};
        }
        case 5: // GUID
            return Skip(16, Token::Other);
        case 6:
        case 7: { // integer or float list
            std::uint32_t count = 0;
            std::size_t width = code == 6 ? 4 : m_floatSize;
            if (!m_in.Get(count) || count > m_in.Left() / width) {
                return {};
            }
            m_listLeft = count;
            m_listIntegers = code == 6;
            return Next();
        }
        case 0x1f:
            return {Token::Word, "template", 0};
        case 0x0a:
            return {Token::Open, {}, 0};
        case 0x0b:
            return {Token::Close, {}, 0};
        case 0x13:
        case 0x14:
            return {Token::Separator, {}, 0};
        default:
            return {Token::Other, {}, 0};
        }
    }

private:
    // Only called for list elements, whose room the list's count was checked against.
    std::uint32_t Dword() {
        std::uint32_t value = 0;
        m_in.Get(value);
        return value;
    }
    Token Skip(std::size_t bytes, Token::Kind kind) {
        return m_in.Skip(bytes) ? Token{kind, {}, 0} : Token{};
    }

    CByteReader m_in;
    std::size_t m_floatSize;
    std::uint32_t m_listLeft = 0;
    bool m_listIntegers = false;
};

enum class Verdict { Inside, Outside, Unknown };

// Walks the tokens of either encoding; only Mesh objects are read, everything else is passed.
template <class Lexer>
class MeshWalker {
public:
    explicit MeshWalker(Lexer& lexer) : m_lexer(lexer) {}

    Verdict Walk(std::string& reason) {
        Token previous{Token::Open, {}, 0};
        int mesh = 0;
        for (Token token = m_lexer.Next(); token.kind != Token::End; token = m_lexer.Next()) {
            // A data object's header starts where a statement can: at the start, after a brace
            // or after a separator. Elsewhere "Mesh" is a name.
            bool header = previous.kind == Token::Open || previous.kind == Token::Close ||
                          previous.kind == Token::Separator;
            previous = token;
            if (!header || token.kind != Token::Word) {
                continue;
            }
            if (token.text == "template") {
                SkipBlock();
                previous = {Token::Close, {}, 0};
            } else if (token.text == "Mesh") {
                Verdict verdict = ReadMesh(mesh, reason, previous);
                if (verdict != Verdict::Inside) {
                    return verdict;
                }
            }
        }
        return Verdict::Inside;
    }

private:
    void SkipBlock() {
        int depth = 0;
        for (Token token = m_lexer.Next(); token.kind != Token::End; token = m_lexer.Next()) {
            depth += token.kind == Token::Open;
            if (token.kind == Token::Close && --depth <= 0) {
                return;
            }
        }
    }

    // The next number, past separators; false when the next token is not one.
    bool Number(bool integer, std::int64_t& value) {
        Token token = m_lexer.Next();
        while (token.kind == Token::Separator) {
            token = m_lexer.Next();
        }
        if (token.kind == Token::Integer) {
            value = token.integer;
            return true;
        }
        if (token.kind == Token::Float) {
            return !integer;
        }
        return token.kind == Token::Word && ParseWord(token.text, integer, value);
    }

    static bool ParseWord(std::string_view text, bool integer, std::int64_t& value) {
        std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (start == text.size()) {
            return false;
        }
        if (!integer) {
            char c = text[start];
            return (c >= '0' && c <= '9') || c == '.';
        }
        value = 0;
        for (std::size_t i = start; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            // Beyond 2^32 every corner is outside any vertex list; stop growing there.
            value = value > (std::int64_t(1) << 33) ? value : value * 10 + (text[i] - '0');
        }
        value = text[0] == '-' ? -value : value;
        return true;
    }

    // After "Mesh": an optional name, then the body; a reference or a misread passes.
    // mesh counts the Mesh objects read so far.
    Verdict ReadMesh(int& mesh, std::string& reason, Token& previous) {
        Token token = m_lexer.Next();
        if (token.kind == Token::Word) {
            token = m_lexer.Next();
        }
        previous = token;
        if (token.kind != Token::Open) {
            return Verdict::Inside;
        }
        ++mesh;
        std::int64_t vertices = 0, faces = 0, ignored = 0;
        if (!Number(true, vertices) || vertices < 0) {
            return Verdict::Unknown;
        }
        for (std::int64_t n = 0; n < 3 * vertices; ++n) {
            if (!Number(false, ignored)) {
                return Verdict::Unknown;
            }
        }
        if (!Number(true, faces) || faces < 0) {
            return Verdict::Unknown;
        }
        for (std::int64_t f = 0; f < faces; ++f) {
            std::int64_t corners = 0;
            if (!Number(true, corners) || corners < 0) {
                return Verdict::Unknown;
            }
            for (std::int64_t k = 0; k < corners; ++k) {
                std::int64_t corner = 0;
                if (!Number(true, corner)) {
                    return Verdict::Unknown;
                }
                if (corner < 0 || corner >= vertices) {
                    reason = "face " + std::to_string(f + 1) + " of mesh " + std::to_string(mesh) +
                             " names vertex " + std::to_string(corner) + ", but the mesh has " +
                             std::to_string(vertices) + " vertices";
                    return Verdict::Outside;
                }
            }
        }
        return Verdict::Inside;
    }

    Lexer& m_lexer;
};

template <class Lexer>
bool Outside(Lexer lexer, std::string& reason) {
    MeshWalker<Lexer> walker(lexer);
    std::string found;
    if (walker.Walk(found) != Verdict::Outside) {
        return false;
    }
    reason = found;
    return true;
}

// One MSZIP block: a raw deflate stream that must give exactly `plain` bytes.
bool InflateBlock(z_stream& z, const std::uint8_t* packed, std::size_t packedSize,
                  std::size_t plain, std::vector<std::uint8_t>& out) {
    std::size_t dictionary = std::min(out.size(), MSZIP_WINDOW);
    if (inflateReset(&z) != Z_OK ||
        (dictionary > 0 && inflateSetDictionary(&z, out.data() + out.size() - dictionary,
                                                uInt(dictionary)) != Z_OK)) {
        return false;
    }
    std::size_t start = out.size();
    out.resize(start + plain);
    z.next_in = const_cast<Bytef*>(packed);
    z.avail_in = uInt(packedSize);
    z.next_out = out.data() + start;
    z.avail_out = uInt(plain);
    int result = inflate(&z, Z_FINISH);
    return (result == Z_STREAM_END || result == Z_OK || result == Z_BUF_ERROR) && z.avail_out == 0;
}

// The body of a compressed file: the whole file's size, then blocks of their inflated size and
// their packed size (16 bits each), "CK" and the deflate data.
bool Inflate(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& out) {
    z_stream z{};
    if (size < 4 || inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        return false;
    }
    bool ok = true;
    for (std::size_t at = 4; ok && at < size;) {
        std::uint16_t plain = 0, packed = 0;
        ok = size - at >= 4;
        if (ok) {
            std::memcpy(&plain, bytes + at, 2);
            std::memcpy(&packed, bytes + at + 2, 2);
            at += 4;
            ok = packed >= 2 && packed <= size - at && bytes[at] == 'C' && bytes[at + 1] == 'K' &&
                 out.size() + plain <= MAX_INFLATED &&
                 InflateBlock(z, bytes + at + 2, packed - 2u, plain, out);
            at += packed;
        }
    }
    inflateEnd(&z);
    return ok;
}

bool CheckText(const std::uint8_t* body, std::size_t size, std::string& reason) {
    return Outside(TextLexer(reinterpret_cast<const char*>(body), size), reason);
}

} // namespace

bool FindCornerOutsideVertices(const std::uint8_t* bytes, std::size_t size, std::string& reason) {
    // "xof 0303txt 0032": magic, version, encoding, float size in bits.
    if (size < HEADER_SIZE || std::memcmp(bytes, "xof ", 4) != 0) {
        return false;
    }
    std::string_view encoding(reinterpret_cast<const char*>(bytes) + 8, 4);
    std::string_view floatBits(reinterpret_cast<const char*>(bytes) + 12, 4);
    const std::uint8_t* body = bytes + HEADER_SIZE;
    std::size_t bodySize = size - HEADER_SIZE;
    std::size_t floatSize = floatBits == "0032" ? 4 : floatBits == "0064" ? 8 : 0;
    if (encoding == "txt ") {
        return CheckText(body, bodySize, reason);
    }
    if (encoding == "bin " && floatSize != 0) {
        return Outside(BinaryLexer(body, bodySize, floatSize), reason);
    }
    std::vector<std::uint8_t> inflated;
    if ((encoding != "tzip" && (encoding != "bzip" || floatSize == 0)) ||
        !Inflate(body, bodySize, inflated)) {
        return false;
    }
    return encoding == "tzip"
               ? CheckText(inflated.data(), inflated.size(), reason)
               : Outside(BinaryLexer(inflated.data(), inflated.size(), floatSize), reason);
}
