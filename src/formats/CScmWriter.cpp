/*
 * Turns a mesh and an optional skeleton into the bytes of an SCM file, written front to back.
 * Write first prepares shared tables: MapJoints sets the joint order and the old-to-new map,
 * PackRestPositions encodes the rest offsets and decodes them again into m_storedPosition, and
 * PlaceVertices moves the vertices by those positions. The section writers then only read these
 * tables and must run in file order. What cannot be kept is noted through Lose and does not make
 * the save fail. The packed frame is only ever appended to, so a writer object serves a single
 * Write.
 */
#include "formats/CScmWriter.h"

#include "formats/CPackedTransform.h"
#include "formats/ScmLayout.h"
#include "formats/ScmLodRecords.h"
#include "kit/C3dImage.h"
#include "mesh/CMesh.h"
#include "platform/CDataFile.h"
#include "platform/PathNames.h"
#include "skeleton/CSkeleton.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int BUILT_IN_SIDE = 256;

} // namespace

// File, mesh, lookup and skeleton are held by reference or pointer and must outlive the writer. A
// lambda passed directly as the lookup would become a temporary ScmTextureLookup that ends with
// the constructing statement, so the caller needs a named one.
CScmWriter::CScmWriter(CDataFile& file, const CMesh& mesh, const ScmTextureLookup& textureOf,
                       const CSkeleton* skeleton, bool withLod)
    : m_file(file), m_mesh(mesh), m_textureOf(textureOf), m_skeleton(skeleton), m_withLod(withLod) {
    // The member's initializer gives zeros, and 0 is a valid new index; -1 has to mark joints
    // without a place.
    m_newIndex.fill(-1);
}

// Defined here, where CSkeleton is complete, because the unique_ptr member has to be able to
// delete it; the header only declares the class.
CScmWriter::~CScmWriter() = default;

const C3dImage& CScmWriter::BuiltInTexture() {
    // Built on the first call and shared afterwards, so the returned reference stays valid until
    // the program ends.
    static const C3dImage blue = [] {
        C3dImage image;
        image.Create(BUILT_IN_SIDE, BUILT_IN_SIDE, 8);
        // Only palette entry 0 is set, so the blue shows where pixels hold index 0.
        image.Palette()[0] = {0, 0, 255, 0};
        return image;
    }();
    return blue;
}

// Joins the notes in the order they were first made, for example "joint positions, triangle groups
// from 16 on". It is complete only after Write has run.
std::string CScmWriter::NotKept() const {
    std::string text;
    for (const std::string& what : m_notKept) {
        text += (text.empty() ? "" : ", ") + what;
    }
    return text;
}

// Callers report from inside loops, so a text already noted is not added again.
void CScmWriter::Lose(const std::string& what) {
    if (std::find(m_notKept.begin(), m_notKept.end(), what) == m_notKept.end()) {
        m_notKept.push_back(what);
    }
}

bool CScmWriter::Write(const std::string& targetPath) {
    if (m_mesh.VertexCount() == 0) {
        return false;
    }
    // Each of these three steps uses the result of the one before, and all of them come before the
    // first byte is written.
    MapJoints();
    PackRestPositions();
    PlaceVertices();
    if (!m_file.Seek(0)) {
        return false;
    }
    WriteHeader(targetPath);
    WriteTextures();
    WriteMesh();
    WriteJoints();
    WriteEventsAndAnimation();
    WriteBoundsAndScale();
    WriteLodRecords();
    // The section writers do not report errors one by one. Failures are collected by the file and,
    // for raw blocks, in m_rawFailed, and both are asked here. After a false result the file may
    // hold part of the data.
    return !m_file.WriteFailed() && !m_rawFailed;
}

void CScmWriter::WriteRaw(const std::uint8_t* bytes, std::size_t count) {
    // An empty block is skipped, since the data pointer of an empty vector may be null. Once set,
    // the failure flag stays set.
    if (count > 0 && !m_file.Write(bytes, count)) {
        m_rawFailed = true;
    }
}

