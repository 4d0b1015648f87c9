/*
 * Works on a byte array the set points to but does not own. Setting and clearing share SetRange,
 * and the two searches share FindRun; both handle whole bytes at once where they can. Until
 * AttachEmbedded supplies storage the counts are zero, so the loops over the bits have nothing to
 * visit.
 */
#include "mesh/CBitSet.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Set bits of every byte value, so that counting walks bytes rather than bits.
constexpr std::array<std::uint8_t, 256> BIT_COUNTS = [] {
    // Built at compile time. Value 11, binary 1011, gets the count 3.
    std::array<std::uint8_t, 256> counts{};
    for (int value = 0; value < 256; ++value) {
        for (int bit = 0; bit < 8; ++bit) {
            counts[static_cast<std::size_t>(value)] += (value >> bit) & 1;
        }
    }
    return counts;
}();

} // namespace

// Leaves the bytes as they are, so the caller sees to their initial values. The storage must live
// as long as the set uses it.
void CBitSet::AttachEmbedded(std::uint8_t* storage, int byteCount) {
    m_heapStorage = false;
    m_bits = storage;
    m_byteCount = byteCount;
    m_bitCount = byteCount * 8;
}

std::span<const std::uint8_t> CBitSet::Bytes() const {
    return {m_bits, static_cast<std::size_t>(m_byteCount)};
}

void CBitSet::Clear() {
    if (m_heapStorage) {
        m_byteCount = 0;
        m_bitCount = 0;
        return;
    }
    std::memset(m_bits, 0, static_cast<std::size_t>(m_byteCount));
}

// The count is not shortened when a negative first is raised to 0: first -3 with count 5 changes
// bits 0 to 4. A negative count changes nothing, because the end then lies before the start.
void CBitSet::SetRange(int first, int count, bool value) {
    if (first > m_bitCount) {
        return;
    }
    first = std::max(first, 0);
    // Added in 64 bits, so that a huge count cannot overflow before it is cut to the set's size.
    const int end =
        static_cast<int>(std::min<long long>(static_cast<long long>(first) + count, m_bitCount));
    int i = first;
    // Single bits up to a byte boundary, whole bytes, then single bits again.
    for (; i < end && i % 8 != 0; ++i) {
        m_bits[i / 8] = static_cast<std::uint8_t>(value ? m_bits[i / 8] | (1u << (i % 8))
                                                        : m_bits[i / 8] & ~(1u << (i % 8)));
    }
    // For bits 5 to 24, the loop above does 5 to 7, this step fills bytes 1 and 2, and the loop
    // below does bit 24.
    if (end - i >= 8) {
        const int bytes = (end - i) / 8;
        std::memset(m_bits + i / 8, value ? 0xFF : 0x00, static_cast<std::size_t>(bytes));
        i += bytes * 8;
    }
    for (; i < end; ++i) {
        m_bits[i / 8] = static_cast<std::uint8_t>(value ? m_bits[i / 8] | (1u << (i % 8))
                                                        : m_bits[i / 8] & ~(1u << (i % 8)));
    }
}

void CBitSet::SetBits(int first, int count) {
    SetRange(first, count, true);
}

void CBitSet::ClearBits(int first, int count) {
    SetRange(first, count, false);
}

bool CBitSet::IsSet(int index) const {
    if (index < 0 || index >= m_bitCount) {
        return true;
    }
    return (m_bits[index / 8] >> (index % 8)) & 1;
}

bool CBitSet::Toggle(int index) {
    // Needs its own range check, since IsSet would answer true for an index outside the set.
    if (index < 0 || index >= m_bitCount) {
        return false;
    }
    m_bits[index / 8] = static_cast<std::uint8_t>(m_bits[index / 8] ^ (1u << (index % 8)));
    return IsSet(index);
}

bool CBitSet::CopyFrom(const CBitSet& other) {
    if (m_bits == nullptr || other.m_bits == nullptr || m_bitCount != other.m_bitCount ||
        m_byteCount != other.m_byteCount) {
        return false;
    }
    // memcpy must not be given overlapping memory, so copying a set onto itself is skipped.
    if (this != &other) {
        std::memcpy(m_bits, other.m_bits, static_cast<std::size_t>(m_byteCount));
    }
    return true;
}

int CBitSet::CountSet() const {
    int count = 0;
    const int wholeBytes = m_bitCount / 8;
    for (int i = 0; i < wholeBytes; ++i) {
        count += BIT_COUNTS[m_bits[i]];
    }
    // Counts the bits after the last whole byte; a bit count made by AttachEmbedded is a multiple
    // of 8 and leaves none.
    for (int i = wholeBytes * 8; i < m_bitCount; ++i) {
        count += IsSet(i) ? 1 : 0;
    }
    return count;
}

// Counts matching bits in a row and starts again at each mismatch. With bits 2, 3 and 4 set and a
// run of 3, the length reaches 3 at i = 4 and the result is 4 - 3 + 1 = 2. A run below 1 is
// treated as 1.
int CBitSet::FindRun(int from, int run, bool value) const {
    run = std::max(run, 1);
    const std::uint8_t skipped = value ? 0x00 : 0xFF;
    int length = 0;
    for (int i = std::max(from, 0); i < m_bitCount; ++i) {
        // A byte that holds none of the wanted bits ends any run and is passed whole.
        if (i % 8 == 0 && m_bits[i / 8] == skipped && i + 8 <= m_bitCount) {
            length = 0;
            // The loop's own step adds the eighth bit, landing on the next byte.
            i += 7;
            continue;
        }
        length = IsSet(i) == value ? length + 1 : 0;
        if (length == run) {
            return i - run + 1;
        }
    }
    return -1;
}

int CBitSet::FindSet(int from, int run) const {
    return FindRun(from, run, true);
}

int CBitSet::FindClear(int from, int run) const {
    return FindRun(from, run, false);
}

void CBitSet::LoadBytes(const std::uint8_t* source, int byteCount) {
    // A null source or a negative count copies nothing, and the whole storage is then cleared.
    const int copied = source == nullptr ? 0 : std::clamp(byteCount, 0, m_byteCount);
    if (copied > 0) {
        std::memcpy(m_bits, source, static_cast<std::size_t>(copied));
    }
    if (m_byteCount > copied) {
        std::memset(m_bits + copied, 0, static_cast<std::size_t>(m_byteCount - copied));
    }
}
