#pragma once
// A set of element indices as bits: bit i (bit i mod 8, counted from the least significant, of
// byte i / 8) set means element i is in the set. Every selection and every set handed between
// the group commands and the mesh is one.
//
// A plain CBitSet has no storage (no bytes, no bits); the sets in use are CVertexSet and
// CTriangleSet, which embed room for every element of a mesh. Indices are 0 .. BitCount() - 1.

#include <cstdint>
#include <span>

class CBitSet {
public:
    CBitSet() = default;
    // A copy would share the storage of another set; sets copy with CopyFrom.
    CBitSet(const CBitSet&) = delete;
    CBitSet& operator=(const CBitSet&) = delete;
    virtual ~CBitSet() = default;

    // Whether the bits live outside the object (always so for a set without storage).
    bool HasHeapStorage() const { return m_heapStorage; }
    int ByteCount() const { return m_byteCount; }
    int BitCount() const { return m_bitCount; }
    std::span<const std::uint8_t> Bytes() const;

    // Embedded storage: every bit cleared. Without storage: byte and bit counts become 0.
    void Clear();
    // Set or clear bits first .. first + count - 1: a negative first is taken as 0, the range
    // is cut at BitCount(), and a first above BitCount() changes nothing.
    void SetBits(int first, int count);
    void ClearBits(int first, int count);
    // The bit's value; true for an index outside the set (which counts as a member).
    bool IsSet(int index) const;
    // Flips bit i and returns whether it is now set; false, changing nothing, for an index
    // outside the set.
    bool Toggle(int index);
    // Copies the bits of a set of the same size; false, changing nothing, when either set has
    // no storage or their sizes differ.
    bool CopyFrom(const CBitSet& other);
    // The number of set bits.
    int CountSet() const;
    // The smallest index at or after `from` where `run` consecutive bits, all set (all clear),
    // begin and end inside the set; -1 when there is none. FindSet(i + 1, 1) walks the members.
    int FindSet(int from, int run) const;
    int FindClear(int from, int run) const;
    // Copies byteCount bytes of source (at most the set's own) into the storage and clears the
    // rest, so a short mask never reads past its end.
    void LoadBytes(const std::uint8_t* source, int byteCount);

protected:
    // Makes the set use storage embedded in the derived object.
    void AttachEmbedded(std::uint8_t* storage, int byteCount);

private:
    void SetRange(int first, int count, bool value);
    int FindRun(int from, int run, bool value) const;

    bool m_heapStorage = true;
    std::uint8_t* m_bits = nullptr;
    int m_byteCount = 0;
    int m_bitCount = 0;
};