// The root first, then every joint after its parent, the lowest index first among those whose
// parent is placed: the root-first order of the skeleton wherever that already puts parents
// before children, which the reader requires of every file.
std::vector<int> CScmWriter::ParentFirstOrder(const CSkeleton& skeleton) {
    // The root is used as an index straight away, so the skeleton must not be empty; MapJoints
    // checks that before calling.
    std::vector<int> order{skeleton.Root()};
    std::array<bool, SKELETON_MAX_JOINTS> placed{};
    placed[static_cast<std::size_t>(skeleton.Root())] = true;
    // Each pass places one joint and then starts again at index 0, which is what makes the lowest
    // index win. With root 0, joints 2 and 3 below it and joint 1 below 3, the order is 0, 2, 3,
    // 1. It ends when a pass places nothing, so joints not connected to the root are left out.
    for (bool grew = true; grew;) {
        grew = false;
        for (int j = 0; j < SKELETON_MAX_JOINTS; ++j) {
            const int parent = skeleton.ParentOf(j);
            if (skeleton.IsJoint(j) && !placed[static_cast<std::size_t>(j)] && parent >= 0 &&
                placed[static_cast<std::size_t>(parent)]) {
                order.push_back(j);
                placed[static_cast<std::size_t>(j)] = true;
                grew = true;
                break;
            }
        }
    }
    return order;
}

// The order is applied to a copy, so the user's joints keep their numbers; m_newIndex follows
// it for the joint bytes and the bounding planes.
void CScmWriter::MapJoints() {
    // Returning here leaves m_order empty and m_ordered null. The later steps loop over m_order or
    // test it first, so they do not touch the missing copy.
    if (m_skeleton == nullptr || m_skeleton->IsEmpty()) {
        if (m_mesh.VertexGroupCount() > 0) {
            Lose("vertex groups without a skeleton");
        }
        return;
    }
    m_order = ParentFirstOrder(*m_skeleton);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        // The inverse of m_order: for the order 0, 2, 3, 1 old joint 3 gets new index 2 and old
        // joint 1 gets 3.
        m_newIndex[static_cast<std::size_t>(m_order[i])] = static_cast<int>(i);
        names.push_back(m_skeleton->Joint(m_order[i]).m_name);
    }
    m_ordered = std::make_unique<CSkeleton>();
    m_ordered->CopySkeleton(*m_skeleton);
    m_ordered->ReorderJoints(names);
    // Vertex group g belongs to old joint g. A group whose joint has no place is reported here,
    // and JointByte later writes its vertices as joint 0.
    for (int g = 0; g < m_mesh.VertexGroupCount(); ++g) {
        if (m_newIndex[static_cast<std::size_t>(g)] < 0) {
            Lose("vertex groups without a joint");
        }
    }
}

// Each joint's offset from its parent (the root's own position), with no rotation and unit
// scale; the stored positions add up the offsets as they decode, 1/256 coding and all.
void CScmWriter::PackRestPositions() {
    // Parents come before children in this order, so the parent's entry in m_storedPosition is
    // already final when a child adds to it.
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const int parent = m_ordered->ParentOf(static_cast<int>(i));
        const C3dVector base =
            parent >= 0 ? m_ordered->Joint(parent).m_position : C3dVector{0.0f, 0.0f, 0.0f};
        JointTransform rest;
        rest.m_position = m_ordered->Joint(static_cast<int>(i)).m_position - base;
        // An offset outside the range is noted but still encoded; the decoded value below then
        // shows where the joint really ends up.
        if (!CPackedTransform::PositionFits(rest.m_position)) {
            Lose("joint positions");
        }
        // The start of this joint's record is kept as an offset because Encode appends to the
        // vector, which may move its memory.
        const std::size_t at = m_baseFrame.size();
        CPackedTransform::Encode(rest, m_baseFrame);
        const C3dVector stored =
            CPackedTransform::Decode(m_baseFrame[at], m_baseFrame.data() + at + 1).m_position;
        // Built from decoded offsets, so rounding is carried down the chain as a reader would
        // carry it. With the parent stored at 10 and an offset of 2.001, which is coded as 512 /
        // 256 = 2, the child is stored at 12.
        m_storedPosition[i] =
            (parent >= 0 ? m_storedPosition[static_cast<std::size_t>(parent)] : C3dVector{}) +
            stored;
    }
}

