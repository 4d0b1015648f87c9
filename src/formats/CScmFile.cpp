/*
 * Reaches data in an SCM file by walking it: to get to a section, the code skips every section
 * before it, using the counts and sizes stored there. The listings of meshes, textures and events,
 * and ReadTexture, start over through GoToSection, which checks the header, rewinds and seeks, so
 * none of them depends on the position an earlier call left. A failure travels up as false, with
 * its reason in m_error. m_meshCount carries the count found in section 2 to section 8, which
 * stores no count of its own. Writing is checked here and then handed to CScmWriter.
 */
#include "formats/CScmFile.h"

#include "formats/ScmLayout.h"
#include "kit/C3dImage.h"
#include "mesh/CMesh.h"
#include "platform/PathNames.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

// Returning false lets a caller store the reason and fail in one expression, as in "return ok ||
// Fail(...)".
bool CScmFile::Fail(const std::string& reason) {
    m_error = reason;
    return false;
}

// Only compares and never moves the position, so it can run before an allocation or a read that
// depends on a stored size.
bool CScmFile::Need(std::uint64_t bytes) {
    return bytes <= static_cast<std::uint64_t>(BytesLeft());
}

// A skip that falls short marks the end as reached (SkipTo refuses a target past the end), so
// the HitEnd check after a record also catches a skip inside it.
bool CScmFile::Skip(std::uint64_t bytes) {
    // Zero bytes succeed without SkipTo, so an empty block neither moves nor tests the position.
    if (bytes == 0) {
        return true;
    }
    // With a length of 100 and a position of 90, a skip of 20 exceeds the 10 bytes left and aims
    // at 101, which SkipTo refuses. The cast to signed happens only after Need has bounded the
    // value by the bytes left.
    const std::int64_t target =
        Need(bytes) ? GetPosition() + static_cast<std::int64_t>(bytes) : GetLength() + 1;
    return SkipTo(target);
}

// A count whose elements, bytesEach at least, must all lie in what is left of the file.
bool CScmFile::ReadCount(std::uint32_t& count, std::uint64_t bytesEach, const char* what) {
    count = ReadUInt32();
    if (HitEnd()) {
        return Fail(std::string("the file ends before its ") + what);
    }
    // The product is formed in 64 bits, so a large stored count cannot wrap to a small one. With
    // bytesEach 12, a count of 1000 needs 12000 bytes left. This also bounds the loops that run up
    // to count.
    if (!Need(std::uint64_t{count} * bytesEach)) {
        return Fail(std::string("the file ends inside its ") + what);
    }
    return true;
}

// The limit is tested last, so a count that passes both the limit and the file's end is reported
// as a file that ends early. On failure count may still hold the refused value.
bool CScmFile::ReadCount(std::uint32_t& count, std::uint64_t bytesEach, const char* what,
                         std::uint32_t most, const char* tooMany) {
    if (!ReadCount(count, bytesEach, what)) {
        return false;
    }
    return count <= most || Fail(tooMany);
}

// width must not exceed SCM_EVENT_WIDTH, the size of the buffer. The result stops at the first
// NUL, so the padding of the field is dropped.
std::string CScmFile::ReadName(int width) {
    std::array<char, SCM_EVENT_WIDTH> field{};
    ReadFixedString(width, field.data());
    return field.data();
}

// Clears m_error, which SeekSection relies on to tell whether a skip has left a reason. On success
// the position is just behind the subversion, not at the end of the header, so callers seek from
// the start again.
bool CScmFile::CheckHeader() {
    m_error.clear();
    if (!IsOpen() || !Seek(0)) {
        return Fail("the file could not be read");
    }
    char magic[4];
    for (char& c : magic) {
        c = static_cast<char>(ReadByte());
    }
    const std::uint32_t version = ReadUInt32();
    const std::uint32_t subversion = ReadUInt32();
    // Four bytes are compared, so the NUL that ends the literal must be in the file as the fourth
    // byte.
    if (HitEnd() || std::memcmp(magic, "SCM", 4) != 0) {
        return Fail("the file is not an SCM model");
    }
    // Only the low half of the subversion is compared: the high half varies between writers.
    if (version != SCM_VERSION || (subversion & 0xFFFFu) != SCM_SUBVERSION) {
        return Fail("the file is an SCM model of another version");
    }
    return true;
}

