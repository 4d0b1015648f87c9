#pragma once
// 3D Studio files: the triangle-mesh objects of the file are the objects of the table. A file
// is read as one object, as all objects at once (a vertex group per object), or as a run of
// objects that become the frames of a vertex animation; a mesh is written as one object with a
// material per material of the mesh. Only geometry, mapping coordinates and material group
// names are read; material definitions, lights, cameras and key-frame data are passed over.
//
// Reading opens the file with OpenBinaryRead, writing with OpenBinaryWrite; the caller closes
// it. A read that fails leaves the mesh or animation empty and says why in Error().

#include "platform/CDataFile.h"

#include <optional>
#include <string>

class CAnimation;
class CMesh;

// What the user chose to import from a file of several objects.
struct C3dsImportChoice {
    int sequence = -1; // chosen sequence, -1 when a frame was chosen
    int object = 0;    // chosen object (the first frame of a chosen sequence)
    bool loadAll = false;
};

class C3dsFile : public CDataFile {
public:
    // "Load All" or one frame, when the file holds more than one object.
    bool ChooseImportOption(CPrompter& prompter, const std::string& title, int& defaultObject,
                            int& sequence, int& object, bool& loadAll, bool framesMode) override;

    // Reads object `object` of the table into the mesh (its vertices in a vertex group of the
    // object's name, which also names the mesh), or with loadAll every object (object 0 or -1;
    // the object name is then file title + "1"). The mesh is cleared first; faces of no
    // material group join the group "default", and the mesh is completed with the groups,
    // material and texture vertices every import has. False, the mesh empty, for an object
    // outside the table, a file without triangles or a file fault.
    bool ReadMesh(CMesh& mesh, int object, bool loadAll);

    // Reads the run of objects that sequence and frame select (as CAnimation::SelectFrames over
    // the frame names; with loadAll the whole file is the one frame) as the frames of a vertex
    // animation at 15 frames per second, named after the base name of the first frame name.
    // Every object must hold as many vertices as the first. False, the animation cleared, when
    // the choice selects nothing or an object cannot be read.
    bool ReadFrames(CAnimation& animation, int sequence, int frame, bool loadAll);

    // Writes the mesh from offset 0, one vertex per wedge of the mesh; the full path of the file
    // written, or none when the mesh cannot be written so (no vertices, more than 8192 wedges)
    // or the file refused the bytes.
    std::optional<std::string> WriteMesh(const CMesh& mesh);

    const std::string& Error() const { return m_error; }
    // The reason of the last failed read, never empty.
    std::string ReadFailure() const;

    // Opens the file and asks what to import, offering frame names (framesMode) or sequence
    // names. False when the file cannot be opened (reason given) or the user cancelled (reason
    // empty).
    bool OpenForImport(const std::string& path, CPrompter& prompter, bool framesMode,
                       C3dsImportChoice& choice, std::string& reason);

protected:
    // One row per triangle-mesh chunk: its object's name and the chunk's offset. A file whose
    // chunks are broken keeps the rows found before the fault, which a read then reports.
    void ScanObjects() override;

private:
    bool ReadOneObject(CMesh& mesh, int object);
    bool ReadEveryObject(CMesh& mesh, int object);
    bool ReadFrameObjects(CAnimation& animation, int first, int count, bool loadAll);
    static void GroupLooseTriangles(CMesh& mesh);
    bool Refuse(CMesh& mesh, const std::string& reason);
    bool Refuse(CAnimation& animation, const std::string& reason);

    std::string m_scanError;
    std::string m_error;
};
