/*
 * Supplies what differs between a Quake 2 model and the reader in CFmFile: the counts go into the
 * shared m_header and a block is found by the offset the header stored, so ReadHeader has to run
 * before SeekBlock.
 */
#include "formats/CMd2File.h"

namespace {

constexpr int MD2_HEADER_BYTES = 68;

} // namespace

bool CMd2File::ReadHeader() {
    Seek(0);
    if (BytesLeft() < MD2_HEADER_BYTES) {
        return Fail("the file ends inside its header");
    }
    ReadUInt32(); // identification
    ReadUInt32(); // version
    FmHeader& h = m_header;
    // The list is in file order: these 15 fields and the two skipped above, 4 bytes each, make up
    // the 68 bytes checked.
    for (std::int32_t* field :
         {&h.skinWidth, &h.skinHeight, &h.frameSize, &h.skinCount, &h.vertexCount, &h.texCoordCount,
          &h.triangleCount, &h.glCommandCount, &h.frameCount, &m_offsets.skins,
          &m_offsets.texCoords, &m_offsets.triangles, &m_offsets.frames, &m_offsets.glCommands,
          &m_offsets.end}) {
        *field = static_cast<std::int32_t>(ReadUInt32());
    }
    h.meshNodeCount = 0;
    return true;
}

bool CMd2File::SeekBlock(FmBlock block, std::int64_t& bytes) {
    std::int32_t offset = 0;
    switch (block) {
    case FmBlock::Skins:
        offset = m_offsets.skins;
        break;
    case FmBlock::TexCoords:
        offset = m_offsets.texCoords;
        break;
    case FmBlock::Triangles:
        offset = m_offsets.triangles;
        break;
    case FmBlock::Frames:
        offset = m_offsets.frames;
        break;
    case FmBlock::MeshNodes:
        return Fail("the file has no mesh nodes");
    }
    // An offset equal to the file length passes and gives 0 bytes.
    if (offset < 0 || offset > GetLength()) {
        return Fail("a block's offset " + std::to_string(offset) + " lies outside the file");
    }
    Seek(offset);
    bytes = GetLength() - offset;
    return true;
}

bool CMd2File::ReadMeshNodes(CMesh&) {
    return true;
}
