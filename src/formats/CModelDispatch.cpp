/*
 * Brings model files of several formats into one mesh and writes a mesh back out, choosing the
 * reader or writer by a number taken from the path's extension. An import fills a temporary mesh
 * through ReadFormat, has it named, and only then copies it over the caller's. An export runs
 * WriteFormat inside WriteReplacing, which hands it a partial file to fill, and on success records
 * the new path in the mesh. Both clear failure.reason first and return no value when no path is
 * chosen as well as on failure, so an empty reason marks the former.
 */
#include "formats/CModelDispatch.h"

#include "formats/C3dsFile.h"
#include "formats/CFmFile.h"
#include "formats/CMd2File.h"
#include "formats/CObjFile.h"
#include "formats/CPackageFile.h"
#include "formats/CScmFile.h"
#include "formats/PackageModelChoice.h"
#include "formats/ScmMeshChoice.h"
#include "kit/C3dXFile.h"
#include "mesh/CMesh.h"
#include "platform/CPrompter.h"
#include "platform/FormatTable.h"
#include "platform/PathNames.h"
#include "platform/ReplaceFile.h"
#include "skeleton/CBodyShape.h"
#include "skeleton/CBvhFile.h"

// ExportMesh and Unsupported index this table by format number, so the rows must stand in the
// order of the MODEL_ constants. The flags are canRead, then canWrite; .dxf has neither, so
// opening one ends in "AutoCAD Files (*.dxf) are not read by this program".
const std::array<ModelFormat, MODEL_FORMAT_COUNT> MODEL_FORMATS = {{
    {".3ds", "3D Studio Files (*.3ds)", true, true},
    {".bvh", "Biovision Files (*.bvh)", true, false},
    {".dxf", "AutoCAD Files (*.dxf)", false, false},
    {".fm", "Heretic II Files (.fm)", true, false},
    {".md2", "Quake 2 Files (*.md2)", true, false},
    {".obj", "WaveFront Files (*.obj)", true, true},
    {".kvr", "Quorvane (*.kvr)", true, true},
    {".scm", "Rune Models (*.scm)", true, true},
    {".u", "Unreal Packages (*.u)", true, false},
    {".ums", "Rune Packages (*.ums)", true, false},
    {".x", "DirectX Files (*.x)", true, false},
}};

namespace {

// Capacity given to the temporary mesh for each of the four counts Allocate takes. The message in
// TakeKitShape spells the number out and has to change with it.
constexpr int MAX_ELEMENTS = 8192;
constexpr const char* INCOMPLETE_WRITE =
    "the file could not be written in full (is the disk full?)";

std::optional<std::string> Fail(MeshIoFailure& failure, std::string reason) {
    failure.reason = std::move(reason);
    return std::nullopt;
}

std::string Unsupported(int format, bool reading) {
    if (format < 0) {
        return reading ? "the file type is not one this program reads"
                       : "the file type is not one this program writes";
    }
    return std::string(MODEL_FORMATS[static_cast<std::size_t>(format)].filterName) +
           (reading ? " are not read by this program" : " are not written by this program");
}

// Reads an OBJ or 3D Studio file into the temporary, after the "Load All" / "Select Frame"
// choice.
template <class TFile, class TChoice>
bool ReadObjects(const std::string& path, CMesh& temporary, CPrompter& prompter,
                 MeshIoFailure& failure) {
    TFile file;
    TChoice choice;
    if (!file.OpenForImport(path, prompter, true, choice, failure.reason)) {
        return false;
    }
    if (!file.ReadMesh(temporary, choice.object, choice.loadAll)) {
        failure.reason = file.ReadFailure();
        return false;
    }
    return true;
}

// Copies a kit-loaded shape into the temporary: one texture vertex per vertex, the same corners
// for positions and texture coordinates, then the groups and material every model needs to show.
bool TakeKitShape(const CBodyShape& shape, CMesh& temporary, MeshIoFailure& failure) {
    std::vector<MeshTriangle> faces;
    if (!shape.ReadKitFaces(faces)) {
        failure.reason = "the file holds a face that is not a triangle";
        return false;
    }
    std::vector<C3dVector> vertices = shape.ReadKitVertices();
    std::vector<MeshTexVertex> texCoords = shape.ReadKitTexCoords();
    // Faces may number 8193 because the loop below stops at an entry whose corner count is not 3:
    // 8192 triangles followed by one such entry are within the mesh's capacity.
    if (vertices.size() > MAX_ELEMENTS || faces.size() > MAX_ELEMENTS + 1) {
        failure.reason = "the file holds more than 8192 vertices or triangles";
        return false;
    }
    // Each vertex gets its texture vertex in the same turn, so one index serves both lists. Where
    // the shape has fewer coordinates the rest are default ones: with 10 vertices and 4
    // coordinates, vertices 4 to 9 get MeshTexVertex{}.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        temporary.AddVertex(vertices[i]);
        temporary.AddTexVertex(i < texCoords.size() ? texCoords[i] : MeshTexVertex{});
    }
    for (const MeshTriangle& face : faces) {
        if (face.cornerCount != 3) {
            break;
        }
        int t = temporary.AddTriangle(face.index[0], face.index[1], face.index[2]);
        temporary.SetTexTriangle(t, face.index[0], face.index[1], face.index[2]);
    }
    temporary.EnsureDefaults();
    return true;
}

