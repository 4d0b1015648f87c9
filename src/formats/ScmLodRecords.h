#pragma once
// The level-of-detail block of an SCM mesh: what a collapse record list must hold to be stored
// (and, read back, to be kept), and the bytes it takes. A record is a 16-byte header (the byte
// size of the record before it, then from, to, the sequence value, the link, E and C as 16-bit
// values), C texture changes of 8 bytes and E removed triangles of 2 bytes.

#include <cstdint>

class CLodRecordList;

// Every record's vertices below `vertices`, its triangles below `triangles`, its corners below
// 3, and its header values within 16 bits. A list that fails replays into other elements than
// the ones it was made for.
bool ScmLodRecordsFit(const CLodRecordList& records, int vertices, int triangles);

// Bytes of record r of the list.
std::uint32_t ScmLodRecordBytes(const CLodRecordList& records, int r);
