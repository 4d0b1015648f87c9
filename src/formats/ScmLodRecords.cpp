/*
 * Checks a collapse record list against a mesh's vertex and triangle counts and the 16-bit fields
 * of the stored form, and works out the size in bytes of a single record.
 */
#include "formats/ScmLodRecords.h"

#include "formats/ScmLayout.h"
#include "mesh/CLodRecordList.h"

namespace {

bool Fits16(int value) {
    return value >= 0 && value <= 0xFFFF;
}

bool Below(int value, int limit) {
    return value >= 0 && value < limit;
}

bool RecordFits(const CLodRecordList& records, int r, int vertices, int triangles) {
    if (!Below(records.From(r), vertices) || !Below(records.To(r), vertices) ||
        !Fits16(records.Sequence(r)) || !Fits16(records.PreviousSameTo(r)) ||
        !Fits16(records.RemovedCount(r)) || !Fits16(records.TexChangeCount(r))) {
        return false;
    }
    // The counts passed the 16-bit test above, so neither loop starts from a negative or oversized
    // count.
    for (int i = 0; i < records.TexChangeCount(r); ++i) {
        const LodTexChange change = records.TexChange(r, i);
        if (!Below(change.triangle, triangles) || !Below(change.corner, 3)) {
            return false;
        }
    }
    for (int i = 0; i < records.RemovedCount(r); ++i) {
        if (!Below(records.RemovedTriangle(r, i), triangles)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ScmLodRecordsFit(const CLodRecordList& records, int vertices, int triangles) {
    int walked = 0;
    for (int r = records.FirstRecord(); r >= 0; r = records.NextRecord(r)) {
        if (!RecordFits(records, r, vertices, triangles)) {
            return false;
        }
        ++walked;
    }
    // The links must reach as many records as the list counts, so a chain that ends early fails.
    // When the first record is already negative, only a count of 0 passes.
    return walked == records.RecordCount();
}

std::uint32_t ScmLodRecordBytes(const CLodRecordList& records, int r) {
    // With 2 texture changes and 3 removed triangles: 16 + 8 x 2 + 2 x 3 = 38 bytes.
    return static_cast<std::uint32_t>(SCM_LOD_HEADER_BYTES +
                                      SCM_LOD_TEX_CHANGE_BYTES * records.TexChangeCount(r) +
                                      2 * records.RemovedCount(r));
}