bool ReadX(const std::string& path, CMesh& temporary, MeshIoFailure& failure) {
    CBodyShape shape;
    if (!C3dXFile::Load(path, shape, failure.reason)) {
        return false;
    }
    return TakeKitShape(shape, temporary, failure);
}

// Every bone of a BVH file's skeleton as a small solid; no dialog.
bool ReadBvh(const std::string& path, CMesh& temporary, MeshIoFailure& failure) {
    CBvhFile file;
    if (!file.OpenTextRead(path)) {
        failure.reason = "the file could not be opened";
        return false;
    }
    if (!file.ReadBoneMeshes(temporary)) {
        failure.reason = file.Error();
        return false;
    }
    // A skeleton that reads without error but yields no solids is refused here, as an empty mesh
    // would otherwise pass for a successful import.
    if (temporary.VertexCount() == 0) {
        failure.reason = "the skeleton has no bones";
        return false;
    }
    temporary.EnsureDefaults();
    return true;
}

// The mesh of a project or model file: the only one, or the one the user picks by name.
bool ReadScm(const std::string& path, CMesh& temporary, CPrompter& prompter,
             MeshIoFailure& failure) {
    CScmFile file;
    if (!file.OpenBinaryRead(path)) {
        failure.reason = "the file could not be opened";
        return false;
    }
    int chosen = 0;
    if (!ChooseScmMesh(file, prompter, chosen, failure.reason)) {
        return false;
    }
    if (!file.ReadMesh(temporary, chosen)) {
        failure.reason = file.Error();
        return false;
    }
    return true;
}

// A mesh of a package's SkelModel: the model and the mesh the user picks where there are several.
bool ReadPackage(const std::string& path, CMesh& temporary, CPrompter& prompter,
                 MeshIoFailure& failure) {
    CPackageFile file;
    if (!file.OpenBinaryRead(path)) {
        failure.reason = "the file could not be opened";
        return false;
    }
    int model = 0;
    int mesh = 0;
    if (!ChoosePackageMesh(file, prompter, model, mesh, failure.reason)) {
        return false;
    }
    if (!file.ReadPackageMesh(temporary, model, mesh)) {
        failure.reason = file.Error();
        return false;
    }
    return true;
}

// One frame of a Quake 2 or Heretic II model, the frame the user picks where there are several.
template <class TFile>
bool ReadKeyFrameModel(const std::string& path, CMesh& temporary, CPrompter& prompter,
                       MeshIoFailure& failure) {
    TFile file;
    if (!file.OpenBinaryRead(path)) {
        failure.reason = "the file could not be opened";
        return false;
    }
    int defaultObject = 0;
    int sequence = -1;
    int frame = 0;
    bool loadAll = false;
    // Of the results only frame is used, since ReadMesh takes a single key frame. A false return
    // adds no reason, so failure.reason stays empty as ImportMesh left it.
    if (!file.ChooseImportOption(prompter, "", defaultObject, sequence, frame, loadAll, true)) {
        return false;
    }
    if (!file.ReadMesh(temporary, frame)) {
        failure.reason = file.Error();
        return false;
    }
    return true;
}