// Must start at the mesh's name field and ends at the next mesh. The && chain follows the order in
// the file: each count has to be read before the skip that uses it. The final Fail replaces the
// reason ReadCount gave, so a cut at any step reads the same.
bool CScmFile::SkipMeshBody() {
    std::uint32_t triangles = 0;
    std::uint32_t vertices = 0;
    return (Skip(SCM_NAME_WIDTH) && ReadCount(triangles, SCM_TRIANGLE_BYTES, "meshes") &&
            Skip(std::uint64_t{triangles} * SCM_TRIANGLE_BYTES) &&
            ReadCount(vertices, SCM_VERTEX_BYTES, "meshes") &&
            Skip(std::uint64_t{vertices} * SCM_VERTEX_BYTES) &&
            Skip(SCM_GROUP_RECORDS * SCM_GROUP_BYTES)) ||
           Fail("the file ends inside its meshes");
}

bool CScmFile::SkipTexture() {
    // The result can be ignored because a short skip marks the end, which the HitEnd test below
    // catches before width and height are used.
    Skip(SCM_NAME_WIDTH + SCM_PALETTE_BYTES);
    const std::uint64_t width = ReadUInt32();
    const std::uint64_t height = ReadUInt32();
    // Two 32-bit sides multiplied in 64 bits cannot overflow, and Skip refuses a product beyond
    // the file's end. No side limit applies while skipping.
    return (!HitEnd() && Skip(width * height)) || Fail("the file ends inside its textures");
}

bool CScmFile::SkipAnimation() {
    // The size of the data that follows is the last four bytes of the animation header, so the
    // skip stops just short of it.
    Skip(SCM_ANIMATION_HEADER_BYTES - 4);
    const std::uint32_t size = ReadUInt32();
    return (!HitEnd() && Skip(size)) || Fail("the file ends inside its animations");
}

// A block is four bytes passed over here, a 32-bit size, then that many bytes. A size of 0 is
// valid and leaves the position behind the size field.
bool CScmFile::SkipLodBlock() {
    Skip(4);
    const std::uint32_t size = ReadUInt32();
    return (!HitEnd() && Skip(size)) || Fail("the file ends inside its collapse records");
}

// A count, then count elements: each of the given size, or (size 0) skipped by skipOne.
bool CScmFile::SkipCounted(const char* what, std::uint64_t bytesEach, bool (CScmFile::*skipOne)(),
                           std::uint32_t& count) {
    // For elements of varying length bytesEach is only their smallest size, so this check is a
    // first bound and skipOne checks the true length of each.
    if (!ReadCount(count, bytesEach, what)) {
        return false;
    }
    if (skipOne == nullptr) {
        return Skip(std::uint64_t{count} * bytesEach);
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        if (!(this->*skipOne)()) {
            return false;
        }
    }
    return true;
}

bool CScmFile::SkipSection(int section) {
    std::uint32_t count = 0;
    switch (section) {
    case 0:
        return Skip(SCM_HEADER_BYTES);
    case 1:
        return SkipCounted("textures", SCM_TEXTURE_RECORD_BYTES, &CScmFile::SkipTexture, count);
    case 2:
        // The count goes into the member instead of the local, because section 8 needs it later in
        // the same walk.
        return SkipCounted("meshes", SCM_EMPTY_MESH_BYTES, &CScmFile::SkipMeshBody, m_meshCount);
    case 3:
        return SkipCounted("joints", SCM_JOINT_BYTES, nullptr, count);
    case 4:
        return SkipCounted("events", SCM_EVENT_WIDTH, nullptr, count);
    case 5:
        return SkipCounted("animations", SCM_ANIMATION_HEADER_BYTES, &CScmFile::SkipAnimation,
                           count);
    case 6:
        return SkipCounted("bounds", SCM_BOUNDS_BYTES, nullptr, count);
    case 7:
        return Skip(SCM_SCALE_BYTES);
    // Only section 8 gets here: SeekSection stops before section n, so the last section is never
    // skipped.
    default:
        // One block per mesh, as many as section 2 counted.
        for (std::uint32_t m = 0; m < m_meshCount; ++m) {
            if (!SkipLodBlock()) {
                return false;
            }
        }
        return true;
    }
}

