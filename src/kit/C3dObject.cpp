#include "kit/C3dObject.h"

#include "kit/C3dObjectList.h"

namespace {

std::uint64_t NextId() {
    // Everything runs on the one user-interface thread.
    static std::uint64_t next = 0;
    return ++next;
}

} // namespace

C3dObject::C3dObject() : m_id(NextId()) {}

C3dObject::~C3dObject() {
    if (m_ownerList != nullptr) {
        m_ownerList->Forget(this);
    }
}