// ImportMesh does not consult canRead, so a new readable format needs a case here as well as a
// table row; without one it ends in the default refusal.
bool ReadFormat(int format, const std::string& path, CMesh& temporary, CPrompter& prompter,
                MeshIoFailure& failure) {
    switch (format) {
    case MODEL_3DS:
        return ReadObjects<C3dsFile, C3dsImportChoice>(path, temporary, prompter, failure);
    case MODEL_OBJ:
        return ReadObjects<CObjFile, ObjImportChoice>(path, temporary, prompter, failure);
    case MODEL_BVH:
        return ReadBvh(path, temporary, failure);
    case MODEL_X:
        return ReadX(path, temporary, failure);
    case MODEL_KVR:
    case MODEL_SCM:
        return ReadScm(path, temporary, prompter, failure);
    case MODEL_U:
    case MODEL_UMS:
        return ReadPackage(path, temporary, prompter, failure);
    case MODEL_FM:
        return ReadKeyFrameModel<CFmFile>(path, temporary, prompter, failure);
    case MODEL_MD2:
        return ReadKeyFrameModel<CMd2File>(path, temporary, prompter, failure);
    default:
        failure.reason = Unsupported(format, true);
        return false;
    }
}

// Every format but the project and model files and the packages names the mesh through the user,
// who is offered "mesh"; those keep the name their reader gives it.
bool NameMesh(int format, CMesh& temporary, CPrompter& prompter) {
    const bool named =
        format == MODEL_KVR || format == MODEL_SCM || format == MODEL_U || format == MODEL_UMS;
    // A project, model or package mesh that comes without a name falls through to the question
    // below.
    if (named && !temporary.MeshName().empty()) {
        return true;
    }
    std::optional<std::string> name =
        prompter.AskName("Please enter a name for this mesh:", "mesh");
    if (!name) {
        // Cancelling the name abandons the whole import; ImportMesh has not yet touched the
        // caller's mesh.
        return false;
    }
    temporary.SetMeshName(*name);
    return true;
}

// The file is written under the temporary name partial; its header names the user's target.
std::optional<std::string> WriteScm(CMesh& mesh, const std::string& partial,
                                    const std::string& target, ModelExportExtras* extras,
                                    MeshIoFailure& failure) {
    // extras may be null; the default-built local then takes its place, so WriteMesh is called the
    // same way in both cases. The local must outlive that call, as given refers to it.
    ModelExportExtras none;
    ModelExportExtras& given = extras != nullptr ? *extras : none;
    CScmFile file;
    if (!file.OpenBinaryWrite(partial)) {
        return Fail(failure, "the file could not be created");
    }
    // Has to come before WriteMesh, so that the header carries the user's path and not partial.
    file.SetTargetPath(target);
    std::optional<std::string> written =
        file.WriteMesh(mesh, given.textureOf, given.skeleton, given.variableLod, given.notKept);
    // Closed before either result is judged, so the failure path shuts the file too, and output
    // that cannot be stored at closing turns a finished write into a failure. When both fail, the
    // writer's own reason is the one reported.
    const bool stored = file.Close();
    if (!written) {
        return Fail(failure, file.Error());
    }
    return stored ? written : Fail(failure, INCOMPLETE_WRITE);
}

std::optional<std::string> Write3ds(const CMesh& mesh, const std::string& path,
                                    MeshIoFailure& failure) {
    C3dsFile file;
    if (!file.OpenBinaryWrite(path)) {
        return Fail(failure, "the file could not be created");
    }
    std::optional<std::string> written = file.WriteMesh(mesh);
    const bool stored = file.Close();
    if (!written) {
        return Fail(failure, file.Error());
    }
    return stored ? written : Fail(failure, INCOMPLETE_WRITE);
}

