#pragma once
// A checked source of bytes in memory: every read first checks the bytes left, so a count or a
// length taken from hostile data can never move it past the end. Values are copied as they lie
// (the host's byte order, which is the files' little-endian order on the machines we build for).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class CByteReader {
public:
    CByteReader(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

    // False, and nothing read, when fewer than sizeof(T) bytes are left.
    template <class T>
    bool Get(T& value) {
        if (Left() < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, m_bytes + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    // A 32-bit count, then as many elements; the count is checked against the bytes left before
    // the vector is sized.
    template <class T>
    bool GetArray(std::vector<T>& values) {
        std::uint32_t count = 0;
        if (!Get(count) || count > Left() / sizeof(T)) {
            return false;
        }
        values.resize(count);
        if (count == 0) {
            // An empty vector's data() may be null, which memcpy must not get.
            return true;
        }
        std::memcpy(values.data(), Here(), std::size_t(count) * sizeof(T));
        m_at += std::size_t(count) * sizeof(T);
        return true;
    }
    // Moves on by count bytes; false, and no move, when fewer are left.
    bool Skip(std::size_t count) {
        if (Left() < count) {
            return false;
        }
        m_at += count;
        return true;
    }

    std::size_t Left() const { return m_size - m_at; }
    bool AtEnd() const { return m_at == m_size; }
    const std::uint8_t* Here() const { return m_bytes + m_at; }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::size_t m_at = 0;
};