std::int64_t CScmFile::SeekSection(int n) {
    if (n < 0 || n >= SCM_SECTION_COUNT || !IsOpen() || !Seek(0)) {
        return -1;
    }
    // Reset so that a count from an earlier walk cannot survive into this one. After a walk past
    // section 2 it holds that section's count.
    m_meshCount = 0;
    for (int section = 0; section < n; ++section) {
        if (!SkipSection(section) || HitEnd()) {
            // Counted sections leave their own reason, but a failed fixed-size skip, such as the
            // header's, leaves none and gets this general one.
            if (m_error.empty()) {
                m_error = "the file ends before all of its sections";
            }
            return -1;
        }
    }
    return GetPosition();
}

bool CScmFile::GoToSection(int n, const char* what) {
    if (!CheckHeader()) {
        return false;
    }
    // Fail replaces whatever reason the walk left with one that names the section the caller
    // wanted.
    if (SeekSection(n) < 0) {
        return Fail(std::string("the file ends before its ") + what);
    }
    return true;
}

// Expects the position at the section's count and appends to entries without clearing them. On
// failure the entries read so far remain, and ListTextureEntries drops them. A side of 0 is listed
// here, although ReadTexture refuses it.
bool CScmFile::ReadTextureEntries(std::vector<ScmTextureEntry>& entries) {
    std::uint32_t count = 0;
    if (!ReadCount(count, SCM_TEXTURE_RECORD_BYTES, "textures")) {
        return false;
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        ScmTextureEntry entry;
        entry.name = ReadName(SCM_NAME_WIDTH);
        Skip(SCM_PALETTE_BYTES);
        const std::uint32_t width = ReadUInt32();
        const std::uint32_t height = ReadUInt32();
        if (HitEnd() || width > C3D_IMAGE_MAX_SIDE || height > C3D_IMAGE_MAX_SIDE) {
            return Fail("a texture of the file is larger than 16384 pixels a side");
        }
        if (!Skip(std::uint64_t{width} * height)) {
            return Fail("the file ends inside its textures");
        }
        entry.width = static_cast<int>(width);
        entry.height = static_cast<int>(height);
        entries.push_back(std::move(entry));
    }
    return true;
}

bool CScmFile::ListMeshes(int& count, std::vector<std::string>& names) {
    count = 0;
    names.clear();
    std::uint32_t meshes = 0;
    if (!GoToSection(2, "meshes") || !ReadCount(meshes, SCM_EMPTY_MESH_BYTES, "meshes")) {
        return false;
    }
    for (std::uint32_t m = 0; m < meshes; ++m) {
        // SkipMeshBody starts with the name field, so after reading the name the position goes
        // back to the mesh's start. Without the Seek every later field would be read one name
        // width too far.
        const std::int64_t start = GetPosition();
        names.push_back(ReadName(SCM_NAME_WIDTH));
        if (!Seek(start) || !SkipMeshBody()) {
            names.clear();
            return false;
        }
    }
    count = static_cast<int>(names.size());
    return true;
}

// The material names are taken from a mesh that read has filled, so listing them costs a full
// read. The working mesh is freed on return. When read fails, the reason is the one it left in
// m_error, and the lists stay empty.
bool CScmFile::ListMaterialsOf(const std::function<bool(CMesh&)>& read, int& count,
                               std::vector<std::string>& names) {
    count = 0;
    names.clear();
    auto mesh = std::unique_ptr<CMesh>(new (std::nothrow) CMesh);
    if (!mesh ||
        !mesh->Allocate(SCM_MAX_ELEMENTS, SCM_MAX_ELEMENTS, SCM_MAX_ELEMENTS, SCM_MAX_ELEMENTS)) {
        return Fail("there is not enough memory");
    }
    if (!read(*mesh)) {
        return false;
    }
    count = mesh->ListMaterialNames(names);
    return true;
}

bool CScmFile::ListMaterials(int& count, std::vector<std::string>& names, int meshIndex) {
    return ListMaterialsOf([this, meshIndex](CMesh& mesh) { return ReadMesh(mesh, meshIndex); },
                           count, names);
}

bool CScmFile::ListTextureEntries(std::vector<ScmTextureEntry>& entries) {
    entries.clear();
    if (!GoToSection(1, "textures") || !ReadTextureEntries(entries)) {
        entries.clear();
        return false;
    }
    return true;
}

bool CScmFile::ListTextures(int& count, std::vector<std::string>& names) {
    std::vector<ScmTextureEntry> entries;
    const bool listed = ListTextureEntries(entries);
    names.clear();
    // After a failure entries is empty, so names and count come out empty as well and only the
    // return value tells it from a file without textures.
    for (const ScmTextureEntry& entry : entries) {
        names.push_back(entry.name);
    }
    count = static_cast<int>(names.size());
    return listed;
}

