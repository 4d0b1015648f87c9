/*
 * Frees a bone slot: with parent joint -1, IsUsed gives false.
 */
#include "skeleton/CBone.h"

void CBone::Reset() {
    m_rigid = true;
    m_name.clear();
    m_length = BONE_DEFAULT_LENGTH;
    m_up = {0.0f, 1.0f, 0.0f};
    m_parentJoint = -1;
    m_childJoint = -1;
}
