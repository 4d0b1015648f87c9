#pragma once
// Model files in and out by extension. One table drives both the choice of reader or writer and
// the file dialogs' filter, so the two can never disagree.

#include "formats/CScmWriter.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CMesh;
class CPrompter;
class CSkeleton;

struct ModelFormat {
    const char* extension; // with its dot, compared ignoring case
    const char* filterName;
    bool canRead;
    bool canWrite;
};

// The table's order is the format numbers the rest of the program uses.
enum ModelFormatIndex {
    MODEL_3DS,
    MODEL_BVH,
    MODEL_DXF,
    MODEL_FM,
    MODEL_MD2,
    MODEL_OBJ,
    MODEL_KVR,
    MODEL_SCM,
    MODEL_U,
    MODEL_UMS,
    MODEL_X,
    MODEL_FORMAT_COUNT
};

extern const std::array<ModelFormat, MODEL_FORMAT_COUNT> MODEL_FORMATS;

// Why an import or export gave nothing: empty when the user cancelled, otherwise a short reason
// for the status line ("the file has no object 3").
struct MeshIoFailure {
    std::string reason;
    bool Cancelled() const { return reason.empty(); }
};

// Index of the table row whose extension ends the path (from its last "."), or -1.
int ClassifyModelExtension(std::string_view path);
// "Name|*.ext|" for every row, then "All Files (*.*)|*.*||".
std::string BuildModelFilter();
// The model file dialogs' filter: first "All supported files" with every extension this build
// reads (save false) or writes (save true), then BuildModelFilter's rows.
std::string BuildModelDialogFilter(bool save);

// The path given or, when it is empty, the one the user picks in the model file dialog (an
// existing file to read, or any name to save to); none when the user cancelled.
std::optional<std::string> ChooseModelPath(const std::string& path, CPrompter& prompter, bool save);

// Reads a model file into mesh. With an empty path the user picks one. The file is read into a
// temporary first and the user names the mesh; only when all of that succeeded is mesh replaced,
// so a cancelled dialog or an unreadable file leaves mesh exactly as it was. Returns the mesh's
// new source path.
std::optional<std::string> ImportMesh(CMesh& mesh, const std::string& path, CPrompter& prompter,
                                      MeshIoFailure& failure);

// What the project and model files keep beside the mesh; the other writers ignore it.
struct ModelExportExtras {
    const CSkeleton* skeleton = nullptr; // the working skeleton; none: no joints are written
    bool variableLod = false;            // write the collapse records
    ScmTextureLookup textureOf;          // a material's texture; none: the built-in blue one
    std::string notKept;                 // out: what the file could not keep, for the status line
};

// Writes mesh to a model file; with an empty path the user picks one. The file is written beside
// its target under a temporary name and renamed over it only when complete, so a failed write
// never leaves a half-written file under the user's name. On success mesh's source path becomes
// the path written, which is returned.
std::optional<std::string> ExportMesh(CMesh& mesh, const std::string& path, CPrompter& prompter,
                                      MeshIoFailure& failure, ModelExportExtras* extras = nullptr);
