/*
 * Turns the text of an OBJ file into a mesh or into the frames of a vertex animation, and passes
 * writing on to CObjWriter. ScanObjects walks the text once and records, for each object, where
 * reading has to begin; ReadMesh hands such a start to CObjReader, and ReadFrames calls ReadMesh
 * once per frame. All of them work on the text held in m_text, so the file must be opened first. A
 * failed read goes through Refuse, which empties the target and keeps the reason in m_error.
 */
#include "formats/CObjFile.h"

#include "formats/CObjWriter.h"
#include "mesh/CMesh.h"
#include "platform/CTextLines.h"
#include "platform/PathNames.h"
#include "skeleton/CAnimation.h"

#include <memory>

// Vertex animations read from OBJ files play at this rate; the format has no rate of its own.
constexpr float OBJ_FRAME_RATE = 15.0f;

bool CObjFile::ChooseImportOption(CPrompter& prompter, const std::string& title, int& defaultObject,
                                  int& sequence, int& object, bool& loadAll, bool framesMode) {
    return ChooseLoadAllOption(prompter, title, defaultObject, sequence, object, loadAll,
                               framesMode);
}

bool CObjFile::OpenForImport(const std::string& path, CPrompter& prompter, bool framesMode,
                             ObjImportChoice& choice, std::string& reason) {
    reason.clear();
    if (!OpenTextRead(path)) {
        reason = "the file could not be opened";
        return false;
    }
    // Loaded before the question is asked, so a file that is too large or unreadable is refused
    // without showing a dialog.
    if (!m_text.Load(*this)) {
        reason = m_text.Failure();
        return false;
    }
    int defaultObject = 0;
    // A cancel returns false with the reason still empty from the clear above, which is how
    // callers tell it from a fault.
    return ChooseImportOption(prompter, "", defaultObject, choice.sequence, choice.object,
                              choice.loadAll, framesMode);
}

std::string CObjFile::ReadFailure() const {
    return m_error.empty() ? "the file could not be read" : m_error;
}

// A file that cannot be loaded scans as an empty one; its reads are refused with the reason.
void CObjFile::ScanObjects() {
    ClearObjects();
    m_starts.clear();
    m_text.Load(*this);
    CTextLines lines(m_text.Text());
    ObjReadStart candidate;
    std::array<int, OBJ_ELEMENT_KINDS> counts{};
    int lineNumber = 0;
    std::string_view text;
    CObjLine line;
    while (lines.Next(text)) {
        ++lineNumber;
        line.Assign(text);
        if (line.IsSkipped()) {
            continue;
        }
        // Uses candidate before this line updates it. A start is stored only when AddObject took
        // the row, which keeps m_starts parallel to the table.
        if (line.Statement() == "o" && AddObject(std::string(line.Operand(0)), candidate.offset)) {
            m_starts.push_back(candidate);
        }
        int kind = line.ElementKind();
        if (kind >= 0) {
            ++counts[kind];
        }
        candidate = {static_cast<std::int64_t>(lines.Position()), lineNumber + 1, counts};
    }
    // Without any "o" the single row starts at the top of the file with all counts zero.
    if (ObjectCount() == 0 && AddObject(GetFileTitle() + "1", 0)) {
        m_starts.push_back(ObjReadStart{});
    }
    SetScanned();
}

bool CObjFile::Refuse(CMesh& mesh, const std::string& reason) {
    mesh.Clear();
    m_error = reason;
    return false;
}

