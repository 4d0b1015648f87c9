/*
 * Builds the whole list in memory and hands it to the file in one piece, then flushes, so Write's
 * result covers both steps. The writer holds references only: file and skeleton must outlive it.
 */
#include "formats/CTweakWriter.h"

#include "formats/CObjWriter.h"
#include "platform/CStdioFile.h"
#include "skeleton/CSkeleton.h"

#include <cstdio>
#include <string>

CTweakWriter::CTweakWriter(CStdioFile& file, const CSkeleton& skeleton)
    : m_file(file), m_skeleton(skeleton) {}

bool CTweakWriter::Write() {
    JointList used;
    const int count = m_skeleton.UsedJoints(&used);
    char line[64];
    std::snprintf(line, sizeof line, "Joints: %3d\n", count);
    std::string text = line;
    for (int k = 0; k < count; ++k) {
        const CJoint& joint = m_skeleton.Joint(used[static_cast<std::size_t>(k)]);
        // At most 24 + 11 + 1 + 11 + 4 = 51 characters, so the buffer holds any two ints.
        std::snprintf(line, sizeof line, "0.0 0.0 0.0 0.0 0.0 0.0 %1d %6d // ",
                      static_cast<int>(joint.m_group), static_cast<int>(joint.m_attributes));
        text += line;
        text += CObjWriter::SafeText(joint.m_name);
        text += '\n';
    }
    return m_file.WriteString(text) && m_file.Flush();
}
