#include "CFrameTree.h"

#include "platform/AsciiCase.h"
#include "platform/CDataFile.h"

#include <algorithm>

int CFrameTree::GroupIndex(int data) {
    return data <= -2 ? -data - 2 : -1;
}

CFrameTree::CFrameTree(const std::vector<std::string>& names, bool sortGroups) {
    std::string previousBase;
    for (std::size_t position = 0; position < names.size(); ++position) {
        const std::string& name = names[position];
        std::string base;
        int number = 0;
        CDataFile::SplitFrameName(name, base, number);
        if (base != previousBase) {
            int group = static_cast<int>(m_groups.size());
            m_groups.push_back({base, -(group + 2), {}});
            previousBase = base;
        }
        // A frame's data is its position in the list, because the caller imports the object at
        // that position; names without a number get no item but still take up their position.
        if (name != base) {
            m_groups.back().frames.push_back({name, static_cast<int>(position)});
        }
    }
    if (sortGroups) {
        std::stable_sort(m_groups.begin(), m_groups.end(),
                         [](const FrameTreeGroup& a, const FrameTreeGroup& b) {
                             return LessIgnoringCase(a.text, b.text);
                         });
    }
}

std::string CFrameTree::ItemText(int data) const {
    if (data == ROOT_DATA) {
        return ROOT_TEXT;
    }
    for (const FrameTreeGroup& group : m_groups) {
        if (group.data == data) {
            return group.text;
        }
        for (const FrameTreeFrame& frame : group.frames) {
            if (frame.data == data) {
                return frame.text;
            }
        }
    }
    return {};
}