// Here path is the partial file to fill and target the path the user chose; only WriteScm needs
// the latter, and extras go to it alone.
std::optional<std::string> WriteFormat(int format, CMesh& mesh, const std::string& path,
                                       const std::string& target, ModelExportExtras* extras,
                                       MeshIoFailure& failure) {
    if (format == MODEL_KVR || format == MODEL_SCM) {
        return WriteScm(mesh, path, target, extras, failure);
    }
    if (format == MODEL_3DS) {
        return Write3ds(mesh, path, failure);
    }
    // ExportMesh has turned away rows without canWrite, so this answers only for a row marked
    // writable that has no branch here.
    if (format != MODEL_OBJ) {
        return Fail(failure, Unsupported(format, false));
    }
    CObjFile file;
    if (!file.OpenTextWrite(path)) {
        return Fail(failure, "the file could not be created");
    }
    std::optional<std::string> written = file.WriteMesh(mesh);
    const bool stored = file.Close();
    if (!written) {
        return Fail(failure, file.Error().empty() ? "the file could not be written" : file.Error());
    }
    return stored ? written : Fail(failure, INCOMPLETE_WRITE);
}

} // namespace

int ClassifyModelExtension(std::string_view path) {
    return ClassifyExtension(path, MODEL_FORMATS);
}

std::string BuildModelFilter() {
    return BuildFilter(MODEL_FORMATS);
}

std::string BuildModelDialogFilter(bool save) {
    // A format can be supported in one direction only: .bvh passes for opening and fails for
    // saving.
    return BuildSupportedFirstFilter(MODEL_FORMATS, [save](const ModelFormat& format) {
        return save ? format.canWrite : format.canRead;
    });
}

std::optional<std::string> ChooseModelPath(const std::string& path, CPrompter& prompter,
                                           bool save) {
    if (!path.empty()) {
        return path;
    }
    FileRequest request;
    request.filter = BuildModelDialogFilter(save);
    request.defaultExtension = "3ds";
    request.mustExist = !save;
    return save ? prompter.AskSaveFile(request) : prompter.AskOpenFile(request);
}

// The steps up to CopyFrom work on the temporary, so a file that cannot be read or a cancelled
// name leaves the caller's mesh as it was.
std::optional<std::string> ImportMesh(CMesh& mesh, const std::string& path, CPrompter& prompter,
                                      MeshIoFailure& failure) {
    failure.reason.clear();
    std::optional<std::string> asked = ChooseModelPath(path, prompter, false);
    if (!asked) {
        return std::nullopt;
    }
    const std::string& chosen = *asked;
    int format = ClassifyModelExtension(chosen);
    CMesh temporary;
    if (!temporary.Allocate(MAX_ELEMENTS, MAX_ELEMENTS, MAX_ELEMENTS, MAX_ELEMENTS)) {
        return Fail(failure, "there is not enough memory");
    }
    if (!ReadFormat(format, chosen, temporary, prompter, failure)) {
        return std::nullopt;
    }
    temporary.SetTriangleCount(temporary.TriangleCount());
    temporary.SetSourcePath(FullPath(chosen));
    if (!NameMesh(format, temporary, prompter)) {
        return std::nullopt;
    }
    // A copy that fails may have filled part of the mesh, so it is emptied; this is the one
    // failure that costs the caller the old contents.
    if (!mesh.CopyFrom(temporary)) {
        mesh.Clear();
        return Fail(failure, "there is not enough memory");
    }
    return mesh.SourcePath();
}

std::optional<std::string> ExportMesh(CMesh& mesh, const std::string& path, CPrompter& prompter,
                                      MeshIoFailure& failure, ModelExportExtras* extras) {
    failure.reason.clear();
    std::optional<std::string> asked = ChooseModelPath(path, prompter, true);
    if (!asked) {
        return std::nullopt;
    }
    const std::string& chosen = *asked;
    int format = ClassifyModelExtension(chosen);
    // Refused before WriteReplacing runs, so an unwritable format never gets as far as a partial
    // file. The sign test comes first because a negative number cannot index the table.
    if (format < 0 || !MODEL_FORMATS[static_cast<std::size_t>(format)].canWrite) {
        return Fail(failure, Unsupported(format, false));
    }
    const bool written = WriteReplacing(
        chosen,
        [&](const std::string& partial, std::string& reason) {
            // Only success or failure is kept: the string the writer returns is discarded, and the
            // caller gets the mesh's source path instead.
            const bool done =
                WriteFormat(format, mesh, partial, chosen, extras, failure).has_value();
            reason = failure.reason;
            return done;
        },
        failure.reason);
    if (!written) {
        return std::nullopt;
    }
    // Changed only after the target has been written; a failed export leaves the mesh with its
    // former source path.
    mesh.SetSourcePath(FullPath(chosen));
    return mesh.SourcePath();
}
