/*
 * Runs a format's ReadInto between clearing the old result and, on refusal, emptying the
 * half-filled image.
 */
#include "textures/CImageFile.h"

bool CImageFile::ReadImage(BitmapDescription& image) {
    image.Clear();
    m_error.clear();
    if (!ReadInto(image)) {
        image.Clear();
        return false;
    }
    return true;
}

bool CImageFile::Refuse(const std::string& reason) {
    m_error = reason;
    return false;
}
