#pragma once
// A bit set with its storage inside the object, all bits clear after construction. Copies
// carry the bits into their own storage.

#include "mesh/CBitSet.h"

#include <array>

template <int BITS>
class CEmbeddedBitSet : public CBitSet {
public:
    static_assert(BITS > 0 && BITS % 8 == 0);

    CEmbeddedBitSet() { AttachEmbedded(m_storage.data(), BITS / 8); }
    CEmbeddedBitSet(const CEmbeddedBitSet& other) : CEmbeddedBitSet() {
        m_storage = other.m_storage;
    }
    CEmbeddedBitSet& operator=(const CEmbeddedBitSet& other) {
        m_storage = other.m_storage;
        return *this;
    }

private:
    std::array<std::uint8_t, BITS / 8> m_storage{};
};
