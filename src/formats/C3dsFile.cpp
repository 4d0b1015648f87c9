/*
 * Reads meshes and vertex animations from the objects of a 3D Studio file and writes a mesh back
 * to one. A scan first records each object's name and offset; single objects and frames are then
 * read straight from those offsets, while a load of everything runs the reader over the whole
 * file. C3dsReader and C3dsWriter do the parsing and writing, and this class chooses the objects,
 * checks the result and keeps the error text. A refused read clears its target, so callers get a
 * complete result or an empty one.
 */
#include "formats/C3dsFile.h"

#include "formats/C3dsReader.h"
#include "formats/C3dsWriter.h"
#include "mesh/CMesh.h"
#include "platform/PathNames.h"
#include "skeleton/CAnimation.h"

#include <memory>
#include <vector>

// Vertex animations read from 3D Studio files play at this rate; the objects carry no rate.
constexpr float C3DS_FRAME_RATE = 15.0f;

bool C3dsFile::ChooseImportOption(CPrompter& prompter, const std::string& title, int& defaultObject,
                                  int& sequence, int& object, bool& loadAll, bool framesMode) {
    return ChooseLoadAllOption(prompter, title, defaultObject, sequence, object, loadAll,
                               framesMode);
}

// False has two meanings: with a reason the file could not be opened, with an empty reason the
// choice of what to import returned false.
bool C3dsFile::OpenForImport(const std::string& path, CPrompter& prompter, bool framesMode,
                             C3dsImportChoice& choice, std::string& reason) {
    reason.clear();
    if (!OpenBinaryRead(path)) {
        reason = "the file could not be opened";
        return false;
    }
    int defaultObject = 0;
    return ChooseImportOption(prompter, "", defaultObject, choice.sequence, choice.object,
                              choice.loadAll, framesMode);
}

std::string C3dsFile::ReadFailure() const {
    return m_error.empty() ? "the file could not be read" : m_error;
}

// The scan is marked as done even when it failed. Its error is kept apart from m_error, which each
// read clears, so that later reads can still report it.
void C3dsFile::ScanObjects() {
    ClearObjects();
    C3dsReader reader(*this, C3dsReadMode::Scan, nullptr);
    m_scanError = reader.ReadFile() ? "" : reader.Error();
    SetScanned();
}

// Empties the mesh so that no half-read geometry remains, and returns false so that callers can
// refuse and return in one statement.
bool C3dsFile::Refuse(CMesh& mesh, const std::string& reason) {
    mesh.Clear();
    m_error = reason;
    return false;
}

// A failed scan refuses every object, even one listed before the scan broke off, since the list
// may be incomplete.
bool C3dsFile::ReadOneObject(CMesh& mesh, int object) {
    EnsureScanned();
    if (!m_scanError.empty()) {
        return Refuse(mesh, m_scanError);
    }
    if (object < 0 || object >= ObjectCount()) {
        return Refuse(mesh, "the file has no object " + std::to_string(object));
    }
    const ObjectEntry& row = Object(object);
    mesh.SetObjectName(row.name);
    mesh.SetMeshName(row.name);
    C3dsReader reader(*this, C3dsReadMode::SingleObject, &mesh);
    if (!reader.ReadTriangleMeshAt(row.offset, row.name)) {
        return Refuse(mesh, reader.Error());
    }
    reader.FinishMesh();
    return true;
}

// There is no single object to pick here, so only 0 and -1 are accepted; object 3 together with
// loadAll is refused. The object is named after the file: the title "ship" gives "ship1".
bool C3dsFile::ReadEveryObject(CMesh& mesh, int object) {
    if (object != 0 && object != -1) {
        return Refuse(mesh, "object " + std::to_string(object) + " cannot be read with all");
    }
    mesh.SetObjectName(GetFileTitle() + "1");
    C3dsReader reader(*this, C3dsReadMode::AllObjects, &mesh);
    if (!reader.ReadFile()) {
        return Refuse(mesh, reader.Error());
    }
    reader.FinishMesh();
    return true;
}

// Faces that no material group names would be left out of the display and of every file the
// mesh is written to: they join the group "default", as all faces do in a file without groups.
void C3dsFile::GroupLooseTriangles(CMesh& mesh) {
    // The group is looked up or created at the first loose triangle, so a fully grouped mesh gains
    // no empty "default" group, and an existing one is reused. A mesh without groups passes
    // through unchanged.
    int group = MESH_NONE;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        if (mesh.TriangleGroup(t) != MESH_NONE || mesh.TriGroupCount() == 0) {
            continue;
        }
        if (group == MESH_NONE) {
            group = mesh.FindTriGroup("default");
            group = group != MESH_NONE ? group : mesh.CreateTriGroup("default");
        }
        mesh.SetTriangleGroup(t, group);
    }
}

