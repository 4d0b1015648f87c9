/*
 * Flattens a reply into bytes and rebuilds it. Both directions go through the same fields in the
 * same order: the magic, a kind byte, then either the refusal message or a mesh count and the
 * meshes. Nothing in the bytes names a field, so PutMesh and GetMesh must change together.
 * DecodeXReply hands out either a whole reply or an empty one with a reason.
 */
#include "kit/C3dXReply.h"

#include "platform/CByteReader.h"

#include <numeric>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<C3dVector> && std::is_trivially_copyable_v<C3dColor>,
              "arrays go over the pipe as their bytes");

namespace {

constexpr std::uint32_t REPLY_MAGIC = 0x3258584b;
constexpr std::uint8_t KIND_MESHES = 0;
constexpr std::uint8_t KIND_REFUSED = 1;

class Writer {
public:
    template <class T>
    void Put(const T& value) {
        // The value goes out as it lies in memory, in the machine's own byte order, which suits a
        // pipe between two processes of one machine.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof(T));
    }
    // A count, then the elements.
    template <class T>
    void PutArray(const std::vector<T>& values) {
        // The count is in elements, not bytes: face sizes {3, 4} become a 4-byte 2 and then 8
        // bytes. An empty array is just its zero count.
        Put(std::uint32_t(values.size()));
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.data());
        m_bytes.insert(m_bytes.end(), bytes, bytes + values.size() * sizeof(T));
    }
    // Moves the buffer out, so it is the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

void PutMesh(Writer& out, const XReplyMesh& mesh) {
    out.PutArray(mesh.positions);
    out.PutArray(mesh.texCoords);
    out.PutArray(mesh.normals);
    out.PutArray(mesh.colors);
    out.PutArray(mesh.faceSizes);
    out.PutArray(mesh.corners);
    out.Put(mesh.color);
}

// An optional per-vertex array is empty or as long as the positions.
template <class T>
bool PerVertex(const std::vector<T>& values, const XReplyMesh& mesh) {
    // Compares with the positions, so those must have been read already.
    return values.empty() || values.size() == mesh.positions.size();
}

// On failure the mesh may be partly filled; the caller drops it.
bool GetMesh(CByteReader& in, XReplyMesh& mesh, std::string& reason) {
    if (!in.GetArray(mesh.positions) || !in.GetArray(mesh.texCoords) ||
        !in.GetArray(mesh.normals) || !in.GetArray(mesh.colors) || !in.GetArray(mesh.faceSizes) ||
        !in.GetArray(mesh.corners) || !in.Get(mesh.color)) {
        reason = "the reader's reply ends inside a mesh";
        return false;
    }
    if (!PerVertex(mesh.texCoords, mesh) || !PerVertex(mesh.normals, mesh) ||
        !PerVertex(mesh.colors, mesh)) {
        reason = "the reader's reply has vertex arrays of different lengths";
        return false;
    }
    // Summed in 64 bits because 32 could wrap: two sizes of 0x80000000 would add up to 0 and pass
    // as matching an empty corner list.
    std::uint64_t corners =
        std::accumulate(mesh.faceSizes.begin(), mesh.faceSizes.end(), std::uint64_t(0));
    if (corners != mesh.corners.size()) {
        reason = "the reader's reply has face sizes that do not add up to its corners";
        return false;
    }
    return true;
}

bool GetMeshes(CByteReader& in, XReply& reply, std::string& reason) {
    std::uint32_t count = 0;
    if (!in.Get(count)) {
        reason = "the reader's reply ends before its mesh count";
        return false;
    }
    // A count beyond the meshes present fails at the first one missing, so nothing is held for
    // meshes that are not there.
    for (std::uint32_t m = 0; m < count; ++m) {
        XReplyMesh mesh;
        if (!GetMesh(in, mesh, reason)) {
            return false;
        }
        reply.meshes.push_back(std::move(mesh));
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> EncodeXReply(const XReply& reply) {
    Writer out;
    out.Put(REPLY_MAGIC);
    if (reply.refused) {
        out.Put(KIND_REFUSED);
        // A refusal carries its message only; meshes in the reply are not written.
        out.PutArray(std::vector<char>(reply.error.begin(), reply.error.end()));
        return out.Take();
    }
    out.Put(KIND_MESHES);
    out.Put(std::uint32_t(reply.meshes.size()));
    for (const XReplyMesh& mesh : reply.meshes) {
        PutMesh(out, mesh);
    }
    return out.Take();
}

bool DecodeXReply(const std::uint8_t* bytes, std::size_t size, XReply& reply, std::string& reason) {
    // Emptied first, so that the early returns below leave nothing from a previous use.
    reply = {};
    CByteReader in(bytes, size);
    std::uint32_t magic = 0;
    std::uint8_t kind = 0;
    // The kind is read only once the magic has matched.
    if (!in.Get(magic) || magic != REPLY_MAGIC || !in.Get(kind) ||
        (kind != KIND_MESHES && kind != KIND_REFUSED)) {
        reason = "the reader's reply is not one this program understands";
        return false;
    }
    if (kind == KIND_REFUSED) {
        std::vector<char> message;
        if (!in.GetArray(message)) {
            reason = "the reader's reply ends inside its message";
            return false;
        }
        // Set only after the message was read whole, so a cut-off message does not leave a reply
        // marked as refused.
        reply.refused = true;
        reply.error.assign(message.begin(), message.end());
    } else if (!GetMeshes(in, reply, reason)) {
        // Meshes decoded before the failing one are already in the reply and must go.
        reply = {};
        return false;
    }
    if (!in.AtEnd()) {
        reply = {};
        reason = "the reader's reply has bytes after its end";
        return false;
    }
    return true;
}
