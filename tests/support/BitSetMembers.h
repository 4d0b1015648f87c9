#pragma once
// A bit set's members as a list, and the lists the selection tests expect, for plain comparisons.

#include "mesh/CBitSet.h"

#include <vector>

inline std::vector<int> Members(const CBitSet& set) {
    std::vector<int> members;
    for (int i = set.FindSet(0, 1); i >= 0; i = set.FindSet(i + 1, 1)) {
        members.push_back(i);
    }
    return members;
}

// first .. last, then the extra members.
inline std::vector<int> RangeAnd(int first, int last, std::vector<int> extra) {
    std::vector<int> members;
    for (int i = first; i <= last; ++i) {
        members.push_back(i);
    }
    members.insert(members.end(), extra.begin(), extra.end());
    return members;
}
