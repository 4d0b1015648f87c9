#pragma once
// The base of the image file readers: reading either gives a whole image or refuses the file with
// a reason and leaves the image empty, so a half-read picture never reaches a texture.

#include "platform/CDataFile.h"
#include "textures/BitmapDescription.h"

#include <string>

class CImageFile : public CDataFile {
public:
    // Reads the open file into image. False, with image empty and Error() telling why, when the
    // file is refused.
    bool ReadImage(BitmapDescription& image);
    const std::string& Error() const { return m_error; }

protected:
    // The format's own reading; it may leave image half filled when it refuses.
    virtual bool ReadInto(BitmapDescription& image) = 0;
    // Keeps the reason and returns false, for `return Refuse("...")`.
    bool Refuse(const std::string& reason);

private:
    std::string m_error;
};