// Relative to the stored joint rather than the user's own, so that a reader placing the mesh at
// the joints of the file puts it back where it was, even where a joint was held at the range.
void CScmWriter::PlaceVertices() {
    const auto vertices = m_mesh.Vertices();
    m_positions.assign(vertices.begin(), vertices.end());
    if (m_mesh.IsJointRelative()) {
        return;
    }
    for (int v = 0; v < m_mesh.VertexCount(); ++v) {
        const int joint = FileJoint(v);
        // Vertices without a joint in the file keep their absolute position.
        if (joint >= 0) {
            m_positions[static_cast<std::size_t>(v)] -=
                m_storedPosition[static_cast<std::size_t>(joint)];
        }
    }
}

// The joint a reader binds the vertex to: the joint byte of its first slot, unless that slot's
// weight is 0 or no joints are written (a vertex without groups is bound to joint 0).
int CScmWriter::FileJoint(int vertex) const {
    // A second weight of 255 leaves 255 - 255 = 0 for the first slot, the case in which a reader
    // ignores its joint byte. This has to agree with the weights in WriteVertices, or vertices
    // would be shifted by a joint they are not bound to.
    if (m_order.empty() || m_mesh.VertexWeight2(vertex) == 255) {
        return -1;
    }
    return JointByte(m_mesh.VertexGroup1(vertex));
}

// Both a group number outside the map and a joint without a new index fall back to 0, so the
// result can always be stored as an index.
int CScmWriter::JointByte(int group) const {
    if (group < 0 || group >= static_cast<int>(m_newIndex.size())) {
        return 0;
    }
    return std::max(0, m_newIndex[static_cast<std::size_t>(group)]);
}

void CScmWriter::WriteHeader(const std::string& targetPath) {
    m_file.WriteFixedString(4, "SCM");
    m_file.WriteUInt32(SCM_VERSION);
    m_file.WriteUInt32(SCM_SUBVERSION);
    m_file.WriteFixedString(SCM_PATH_WIDTH, m_mesh.SourcePath());
    m_file.WriteFixedString(SCM_PATH_WIDTH, FullPath(targetPath));
}

void CScmWriter::WriteTextures() {
    // The group records refer to textures by material index, so every material must produce
    // exactly one texture, in this order. That is why a missing image is replaced and not skipped.
    m_file.WriteUInt32(static_cast<std::uint32_t>(m_mesh.MaterialCount()));
    for (int m = 0; m < m_mesh.MaterialCount(); ++m) {
        const std::string& name = m_mesh.MaterialName(m);
        // Calling an empty std::function would throw, so the lookup is tested first.
        const C3dImage* image = m_textureOf ? m_textureOf(name) : nullptr;
        // The format stores one palette index per pixel, which an RGB image cannot supply; it is
        // replaced as well.
        if (image == nullptr || image->IsEmpty() || image->IsRgb()) {
            image = &BuiltInTexture();
        }
        WriteTexture(name, *image);
    }
}