bool CScmFile::ListEvents(std::vector<std::string>& names) {
    names.clear();
    std::uint32_t count = 0;
    if (!GoToSection(4, "events") || !ReadCount(count, SCM_EVENT_WIDTH, "events")) {
        return false;
    }
    // ReadCount has already shown that all the fields lie within the file, so the loop needs no
    // end check.
    for (std::uint32_t e = 0; e < count; ++e) {
        names.push_back(ReadName(SCM_EVENT_WIDTH));
    }
    return true;
}

bool CScmFile::ReadTexture(C3dImage& image, std::string& name, int index) {
    image.Clear();
    name.clear();
    std::uint32_t count = 0;
    if (!GoToSection(1, "textures") || !ReadCount(count, SCM_TEXTURE_RECORD_BYTES, "textures")) {
        return false;
    }
    // The negative test comes first: cast to unsigned, -1 would be 4294967295.
    if (index < 0 || static_cast<std::uint32_t>(index) >= count) {
        return Fail("the file has no texture " + std::to_string(index));
    }
    for (int k = 0; k < index; ++k) {
        if (!SkipTexture()) {
            return false;
        }
    }
    const std::string stored = ReadName(SCM_NAME_WIDTH);
    std::uint8_t rgb[SCM_PALETTE_BYTES];
    for (std::uint8_t& byte : rgb) {
        byte = ReadByte();
    }
    const std::uint32_t width = ReadUInt32();
    const std::uint32_t height = ReadUInt32();
    if (HitEnd() || width < 1 || height < 1 || width > C3D_IMAGE_MAX_SIDE ||
        height > C3D_IMAGE_MAX_SIDE) {
        return Fail("texture " + std::to_string(index) + " has no size the program can hold");
    }
    // Checked before Create, so a size the file cannot back never causes an allocation. At the
    // largest sides that would be 16384 x 16384 = 268435456 bytes.
    if (!Need(std::uint64_t{width} * height)) {
        return Fail("the file ends inside its textures");
    }
    if (!image.Create(static_cast<int>(width), static_cast<int>(height), 8)) {
        return Fail("there is not enough memory");
    }
    for (std::size_t i = 0; i < 256; ++i) {
        // Three bytes per colour, in stored order: entry 2 takes bytes 6, 7 and 8. The fourth
        // member is not in the file and is set to 0.
        image.Palette()[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
    }
    // The file holds the rows of a bottom-up bitmap: its first row is the image's bottom row.
    for (int row = 0; row < static_cast<int>(height); ++row) {
        // With a height of 4, the file's row 0 goes to image row 3 and its row 3 to image row 0.
        // Rows in the file are exactly width bytes, without padding.
        std::uint8_t* pixels = image.Row(static_cast<int>(height) - 1 - row);
        if (Read(pixels, width) != width) {
            image.Clear();
            return Fail("the file ends inside its textures");
        }
    }
    // Assigned only once every row is in, so name stays empty after any failure.
    name = stored;
    return true;
}

std::optional<std::string> CScmFile::WriteMesh(CMesh& mesh, const ScmTextureLookup& textureOf,
                                               const CSkeleton* skeleton, bool withLod,
                                               std::string& notKept) {
    m_error.clear();
    notKept.clear();
    if (mesh.VertexCount() == 0) {
        m_error = "the model has no vertices";
        return std::nullopt;
    }
    // With withLod the collapse records are made complete here, before the first byte is
    // written: they go last into the file, and they must describe the mesh as it is written.
    if (withLod && !mesh.EnsureLodRecords()) {
        m_error = "there is not enough memory for the level-of-detail records";
        return std::nullopt;
    }
    // The target is only the path handed to the writer and returned; the bytes go to the file
    // already open, which may have another name.
    const std::string target = m_targetPath.empty() ? GetFilePath() : m_targetPath;
    CScmWriter writer(*this, mesh, textureOf, skeleton, withLod);
    // The file must have been opened for writing by the caller and is left open here. notKept is
    // filled only after a successful write.
    if (!IsOpen() || !writer.Write(target)) {
        m_error = "the file could not be written";
        return std::nullopt;
    }
    notKept = writer.NotKept();
    return FullPath(target);
}
