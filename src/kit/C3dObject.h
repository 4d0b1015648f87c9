#pragma once
// Base of everything the kit creates: frames, shapes, lights, textures, scenes. Each object has a
// name and an id that is unique for the run and never reused, so a renderer can key its GPU
// buffers by id without being fooled by a new object at a freed address.
//
// An object may be owned by one C3dObjectList (a scene's list of owned objects). Deleting an
// owned object directly is allowed: it leaves the list first, so the list never deletes it twice.

#include <cstdint>
#include <string>

class C3dObjectList;

class C3dObject {
public:
    C3dObject();
    virtual ~C3dObject();
    C3dObject(const C3dObject&) = delete;
    C3dObject& operator=(const C3dObject&) = delete;

    std::uint64_t GetId() const { return m_id; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // The list that owns this object, or none.
    const C3dObjectList* GetOwnerList() const { return m_ownerList; }

private:
    friend class C3dObjectList;
    std::uint64_t m_id;
    std::string m_name;
    C3dObjectList* m_ownerList = nullptr;
};