// The file holds the rows of a bottom-up bitmap: the bottom row first, width bytes each.
void CScmWriter::WriteTexture(const std::string& name, const C3dImage& image) {
    m_file.WriteFixedString(SCM_NAME_WIDTH, name);
    const std::vector<C3dPaletteEntry>& palette = image.Palette();
    // The palette block has a fixed size. Entries the image lacks stay black: a palette of 16
    // colours fills bytes 0 to 47 and the rest remain 0.
    std::vector<std::uint8_t> rgb(SCM_PALETTE_BYTES, 0);
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
        rgb[3 * i] = palette[i].red;
        rgb[3 * i + 1] = palette[i].green;
        rgb[3 * i + 2] = palette[i].blue;
    }
    WriteRaw(rgb.data(), rgb.size());
    m_file.WriteUInt32(static_cast<std::uint32_t>(image.Width()));
    m_file.WriteUInt32(static_cast<std::uint32_t>(image.Height()));
    for (int y = image.Height() - 1; y >= 0; --y) {
        WriteRaw(image.Row(y), static_cast<std::size_t>(image.Width()));
    }
}

void CScmWriter::WriteMesh() {
    m_file.WriteUInt32(1);
    m_file.WriteFixedString(SCM_NAME_WIDTH, m_mesh.MeshName());
    WriteTriangles();
    WriteVertices();
    WriteGroupRecords();
}

void CScmWriter::WriteTriangles() {
    const int texVertices = m_mesh.TexVertexCount();
    m_file.WriteUInt32(static_cast<std::uint32_t>(m_mesh.TriangleCount()));
    for (int t = 0; t < m_mesh.TriangleCount(); ++t) {
        int corner[3] = {0, 0, 0};
        int tex[3] = {-1, -1, -1};
        m_mesh.GetTriangle(t, corner[0], corner[1], corner[2]);
        m_mesh.GetTexTriangle(t, tex[0], tex[1], tex[2]);
        for (int k = 0; k < 3; ++k) {
            MeshTexVertex uv;
            // A corner without a valid texture vertex takes the default coordinates of
            // MeshTexVertex. Its two bytes must be written all the same to keep the record size.
            if (tex[k] >= 0 && tex[k] < texVertices) {
                uv = m_mesh.TexVertices()[static_cast<std::size_t>(tex[k])];
            }
            m_file.WriteUInt16(static_cast<unsigned>(corner[k]));
            m_file.WriteByte(ScmCoordinateByte(uv.u));
            m_file.WriteByte(ScmCoordinateByte(uv.v));
        }
        // Groups from 16 on keep their numbers here, though no record of theirs is stored.
        m_file.WriteByte(static_cast<unsigned>(m_mesh.TriangleGroup(t)));
    }
    if (m_mesh.TriGroupCount() > SCM_GROUP_RECORDS) {
        Lose("triangle groups from 16 on");
    }
}

// A slot whose weight is 0 is written as joint 0: the reader ignores its joint byte, and the
// same bytes come back when the loaded mesh is saved again.
void CScmWriter::WriteVertices() {
    m_file.WriteUInt32(static_cast<std::uint32_t>(m_mesh.VertexCount()));
    for (int v = 0; v < m_mesh.VertexCount(); ++v) {
        const C3dVector& p = m_positions[static_cast<std::size_t>(v)];
        const int weight2 = m_mesh.VertexWeight2(v);
        // The mesh keeps only the second weight, and the pair always adds up to 255: a second
        // weight of 100 is written as 155 and 100.
        const int weight1 = 255 - weight2;
        for (int slot = 0; slot < 2; ++slot) {
            const int weight = slot == 0 ? weight1 : weight2;
            const int group = slot == 0 ? m_mesh.VertexGroup1(v) : m_mesh.VertexGroup2(v);
            // Both slots get the same position, relative to the joint of the first slot.
            m_file.WriteFloat(p.x);
            m_file.WriteFloat(p.y);
            m_file.WriteFloat(p.z);
            m_file.WriteByte(static_cast<unsigned>(weight == 0 ? 0 : JointByte(group)));
            m_file.WriteByte(static_cast<unsigned>(weight));
        }
    }
}

