#pragma once
// Free names for joints, bones, vertex groups and triangle groups: a name kept by the user when
// nobody else bears it, otherwise the wanted name followed by two random capital letters.

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

// Longest name a joint, bone or group may carry.
constexpr int NAME_MAX_LENGTH = 31;

// Source of random numbers for the letters; the program uses the C library's generator, seeded at
// start-up. Tests pass a seeded generator of their own.
using NameRandom = std::function<int()>;

// The first NAME_MAX_LENGTH characters of name: longer names from files or dialogs are cut so.
std::string CutName(const std::string& name);

// One candidate: buffer := wanted (or "X" when empty) followed by two random letters 'A'..'Z',
// the wanted text first condensed until the result fits min(maxLength, 31) characters.
// Returns false and leaves buffer alone when maxLength < 3.
bool MakeUniqueName(std::string& buffer, const std::string& wanted, int maxLength,
                    const NameRandom& random = NameRandom(std::rand));

// The wanted name cut to 31 characters, kept as it is when isTaken refuses it nothing, otherwise
// candidates of MakeUniqueName until isTaken accepts one. None when no free candidate turns up
// within a generous number of draws (all 676 letter pairs of a name are never needed by 64 slots).
std::optional<std::string> FreeName(const std::string& wanted,
                                    const std::function<bool(const std::string&)>& isTaken,
                                    const NameRandom& random = NameRandom(std::rand));
