#pragma once
// A list of owned kit objects, deleted with the list (a scene deletes its shapes and textures
// this way). An object deleted by someone else leaves the list by itself.

#include <cstddef>
#include <vector>

class C3dObject;

class C3dObjectList {
public:
    C3dObjectList() = default;
    ~C3dObjectList();
    C3dObjectList(const C3dObjectList&) = delete;
    C3dObjectList& operator=(const C3dObjectList&) = delete;

    // Takes ownership. Refused (false, nothing taken) for none and for an object that another
    // list owns; adding an object this list already owns changes nothing and returns true.
    bool Add(C3dObject* object);
    bool Contains(const C3dObject* object) const;
    std::size_t Count() const { return m_objects.size(); }
    // Deletes every owned object, the most recently added first.
    void DeleteAll();

private:
    friend class C3dObject;
    void Forget(C3dObject* object);

    std::vector<C3dObject*> m_objects;
};
