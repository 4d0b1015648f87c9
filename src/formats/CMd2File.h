#pragma once
// Quake 2 models (".md2"): the records of a Heretic II model (CFmFile) behind a 68-byte header
// (identification, version, the counts and the offset of each block), without mesh nodes. The
// frames are the objects of the table, as in CFmFile; a file is opened with OpenBinaryRead and
// nothing is written.

#include "formats/CFmFile.h"

#include <cstdint>

class CMd2File : public CFmFile {
protected:
    // The identification and version are not checked: the counts and offsets are, as the blocks
    // are read.
    bool ReadHeader() override;
    // The block at its offset, with the bytes from there to the end of the file.
    bool SeekBlock(FmBlock block, std::int64_t& bytes) override;
    // Quake 2 models have no mesh nodes.
    bool ReadMeshNodes(CMesh& mesh) override;

private:
    struct Offsets {
        std::int32_t skins = 0;
        std::int32_t texCoords = 0;
        std::int32_t triangles = 0;
        std::int32_t frames = 0;
        std::int32_t glCommands = 0;
        std::int32_t end = 0;
    };
    Offsets m_offsets;
};