bool CObjFile::ReadMesh(CMesh& mesh, int object, bool loadAll) {
    mesh.Clear();
    m_error.clear();
    if (!m_text.Load(*this)) {
        return Refuse(mesh, m_text.Failure());
    }
    // The default start is the top of the file, which is what loadAll reads from; only a single
    // object needs the scan and its stored start.
    ObjReadStart start;
    std::string name = GetFileTitle() + "1";
    if (loadAll) {
        if (object != 0 && object != -1) {
            return Refuse(mesh, "object " + std::to_string(object) + " cannot be read with all");
        }
    } else {
        EnsureScanned();
        if (object < 0 || object >= ObjectCount() ||
            static_cast<std::size_t>(object) >= m_starts.size()) {
            return Refuse(mesh, "the file has no object " + std::to_string(object));
        }
        start = m_starts[static_cast<std::size_t>(object)];
        name = Object(object).name;
    }
    mesh.SetObjectName(name);
    mesh.SetMeshName(name);
    CObjReader reader(m_text.Text(), mesh, loadAll);
    if (!reader.Read(start)) {
        return Refuse(mesh, reader.Error());
    }
    return true;
}

bool CObjFile::Refuse(CAnimation& animation, const std::string& reason) {
    animation.ClearAnimation();
    m_error = reason;
    return false;
}

// The animation is named after the first frame actually read, so that choosing a later
// sequence does not name it after the file's first one.
bool CObjFile::ReadFrames(CAnimation& animation, int sequence, int frame, bool loadAll) {
    animation.ClearAnimation();
    m_error.clear();
    EnsureScanned();
    std::vector<std::string> names;
    int count = 0;
    // With loadAll the whole file counts as one frame, and ReadMesh then accepts no object above
    // 0.
    ListFrameNames(count, names, loadAll ? 1 : 0);
    int first = 0;
    int run = 0;
    if (!CAnimation::SelectFrames(first, run, names, sequence, frame) || run < 1) {
        return Refuse(animation, "the file has no such sequence or frame");
    }
    // One mesh serves the whole run, since ReadMesh clears it before each object.
    auto mesh = std::make_unique<CMesh>();
    if (!mesh->Allocate(MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS, MESH_MAX_ELEMENTS,
                        MESH_MAX_ELEMENTS)) {
        return Refuse(animation, "out of memory");
    }
    // Table rows first to first + run - 1 become frames 0 to run - 1: with first 4 and run 3,
    // objects 4, 5 and 6 fill frames 0, 1 and 2.
    for (int i = 0; i < run; ++i) {
        const std::string& name = names[static_cast<std::size_t>(first + i)];
        if (!ReadMesh(*mesh, first + i, loadAll)) {
            // The message is put together from the m_error ReadMesh left before Refuse overwrites
            // it.
            return Refuse(animation, "frame '" + name + "': " + m_error);
        }
        if (i == 0) {
            // The first object fixes the vertex count for all frames, so storage can only be made
            // once it has been read; a later object with another count is refused below.
            if (!animation.AllocVertexFrames(run, mesh->VertexCount())) {
                return Refuse(animation, "out of memory");
            }
            std::string base;
            int number = 0;
            SplitFrameName(name, base, number);
            animation.SetKind(ANIMATION_KIND_VERTEX);
            animation.SetFrameRate(OBJ_FRAME_RATE);
            animation.SetName(base);
        } else if (mesh->VertexCount() != animation.VerticesPerFrame()) {
            return Refuse(animation, "frame '" + name + "' has " +
                                         std::to_string(mesh->VertexCount()) +
                                         " vertices, the first frame " +
                                         std::to_string(animation.VerticesPerFrame()));
        }
        VertexFrame* vertexFrame = animation.GetVertexFrame(i);
        if (vertexFrame == nullptr) {
            return Refuse(animation, "the frames could not be made");
        }
        CAnimation::EncodeVertexFrame(*mesh, *vertexFrame);
    }
    return true;
}

std::optional<std::string> CObjFile::WriteMesh(const CMesh& mesh) {
    m_error.clear();
    CObjWriter writer(*this, mesh);
    // Success here is not final: the caller still has to close the file and check that result, as
    // WriteFormat does.
    if (!IsOpen() || !writer.Write()) {
        m_error = "the file could not be written";
        return std::nullopt;
    }
    return FullPath(GetFilePath());
}