void CScmWriter::WriteGroupRecords() {
    for (int g = 0; g < SCM_GROUP_RECORDS; ++g) {
        // All SCM_GROUP_RECORDS records are written whatever the mesh holds, because the file has
        // no count for them. Unused ones get neutral values and a default name.
        const bool used = g < m_mesh.TriGroupCount();
        m_file.WriteUInt16(static_cast<unsigned>(used ? m_mesh.TriGroupMaterial(g) : MESH_NONE));
        m_file.WriteUInt32(static_cast<std::uint32_t>(used ? m_mesh.TriGroupAttributes(g) : 0));
        m_file.WriteByte(static_cast<unsigned>(used ? m_mesh.TriGroupDamageJoint(g) : MESH_NONE));
        m_file.WriteFixedString(SCM_NAME_WIDTH,
                                used ? m_mesh.TriGroupName(g) : ScmDefaultGroupName(g));
    }
}

void CScmWriter::WriteJoints() {
    m_file.WriteUInt32(static_cast<std::uint32_t>(m_order.size()));
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const int joint = static_cast<int>(i);
        const CJoint& record = m_ordered->Joint(joint);
        m_file.WriteFixedString(SCM_NAME_WIDTH, record.m_name);
        // Everything taken from m_ordered is already in the file's numbering, so the parent and
        // child indices need no mapping.
        m_file.WriteInt32(m_ordered->ParentOf(joint));
        for (int slot = 0; slot < SCM_JOINT_CHILDREN; ++slot) {
            // The skeleton links joints through bones while the file wants joint indices, so each
            // slot goes through the bone to its child joint. Slots without a bone get -1.
            const int bone = record.m_childBones[slot];
            m_file.WriteInt32(m_ordered->IsBone(bone) ? m_ordered->Bone(bone).m_childJoint : -1);
        }
        m_file.WriteInt32(record.m_group);
        m_file.WriteUInt32(record.m_attributes);
        // The mesh still numbers its vertex groups by the old joints, so the planes need the old
        // index and not `joint`.
        WriteJointPlanes(m_order[i]);
    }
}

// The planes bound the vertices, as stored, of the vertex group the joint had before the
// reordering.
void CScmWriter::WriteJointPlanes(int oldJoint) {
    C3dVector min;
    C3dVector max;
    const bool grouped = oldJoint < m_mesh.VertexGroupCount();
    if (grouped) {
        StoredBounds(oldJoint, min, max);
    }
    // Planes 0 to 2 face along +x, +y and +z with the maxima; planes 3 to 5 face the other way
    // with the minima, written without a change of sign. Plane 4 has axis 4 % 3 = 1, so it gets
    // the normal (0, -1, 0) and min.y. A joint with no vertex group gets 1 for all six.
    const float d[SCM_PLANES] = {max.x, max.y, max.z, min.x, min.y, min.z};
    for (int plane = 0; plane < SCM_PLANES; ++plane) {
        const float sign = plane < 3 ? 1.0f : -1.0f;
        const int axis = plane % 3;
        m_file.WriteFloat(axis == 0 ? sign : 0.0f);
        m_file.WriteFloat(axis == 1 ? sign : 0.0f);
        m_file.WriteFloat(axis == 2 ? sign : 0.0f);
        m_file.WriteFloat(grouped ? d[plane] : 1.0f);
    }
}

// The box of the stored positions of the vertices in vertex group `group` (-1: of every
// vertex); the start values when there are none.
void CScmWriter::StoredBounds(int group, C3dVector& min, C3dVector& max) const {
    // The box starts inside out, so the first vertex inside the start range sets both ends.
    min = {SCM_BOUND_START, SCM_BOUND_START, SCM_BOUND_START};
    max = {-SCM_BOUND_START, -SCM_BOUND_START, -SCM_BOUND_START};
    for (int v = 0; v < m_mesh.VertexCount(); ++v) {
        if (group == -1 || m_mesh.IsInVertexGroup(v, group)) {
            const C3dVector& p = m_positions[static_cast<std::size_t>(v)];
            min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
        }
    }
}

