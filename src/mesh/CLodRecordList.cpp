/*
 * Builds and walks a chain of variable-length collapse records in one word buffer. AppendHeader
 * opens a record with both of its counts at 0, and AddTexChange and AddRemovedTriangle then extend
 * that last record, so a record must be completed before the next one is begun. The appending
 * methods call Reserve before they write, so a false return leaves the words in use unchanged.
 * Readers reach header fields through Word, which checks the index against m_used, and find the
 * variable part from the counts stored there.
 */
#include "mesh/CLodRecordList.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// 2 to the power 32. Scaling by a power of two is exact in double, so no bit of the float is lost
// before truncation.
constexpr double FRACTION_SCALE = 4294967296.0;

} // namespace

void CLodRecordList::Clear() {
    // Swapping with an empty vector gives the memory back, where clear() would keep it allocated.
    std::vector<std::int32_t>().swap(m_buffer);
    m_baseVertexCount = 0;
    m_recordCount = 0;
    m_lastRecord = 0;
    m_used = 0;
}

std::span<const std::int32_t> CLodRecordList::Words() const {
    return {m_buffer.data(), static_cast<std::size_t>(m_used)};
}

// Grows the vector's size, not just its reserve, because words past m_used are written by index.
// With 1024 words allocated and 1020 used, a header of 7 does not fit and the size becomes 2048.
// Growth invalidates iterators and any span from Words().
bool CLodRecordList::Reserve(int needed) {
    if (m_used + needed <= CapacityWords()) {
        return true;
    }
    try {
        m_buffer.resize(static_cast<std::size_t>(CapacityWords() + std::max(needed, 1024)));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CLodRecordList::AppendHeader(int from, int to, int sequence, int previousSameTo) {
    if (!Reserve(HEADER_WORDS)) {
        return false;
    }
    int start = m_used;
    // The distance needs the old m_lastRecord, so it is taken before that member moves on. A first
    // record with one texture change and two removed triangles takes 7 + 6 + 2 = 15 words, so the
    // second starts at 15 and stores 15.
    const std::int32_t header[HEADER_WORDS] = {
        m_recordCount > 0 ? start - m_lastRecord : 0, from, to, sequence, previousSameTo, 0, 0};
    std::copy(std::begin(header), std::end(header), m_buffer.begin() + start);
    m_lastRecord = start;
    m_used += HEADER_WORDS;
    ++m_recordCount;
    return true;
}

bool CLodRecordList::AddCollapse(int from, int to) {
    // Taken before the append, since afterwards LastRecord() is the new record itself.
    int previous = LastRecord();
    if (!AppendHeader(from, to, m_baseVertexCount + m_recordCount, to)) {
        return false;
    }
    // The link lets a replay that stops early find which earlier record last merged into "to".
    for (int r = previous; r >= 0; r = PreviousRecord(r)) {
        if (To(r) == to) {
            m_buffer[static_cast<std::size_t>(m_lastRecord + 4)] = Sequence(r);
            break;
        }
    }
    return true;
}

bool CLodRecordList::AddRecord(int from, int to, int sequence, int previousSameTo) {
    return AppendHeader(from, to, sequence, previousSameTo);
}

bool CLodRecordList::AddTexChange(int triangle, int corner, float oldU, float oldV, float newU,
                                  float newV) {
    // Reserve must come before the iterators below, which a resize would invalidate.
    if (m_recordCount == 0 || !Reserve(TEX_CHANGE_WORDS)) {
        return false;
    }
    auto record = m_buffer.begin() + m_lastRecord;
    auto insertAt = record + HEADER_WORDS + TEX_CHANGE_WORDS * record[6];
    // The removed-triangle words sit after the changes, so they move up to make room.
    std::copy_backward(insertAt, m_buffer.begin() + m_used,
                       m_buffer.begin() + m_used + TEX_CHANGE_WORDS);
    const std::int32_t change[TEX_CHANGE_WORDS] = {triangle,
                                                   corner,
                                                   static_cast<std::int32_t>(EncodeFraction(oldU)),
                                                   static_cast<std::int32_t>(EncodeFraction(oldV)),
                                                   static_cast<std::int32_t>(EncodeFraction(newU)),
                                                   static_cast<std::int32_t>(EncodeFraction(newV))};
    std::copy(std::begin(change), std::end(change), insertAt);
    ++record[6];
    m_used += TEX_CHANGE_WORDS;
    return true;
}

bool CLodRecordList::AddRemovedTriangle(int triangle) {
    if (m_recordCount == 0 || !Reserve(1)) {
        return false;
    }
    // The last record's removed-triangle words end the buffer, so appending there extends that
    // list.
    m_buffer[static_cast<std::size_t>(m_used)] = triangle;
    ++m_used;
    ++m_buffer[static_cast<std::size_t>(m_lastRecord + 5)];
    return true;
}

// Checks only that a whole header fits at r, not that a record begins there, so r must come from
// the walking methods.
bool CLodRecordList::IsRecordStart(int r) const {
    return r >= 0 && r + HEADER_WORDS <= m_used;
}

int CLodRecordList::Word(int r, int k) const {
    return IsRecordStart(r) ? m_buffer[static_cast<std::size_t>(r + k)] : 0;
}

int CLodRecordList::NextRecord(int r) const {
    if (!IsRecordStart(r)) {
        return -1;
    }
    // Summed in 64 bits because the counts are stored data and could overflow an int; the test
    // below also rejects a negative step.
    long long next = static_cast<long long>(r) + HEADER_WORDS +
                     static_cast<long long>(TEX_CHANGE_WORDS) * TexChangeCount(r) + RemovedCount(r);
    return next > r && next + HEADER_WORDS <= m_used ? static_cast<int>(next) : -1;
}

int CLodRecordList::PreviousRecord(int r) const {
    if (!IsRecordStart(r) || Word(r, 0) <= 0) {
        return -1;
    }
    int previous = r - Word(r, 0);
    return IsRecordStart(previous) ? previous : -1;
}

LodTexChange CLodRecordList::TexChange(int r, int i) const {
    if (i < 0 || i >= TexChangeCount(r)) {
        return {};
    }
    int base = r + HEADER_WORDS + TEX_CHANGE_WORDS * i;
    // The stored count may claim more changes than the used words hold.
    if (base + TEX_CHANGE_WORDS > m_used) {
        return {};
    }
    auto fraction = [&](int k) {
        return DecodeFraction(
            static_cast<std::uint32_t>(m_buffer[static_cast<std::size_t>(base + k)]));
    };
    return {m_buffer[static_cast<std::size_t>(base)],
            m_buffer[static_cast<std::size_t>(base + 1)],
            fraction(2),
            fraction(3),
            fraction(4),
            fraction(5)};
}

int CLodRecordList::RemovedTriangle(int r, int i) const {
    if (i < 0 || i >= RemovedCount(r)) {
        return -1;
    }
    int at = r + HEADER_WORDS + TEX_CHANGE_WORDS * TexChangeCount(r) + i;
    return at < m_used ? m_buffer[static_cast<std::size_t>(at)] : -1;
}

bool CLodRecordList::CopyFrom(const CLodRecordList& other) {
    if (this == &other) {
        return true;
    }
    try {
        // Only the used words are taken, so the copy has no spare room and its next append grows
        // the buffer.
        m_buffer.assign(other.m_buffer.begin(), other.m_buffer.begin() + other.m_used);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_baseVertexCount = other.m_baseVertexCount;
    m_recordCount = other.m_recordCount;
    m_lastRecord = other.m_lastRecord;
    m_used = other.m_used;
    return true;
}

std::uint32_t CLodRecordList::EncodeFraction(float f) {
    if (f == 1.0f) {
        return 0xFFFFFFFFu;
    }
    if (f >= 0.0f && f < 1.0f) {
        // The usual case, texture coordinates inside the texture: the product fits as it is.
        return static_cast<std::uint32_t>(static_cast<double>(f) * FRACTION_SCALE);
    }
    // Outside 0 to 1 the value wraps: 1.25 gives the word of 0.25, and -0.25 gives 0xC0000000, the
    // word of 0.75. NaN and infinities end up as 0.
    double scaled = std::trunc(static_cast<double>(f) * FRACTION_SCALE);
    if (!std::isfinite(scaled)) {
        return 0;
    }
    // The low 32 bits of the truncated product, taken without overflowing any integer type.
    double low = std::fmod(scaled, FRACTION_SCALE);
    if (low < 0.0) {
        low += FRACTION_SCALE;
    }
    return static_cast<std::uint32_t>(low);
}

// The word 0xFFFFFFFF rounds to exactly 1.0f in the conversion to float, so an encoded 1.0 comes
// back as 1.0.
float CLodRecordList::DecodeFraction(std::uint32_t word) {
    return static_cast<float>(static_cast<double>(word) / FRACTION_SCALE);
}
