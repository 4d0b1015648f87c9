/*
 * Refuses a read without touching the file, so even an unopened one gets the same error.
 */
#include "skeleton/CBvaFile.h"

#include "skeleton/CAnimation.h"

bool CBvaFile::ReadFrames(CAnimation& animation, int, int) {
    animation.ClearAnimation();
    m_error = BVA_NOT_SUPPORTED;
    return false;
}
