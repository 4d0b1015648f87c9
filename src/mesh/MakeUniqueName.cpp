#include "mesh/MakeUniqueName.h"

#include <algorithm>
#include <cstring>

namespace {

char RandomLetter(const NameRandom& random) {
    // Folding the high half onto the low bits keeps the letters usable with generators whose
    // low bits are poor; draws that fall outside 'A'..'Z' are thrown away.
    for (;;) {
        unsigned r = static_cast<unsigned>(random());
        char c = static_cast<char>(((r | (r >> 16)) & 0x1f) | 0x40);
        if (c >= 'A' && c <= 'Z') {
            return c;
        }
    }
}

// Drops everything but the first character and the vowels; when that removes nothing, three
// characters in the middle become one "X". Either way the text gets shorter.
std::string Shorten(const std::string& wanted) {
    std::string kept = wanted.substr(0, 1);
    for (size_t i = 1; i < wanted.size(); ++i) {
        if (std::strchr("aeiouyAEIOUY", wanted[i]) != nullptr) {
            kept += wanted[i];
        }
    }
    if (kept.size() < wanted.size()) {
        return kept;
    }
    if (wanted.size() < 3) {
        return "X";
    }
    size_t k = (wanted.size() - 3) / 2;
    return wanted.substr(0, k) + "X" + wanted.substr(k + 3);
}

} // namespace

std::string CutName(const std::string& name) {
    return name.substr(0, NAME_MAX_LENGTH);
}

bool MakeUniqueName(std::string& buffer, const std::string& wanted, int maxLength,
                    const NameRandom& random) {
    if (maxLength < 3) {
        return false;
    }
    size_t max = static_cast<size_t>(std::min(maxLength, NAME_MAX_LENGTH));
    std::string text = wanted.empty() ? std::string("X") : wanted;
    while (max - std::min(max, text.size()) < 2) {
        text = Shorten(text);
    }
    text += RandomLetter(random);
    text += RandomLetter(random);
    buffer = text;
    return true;
}

std::optional<std::string> FreeName(const std::string& wanted,
                                    const std::function<bool(const std::string&)>& isTaken,
                                    const NameRandom& random) {
    const std::string cut = CutName(wanted);
    std::string buffer = cut;
    for (int attempt = 0; isTaken(buffer); ++attempt) {
        if (attempt == 10000) {
            return std::nullopt;
        }
        MakeUniqueName(buffer, cut, NAME_MAX_LENGTH, random);
    }
    return buffer;
}