void CScmWriter::WriteEventsAndAnimation() {
    m_file.WriteUInt32(1);
    m_file.WriteFixedString(SCM_EVENT_WIDTH, "None");
    m_file.WriteUInt32(1);
    m_file.WriteFixedString(SCM_NAME_WIDTH, "baseframe");
    m_file.WriteUInt32(0);
    m_file.WriteUInt32(1);
    m_file.WriteFloat(30.0f);
    m_file.WriteByte(0);
    // The byte size goes before the records. Without joints it is 0 and no bytes follow.
    m_file.WriteUInt32(static_cast<std::uint32_t>(m_baseFrame.size()));
    WriteRaw(m_baseFrame.data(), m_baseFrame.size());
}

void CScmWriter::WriteBoundsAndScale() {
    C3dVector min;
    C3dVector max;
    // These bounds too are taken over the stored positions, so vertices bound to a joint count
    // with their joint-relative place.
    StoredBounds(-1, min, max);
    m_file.WriteUInt32(1);
    m_file.WriteUInt16(0);
    m_file.WriteUInt16(0);
    for (float value : {min.x, min.y, min.z, max.x, max.y, max.z}) {
        m_file.WriteFloat(value);
    }
    m_file.WriteUInt32(1);
    for (int k = 0; k < 3; ++k) {
        m_file.WriteFloat(1.0f);
    }
}

void CScmWriter::WriteLodRecords() {
    const CLodRecordList& records = m_mesh.LodRecords();
    // The same check that ReadLodBlock applies on loading, made here so that records it would drop
    // are not written.
    const bool written =
        m_withLod && ScmLodRecordsFit(records, m_mesh.VertexCount(), m_mesh.TriangleCount());
    // Leaving the records out because the caller did not ask for them is not a loss and is not
    // reported.
    if (m_withLod && !written) {
        Lose("collapse records that do not fit the mesh");
    }
    // The count and the total are written even when there are no records, as 0 and 0, because the
    // reader expects both.
    const int count = written ? records.RecordCount() : 0;
    std::uint32_t total = 0;
    // The total comes before the records in the file, so the list is walked once for the sizes and
    // again for the data. ScmLodRecordBytes must agree with what the second walk writes.
    for (int r = written ? records.FirstRecord() : -1; r >= 0; r = records.NextRecord(r)) {
        total += ScmLodRecordBytes(records, r);
    }
    m_file.WriteUInt32(static_cast<std::uint32_t>(count));
    m_file.WriteUInt32(total);
    std::uint32_t previous = 0;
    for (int r = written ? records.FirstRecord() : -1; r >= 0; r = records.NextRecord(r)) {
        // Each record starts with the size of the one before it and the first with 0. If the first
        // takes 44 bytes, the second begins with 44.
        m_file.WriteUInt32(previous);
        // The removed count comes before the change count here, although the changes themselves
        // are written first. ReadLodRecord relies on both orders.
        for (int value :
             {records.From(r), records.To(r), records.Sequence(r), records.PreviousSameTo(r),
              records.RemovedCount(r), records.TexChangeCount(r)}) {
            m_file.WriteUInt16(static_cast<unsigned>(value));
        }
        for (int i = 0; i < records.TexChangeCount(r); ++i) {
            const LodTexChange change = records.TexChange(r, i);
            m_file.WriteUInt16(static_cast<unsigned>(change.triangle));
            m_file.WriteUInt16(static_cast<unsigned>(change.corner));
            for (float u : {change.oldU, change.oldV, change.newU, change.newV}) {
                m_file.WriteByte(ScmCoordinateByte(u));
            }
        }
        for (int i = 0; i < records.RemovedCount(r); ++i) {
            m_file.WriteUInt16(static_cast<unsigned>(records.RemovedTriangle(r, i)));
        }
        previous = ScmLodRecordBytes(records, r);
    }
}
