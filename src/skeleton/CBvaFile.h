#pragma once
// Biovision flat files (".bva", text). The animation and skeleton imports accept the extension,
// but this program has no reader for the format: every read is refused with BVA_NOT_SUPPORTED,
// and the file lists no objects. Opened with OpenTextRead; the caller closes it.

#include "platform/CDataFile.h"

#include <string>

class CAnimation;

inline constexpr const char* BVA_NOT_SUPPORTED = "Biovision Flat (*.bva) files are not supported";

class CBvaFile : public CDataFile {
public:
    // Clears the animation and fails, for any sequence and frame; the skeleton import uses the
    // same read and fails with it.
    bool ReadFrames(CAnimation& animation, int sequence, int frame);

    // Why the last read failed.
    const std::string& Error() const { return m_error; }

private:
    std::string m_error;
};
