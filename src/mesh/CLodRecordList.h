#pragma once
// The level-of-detail collapse records a mesh carries: a sequence of vertex collapses that,
// replayed from the first, reduce the mesh step by step to fewer triangles.
//
// Records lie back to back in one buffer of 32-bit words. A record is a header of 7 words
//   0  distance in words from the previous record's start (0 for the first)
//   1  from: the vertex that is collapsed away
//   2  to: the vertex it is merged into
//   3  sequence value: base vertex count plus the number of earlier records
//   4  word 3 of the latest earlier record with the same "to"; "to" itself when there is none
//   5  E, the number of removed-triangle words
//   6  C, the number of texture changes
// followed by C texture changes of 6 words (triangle, corner, then the old and the new texture
// coordinate pair as 32-bit fractions) and E indices of the triangles the collapse removes.
//
// A record is named by the index of its first word; -1 means none.

#include <cstdint>
#include <span>
#include <vector>

// One texture change of a record, with its coordinates decoded.
struct LodTexChange {
    int triangle = 0;
    int corner = 0;
    float oldU = 0.0f;
    float oldV = 0.0f;
    float newU = 0.0f;
    float newV = 0.0f;
};

class CLodRecordList {
public:
    static constexpr int HEADER_WORDS = 7;
    static constexpr int TEX_CHANGE_WORDS = 6;

    // Frees the buffer and sets every member to 0.
    void Clear();
    void SetBaseVertexCount(int count) { m_baseVertexCount = count; }
    int BaseVertexCount() const { return m_baseVertexCount; }
    int RecordCount() const { return m_recordCount; }
    // Words in use, and the allocated words (the buffer grows by at least 1024 words at a time).
    int UsedWords() const { return m_used; }
    int CapacityWords() const { return static_cast<int>(m_buffer.size()); }
    // The words in use, as they are stored and written to files.
    std::span<const std::int32_t> Words() const;

    // Appends a record of the collapse from -> to, with its sequence value and the link to the
    // latest earlier record into the same vertex computed as the header describes.
    bool AddCollapse(int from, int to);
    // Appends a record whose words 3 and 4 are given (a record read back from a file).
    bool AddRecord(int from, int to, int sequence, int previousSameTo);
    // Adds a texture change to the last record, before its removed-triangle words; the
    // coordinates are stored with EncodeFraction. False when there is no record.
    bool AddTexChange(int triangle, int corner, float oldU, float oldV, float newU, float newV);
    // Adds a removed triangle to the last record. False when there is no record.
    bool AddRemovedTriangle(int triangle);

    int FirstRecord() const { return m_recordCount > 0 ? 0 : -1; }
    int LastRecord() const { return m_recordCount > 0 ? m_lastRecord : -1; }
    // The record after (before) record r; -1 at the end (start) of the list or for an r whose
    // header lies outside the used words.
    int NextRecord(int r) const;
    int PreviousRecord(int r) const;

    // Fields of record r; 0 (an empty change) for an r outside the used words.
    int From(int r) const { return Word(r, 1); }
    int To(int r) const { return Word(r, 2); }
    int Sequence(int r) const { return Word(r, 3); }
    int PreviousSameTo(int r) const { return Word(r, 4); }
    int RemovedCount(int r) const { return Word(r, 5); }
    int TexChangeCount(int r) const { return Word(r, 6); }
    LodTexChange TexChange(int r, int i) const;
    int RemovedTriangle(int r, int i) const;

    // Copies every word and member; false (this list unchanged) when memory runs out.
    bool CopyFrom(const CLodRecordList& other);

    // The low 32 bits of f x 2^32 truncated toward zero: only the fraction survives, except that
    // 1.0 gives the largest fraction (0xFFFFFFFF), so a corner on the right or bottom edge of a
    // texture stays there instead of moving to the opposite edge.
    static std::uint32_t EncodeFraction(float f);
    static float DecodeFraction(std::uint32_t word);

private:
    bool Reserve(int needed);
    bool AppendHeader(int from, int to, int sequence, int previousSameTo);
    bool IsRecordStart(int r) const;
    int Word(int r, int k) const;

    int m_baseVertexCount = 0;
    int m_recordCount = 0;
    int m_lastRecord = 0;
    int m_used = 0;
    std::vector<std::int32_t> m_buffer; // its size is the capacity
};
