#pragma once
// Wavefront OBJ files: the "o" statements are the objects of the table. A file is read as one
// object, as all objects at once (vertex groups from the objects), or as a run of objects that
// become the frames of a vertex animation; a mesh is written as one file with its triangle
// groups and materials.
//
// Reading opens the file with OpenTextRead, writing with OpenTextWrite; the caller closes it.
// The first operation that needs the file's text loads all of it at once (files larger than
// OBJ_MAX_FILE_BYTES are refused); the object scan and every read then share those bytes.
// A read that fails leaves the mesh empty and says why in Error(), with the line number when a
// line is at fault.

#include "formats/CObjReader.h"
#include "platform/CDataFile.h"
#include "platform/CWholeText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CAnimation;
class CMesh;

// Largest file read, in bytes: far beyond what the elements a mesh holds can fill, even as the
// many objects of an animation, while a file of this size still fits in memory at once.
constexpr std::int64_t OBJ_MAX_FILE_BYTES = std::int64_t{256} << 20;

// What the user chose to import from a file of several objects.
struct ObjImportChoice {
    int sequence = -1; // chosen sequence, -1 when a frame was chosen
    int object = 0;    // chosen object (the first frame of a chosen sequence)
    bool loadAll = false;
};

class CObjFile : public CDataFile {
public:
    // "Load All" or one frame, when the file holds more than one object.
    bool ChooseImportOption(CPrompter& prompter, const std::string& title, int& defaultObject,
                            int& sequence, int& object, bool& loadAll, bool framesMode) override;

    // Reads object `object` of the table into the mesh, or with loadAll the whole file (object
    // 0 or -1). The mesh is cleared first; its object and mesh names become the row's name, or
    // the file title + "1" with loadAll. Groups, materials and texture vertices the file lacks
    // are completed as for every import; one object read alone gets one vertex group per
    // triangle group. False, the mesh empty, for an object outside the table, a file or object
    // without vertices, or a file fault.
    bool ReadMesh(CMesh& mesh, int object, bool loadAll);

    // Reads the run of objects that sequence and frame select (as CAnimation::SelectFrames over
    // the frame names; with loadAll the whole file is the one frame) as the frames of a vertex
    // animation at 15 frames per second, named after the base name of the first frame read.
    // Every object must hold as many vertices as the first. False, the animation cleared, when
    // the choice selects nothing or an object cannot be read.
    bool ReadFrames(CAnimation& animation, int sequence, int frame, bool loadAll);

    // Writes the mesh; the full path of the file written, or none when writing failed.
    std::optional<std::string> WriteMesh(const CMesh& mesh);

    // Why the last read or write failed.
    const std::string& Error() const { return m_error; }

    // Opens the file and asks what to import, offering frame names (framesMode) or sequence
    // names. False when the file cannot be opened or read (reason given) or the user cancelled
    // (reason empty).
    bool OpenForImport(const std::string& path, CPrompter& prompter, bool framesMode,
                       ObjImportChoice& choice, std::string& reason);
    // The reason of the last failed read, never empty.
    std::string ReadFailure() const;

protected:
    // One row per "o" statement, starting at the "o" line or the blank and comment lines right
    // before it; a file without "o" is one object named file title + "1".
    void ScanObjects() override;

private:
    bool Refuse(CMesh& mesh, const std::string& reason);
    bool Refuse(CAnimation& animation, const std::string& reason);

    // Where each row's reading starts, parallel to the object table.
    std::vector<ObjReadStart> m_starts;
    std::string m_error;
    CWholeText m_text{OBJ_MAX_FILE_BYTES};
};
