/*
 * Owns objects through two matching records, the pointer in the list and the owner link in the
 * object, which have to change together. Add sets both, and DeleteAll undoes both before it
 * deletes.
 */
#include "kit/C3dObjectList.h"

#include "kit/C3dObject.h"

#include <algorithm>

C3dObjectList::~C3dObjectList() {
    DeleteAll();
}

bool C3dObjectList::Add(C3dObject* object) {
    if (object == nullptr) {
        return false;
    }
    if (object->m_ownerList == this) {
        return true;
    }
    if (object->m_ownerList != nullptr) {
        return false;
    }
    object->m_ownerList = this;
    m_objects.push_back(object);
    return true;
}

bool C3dObjectList::Contains(const C3dObject* object) const {
    // Asks the object's owner link instead of searching, so the object must still be alive.
    return object != nullptr && object->m_ownerList == this;
}

void C3dObjectList::DeleteAll() {
    // Deleting one object may delete others that it owns in turn, so take them one at a time.
    while (!m_objects.empty()) {
        C3dObject* object = m_objects.back();
        m_objects.pop_back();
        // With the link cleared, the object's destructor does not call Forget on this list.
        object->m_ownerList = nullptr;
        delete object;
    }
}

void C3dObjectList::Forget(C3dObject* object) {
    auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found != m_objects.end()) {
        m_objects.erase(found);
    }
}