bool C3dsFile::ReadMesh(CMesh& mesh, int object, bool loadAll) {
    mesh.Clear();
    m_error.clear();
    const bool read = loadAll ? ReadEveryObject(mesh, object) : ReadOneObject(mesh, object);
    if (!read) {
        return false;
    }
    // A read can succeed and still yield nothing to show, so an empty mesh is refused as well.
    if (mesh.TriangleCount() == 0 || mesh.VertexCount() == 0) {
        return Refuse(mesh, "the file holds no triangles");
    }
    mesh.SetTriangleCount(mesh.TriangleCount());
    GroupLooseTriangles(mesh);
    mesh.EnsureDefaults();
    return true;
}

bool C3dsFile::Refuse(CAnimation& animation, const std::string& reason) {
    animation.ClearAnimation();
    m_error = reason;
    return false;
}

bool C3dsFile::ReadFrames(CAnimation& animation, int sequence, int frame, bool loadAll) {
    animation.ClearAnimation();
    m_error.clear();
    EnsureScanned();
    std::vector<std::string> names;
    int listed = 0;
    ListFrameNames(listed, names, loadAll ? 1 : 0);
    int first = 0;
    int count = 0;
    // SelectFrames turns the sequence and frame into a range of the listed names. An empty range
    // is refused too, and a failed scan is then named as the cause, as it explains the missing
    // names.
    if (!CAnimation::SelectFrames(first, count, names, sequence, frame) || count < 1) {
        return Refuse(animation,
                      m_scanError.empty() ? "the file has no such sequence or frame" : m_scanError);
    }
    // The frames are read from objects first to first + count - 1: first 2 and count 3 need
    // objects 2, 3 and 4, so at least five objects.
    if (first + count > ObjectCount()) {
        return Refuse(animation, "the file has fewer objects than the frames chosen");
    }
    if (!ReadFrameObjects(animation, first, count, loadAll)) {
        return false;
    }
    // Named after the first frame read, so that a later sequence is not named after the first.
    std::string base;
    int number = 0;
    SplitFrameName(names[static_cast<std::size_t>(first)], base, number);
    animation.SetName(base);
    return true;
}

// The first object gives the triangles and the vertex count; each frame then reads only the
// vertex positions of its object over the first one's.
bool C3dsFile::ReadFrameObjects(CAnimation& animation, int first, int count, bool loadAll) {
    auto mesh = std::make_unique<CMesh>();
    if (!mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS,
                        MESH_MAX_ELEMENTS)) {
        return Refuse(animation, "out of memory");
    }
    // With loadAll, ReadEveryObject refuses a first object other than 0 or -1. On failure ReadMesh
    // has already set m_error, which is passed on while the animation is cleared.
    if (!ReadMesh(*mesh, first, loadAll)) {
        return Refuse(animation, m_error);
    }
    // Every frame gets room for the vertex count of this first mesh, so the mesh has to be read
    // before the frames are allocated.
    if (!animation.AllocVertexFrames(count, mesh->VertexCount())) {
        return Refuse(animation, "out of memory");
    }
    animation.SetKind(ANIMATION_KIND_VERTEX);
    animation.SetFrameRate(C3DS_FRAME_RATE);
    // The mesh just read already is the only frame, so its object need not be read again.
    if (count == 1) {
        CAnimation::EncodeVertexFrame(*mesh, *animation.GetVertexFrame(0));
        return true;
    }
    // The same mesh is reused, so each frame must be encoded before the next object overwrites its
    // positions. One unreadable object drops the whole animation, the frames already encoded
    // included.
    for (int i = 0; i < count; ++i) {
        const ObjectEntry& row = Object(first + i);
        C3dsReader reader(*this, C3dsReadMode::Frames, mesh.get());
        if (!reader.ReadTriangleMeshAt(row.offset, row.name)) {
            return Refuse(animation, "frame '" + std::string(row.name) + "': " + reader.Error());
        }
        CAnimation::EncodeVertexFrame(*mesh, *animation.GetVertexFrame(i));
    }
    return true;
}

// Works on a unified copy, in which each vertex has one texture vertex, and leaves the given mesh
// alone. Vertices are split for this, so a mesh under the limit can still be refused: 5000
// vertices with two texture vertices each become 10000, more than 8192. The file must already be
// open; the result is its full path, or none with the cause in m_error.
std::optional<std::string> C3dsFile::WriteMesh(const CMesh& mesh) {
    m_error.clear();
    CMesh unified;
    std::vector<int> origin;
    if (!unified.UnifyVertices(mesh, origin)) {
        m_error = "the mesh has no vertices, a corner outside its elements, or more than 8192 "
                  "vertices once each keeps one texture vertex";
        return std::nullopt;
    }
    C3dsWriter writer(*this, unified);
    if (!IsOpen() || !writer.Write()) {
        m_error = "the file could not be written";
        return std::nullopt;
    }
    return FullPath(GetFilePath());
}
