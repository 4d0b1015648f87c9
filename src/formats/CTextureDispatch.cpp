/*
 * Turns a path into textures by its extension: one image for a caller's texture, or a batch
 * appended to the library. Both routes settle the path in ChoosePath, classify it against their
 * own table and switch to a helper that opens the file. For model files and packages the two
 * routes meet in LoadFromModelFile and LoadFromPackage; the batch passes a name for each texture,
 * so the image chooser stays out of it. Failures travel up as a reason string, and a failed result
 * with an empty reason means the user cancelled.
 */
#include "formats/CTextureDispatch.h"

#include "formats/CPackageFile.h"
#include "formats/CScmFile.h"
#include "formats/PackageModelChoice.h"
#include "formats/ScmMeshChoice.h"
#include "platform/CPrompter.h"
#include "platform/FormatTable.h"
#include "textures/CKvrTexture.h"
#include "textures/CPcxFile.h"
#include "textures/CTextureLibrary.h"
#include "textures/CTgaFile.h"
#include "textures/ImageChooser.h"

#include <algorithm>
#include <memory>

// Rows must stay in the order of TextureFormatIndex, because LoadImageFile compares the classified
// row with those enumerators: ".pcx" is row 1 and TEXTURE_PCX is 1. A forgotten row still compiles
// and leaves a null extension in the last place.
const std::array<TextureFormat, TEXTURE_FORMAT_COUNT> TEXTURE_FORMATS = {{
    {".bmp", "Windows Bitmaps (*.bmp)", true},
    {".pcx", "PC Paintbrush (*.pcx)", true},
    {".kvr", "Quorvane (*.kvr)", true},
    {".scm", "Rune Models (*.scm)", true},
    {".tga", "Targa Images (*.tga)", true},
    {".u", "Unreal Packages (*.u)", true},
    {".ums", "Rune Packages (*.ums)", true},
    {".utx", "Unreal Textures (*.utx)", true},
}};

// Same rule as above, with TextureImportIndex. The flag feeds the filter predicate in ChoosePath;
// ImportTextures has a case for the two false rows as well, so a path given directly still reaches
// its own branch.
const std::array<TextureFormat, IMPORT_FORMAT_COUNT> TEXTURE_IMPORT_FORMATS = {{
    {".kvr", "Quorvane (*.kvr)", true},
    {".scm", "Rune Models (*.scm)", true},
    {".u", "Unreal Packages (*.u)", true},
    {".ums", "Rune Packages (*.ums)", false},
    {".utx", "Unreal Textures (*.utx)", true},
    {".x", "DirectX Files (*.x)", false},
}};

namespace {

// A path that is given comes back as it is, without a question or a check that the file exists.
// Only an empty one opens the dialog, and a dialog without an answer gives nullopt, which both
// callers return as a cancel.
template <std::size_t N>
std::optional<std::string> ChoosePath(const std::string& path, CPrompter& prompter,
                                      const std::array<TextureFormat, N>& table,
                                      const char* defaultExtension) {
    if (!path.empty()) {
        return path;
    }
    FileRequest request;
    request.filter =
        BuildSupportedFirstFilter(table, [](const TextureFormat& row) { return row.canRead; });
    request.defaultExtension = defaultExtension;
    request.mustExist = true;
    return prompter.AskOpenFile(request);
}

// Sets the reason and yields the empty result in one expression, for the branches that refuse a
// kind of file outright.
std::optional<std::string> Refuse(std::string& reason, std::string why) {
    reason = std::move(why);
    return std::nullopt;
}

// The file object lives only as long as this call, so load must take all it needs before it
// returns. Only a failed open sets reason here; load reports its own failures through the same
// string, which the callers' lambdas capture.
template <class File, class Load>
bool LoadCodecFile(const std::string& path, std::string& reason, Load load) {
    File file;
    if (!file.OpenBinaryRead(path)) {
        reason = "the file could not be opened";
        return false;
    }
    return load(file);
}

bool LoadModelFileTexture(CKvrTexture& texture, const std::string& path, CPrompter& prompter,
                          std::string& reason) {
    CScmFile file;
    if (!file.OpenBinaryRead(path)) {
        reason = "the file could not be opened";
        return false;
    }
    // No name is passed, so a file with two or more textures brings up the chooser.
    return LoadFromModelFile(texture, file, std::nullopt, prompter, reason);
}

bool LoadPackageTexture(CKvrTexture& texture, const std::string& path, CPrompter& prompter,
                        std::string& reason) {
    CPackageFile file;
    if (!file.OpenBinaryRead(path)) {
        reason = "the file could not be opened";
        return false;
    }
    return LoadFromPackage(texture, file, std::nullopt, prompter, reason);
}

// The name the user picked: the entry chosen, or the text typed when it matches none.
std::string ChosenName(const NameListAnswer& answer, const std::vector<std::string>& names) {
    // With three names, index 2 gives the third name, while -1 or 3 falls through to the typed
    // text. That text is not checked here; the caller's export lookup decides whether it names a
    // texture.
    if (answer.index >= 0 && answer.index < int(names.size())) {
        return names[std::size_t(answer.index)];
    }
    return answer.text;
}

// The export of the texture LoadFromPackage reads; 0 when there is none (reason set) or the
// pick was cancelled (reason empty).
int ChoosePackageTexture(CPackageFile& file, const std::vector<std::string>& names,
                         const std::optional<std::string>& name, CPrompter& prompter,
                         std::string& reason) {
    std::string chosen;
    if (name) {
        chosen = *name;
    } else if (names.size() < 2) {
        if (names.empty()) {
            reason = "the file holds no texture";
            return 0;
        }
        chosen = names[0];
    } else {
        ImageListRequest request;
        request.names = names;
        // Each preview is decoded into a temporary texture, so browsing the list leaves the
        // caller's texture alone until the pick is made. The callback indexes names directly and
        // relies on an index within the list.
        NameListAnswer answer = RunImageChooser(prompter, request, [&](int index) {
            CKvrTexture preview;
            const int exportNumber = file.FindExport(names[std::size_t(index)], PACKAGE_TEXTURE);
            return file.ReadPackageTexture(preview, exportNumber) ? PreviewOf(preview)
                                                                  : std::nullopt;
        });
        if (answer.code != PROMPT_OK) {
            return 0;
        }
        chosen = ChosenName(answer, names);
    }
    // The given name, the single entry and the pick all end in this lookup. Export numbers start
    // at 1, which leaves 0 free to mean that nothing was found.
    const int exportNumber = file.FindExport(chosen, PACKAGE_TEXTURE);
    if (exportNumber == 0) {
        reason = "the file has no texture '" + chosen + "'";
    }
    return exportNumber;
}

// The position of the texture LoadFromModelFile reads; -1 when there is none (reason set) or
// the pick was cancelled (reason empty).
int ChooseModelTexture(CScmFile& file, const std::vector<std::string>& names,
                       const std::optional<std::string>& name, CPrompter& prompter,
                       std::string& reason) {
    if (name) {
        // The match is exact, case included, and the first of equal names wins: looking for "b" in
        // "a", "b", "b" gives 1.
        auto found = std::find(names.begin(), names.end(), *name);
        if (found == names.end()) {
            reason = "the file has no texture '" + *name + "'";
            return -1;
        }
        return int(found - names.begin());
    }
    if (names.size() < 2) {
        if (names.empty()) {
            reason = "the file holds no texture";
            return -1;
        }
        return 0;
    }
    ImageListRequest request;
    request.names = names;
    NameListAnswer answer = RunImageChooser(prompter, request, [&file](int index) {
        CKvrTexture preview;
        std::string stored;
        return file.ReadTexture(preview.GetImage(), stored, index) ? PreviewOf(preview)
                                                                   : std::nullopt;
    });
    if (answer.code != PROMPT_OK) {
        return -1;
    }
    // Typed text that matches no entry ends here, unlike in ChoosePackageTexture, because
    // ReadTexture wants a position and there is no lookup by name to fall back on.
    if (answer.index < 0 || answer.index >= int(names.size())) {
        reason = "the file has no texture '" + answer.text + "'";
        return -1;
    }
    return answer.index;
}

} // namespace

std::optional<std::string> LoadImageFile(CKvrTexture& texture, const std::string& path,
                                         CPrompter& prompter, TextureIoFailure& failure) {
    // Cleared before the dialog, so a cancel there leaves path and reason both empty. Once a file
    // is chosen, path is set even if a later texture pick is cancelled.
    failure = TextureIoFailure();
    std::optional<std::string> chosen = ChoosePath(path, prompter, TEXTURE_FORMATS, "bmp");
    if (!chosen) {
        return std::nullopt;
    }
    failure.path = *chosen;
    // An alias, so that whatever the readers below write lands directly in the caller's failure.
    std::string& reason = failure.reason;
    texture.Release();
    bool loaded = false;
    switch (ClassifyExtension(*chosen, TEXTURE_FORMATS)) {
    case TEXTURE_BMP:
        loaded = texture.LoadBmpFile(*chosen);
        // LoadBmpFile hands back no reason of its own, so this one sentence stands for each way it
        // can fail.
        if (!loaded) {
            reason = "the file is not an uncompressed 8-bit or 24-bit Windows bitmap";
        }
        break;
    case TEXTURE_PCX:
        loaded = LoadCodecFile<CPcxFile>(
            *chosen, reason, [&](CPcxFile& file) { return texture.LoadPcx(file, reason); });
        break;
    case TEXTURE_TGA:
        loaded = LoadCodecFile<CTgaFile>(
            *chosen, reason, [&](CTgaFile& file) { return texture.LoadTga(file, reason); });
        break;
    case TEXTURE_KVR:
    case TEXTURE_SCM:
        loaded = LoadModelFileTexture(texture, *chosen, prompter, reason);
        break;
    case TEXTURE_U:
    case TEXTURE_UMS:
    case TEXTURE_UTX:
        loaded = LoadPackageTexture(texture, *chosen, prompter, reason);
        break;
    default:
        // The texture was released before the switch and no reader has touched it, so this return
        // can skip the cleanup below.
        return Refuse(reason, "the program does not read textures from this kind of file");
    }
    // Whatever a failed reader left in the texture is dropped here, so the caller gets an empty
    // one.
    if (!loaded) {
        texture.Release();
        return std::nullopt;
    }
    return texture.GetName();
}

// Works on a file that is already open and keeps nothing between calls: the texture list is read
// afresh each time. This lets the import loop call it once per material on the same file.
bool LoadFromModelFile(CKvrTexture& texture, CScmFile& file, const std::optional<std::string>& name,
                       CPrompter& prompter, std::string& reason) {
    // Must be cleared first: the caller tells a cancel from a failure by an empty reason.
    reason.clear();
    texture.Release();
    int count = 0;
    std::vector<std::string> names;
    if (!file.ListTextures(count, names)) {
        reason = file.Error();
        return false;
    }
    const int index = ChooseModelTexture(file, names, name, prompter, reason);
    // ChooseModelTexture has already set the reason, or left it empty for a cancel, so nothing is
    // added.
    if (index < 0) {
        return false;
    }
    std::string stored;
    if (!file.ReadTexture(texture.GetImage(), stored, index)) {
        reason = file.Error();
        texture.Release();
        return false;
    }
    // The image is filled before the texture is named, and the name comes from the list entry at
    // the same index; the one ReadTexture stores is not used.
    if (!texture.CreateNamed(names[std::size_t(index)])) {
        reason = "there is not enough memory for the image";
        return false;
    }
    return true;
}

// Follows the same steps as LoadFromModelFile, but carries an export number instead of a list
// position, with 0 covering both a failed and a cancelled choice.
bool LoadFromPackage(CKvrTexture& texture, CPackageFile& file,
                     const std::optional<std::string>& name, CPrompter& prompter,
                     std::string& reason) {
    reason.clear();
    texture.Release();
    int count = 0;
    std::vector<std::string> names;
    if (!file.ListPackageTextures(count, names)) {
        reason = file.Error();
        return false;
    }
    const int exportNumber = ChoosePackageTexture(file, names, name, prompter, reason);
    if (exportNumber == 0) {
        return false;
    }
    if (!file.ReadPackageTexture(texture, exportNumber)) {
        reason = file.Error();
        return false;
    }
    // The name is taken from the export itself, so the texture carries the package's name and not
    // the text the user typed.
    if (!texture.CreateNamed(file.ExportName(exportNumber))) {
        reason = "there is not enough memory for the image";
        return false;
    }
    return true;
}

std::optional<std::string> LoadTexture(CTextureLibrary& library, const std::string& path,
                                       CPrompter& prompter, TextureIoFailure& failure) {
    // Built outside the library and moved in only on success; on failure the unique_ptr destroys
    // it and the library stays unchanged. The name returned is the one AddLoaded gives.
    auto texture = std::make_unique<CKvrTexture>();
    if (!LoadImageFile(*texture, path, prompter, failure)) {
        return std::nullopt;
    }
    return library.AddLoaded(std::move(texture));
}

namespace {

// The textures of the chosen mesh's materials, each appended when it reads.
bool ImportModelFileTextures(CTextureLibrary& library, const std::string& path, CPrompter& prompter,
                             TextureImportResult& result) {
    CScmFile file;
    if (!file.OpenBinaryRead(path)) {
        result.reason = "the file could not be opened";
        return false;
    }
    int mesh = 0;
    if (!ChooseScmMesh(file, prompter, mesh, result.reason)) {
        return false;
    }
    int count = 0;
    std::vector<std::string> materials;
    if (!file.ListMaterials(count, materials, mesh)) {
        result.reason = file.Error();
        return false;
    }
    // Counts the materials before any is read, so the caller can compare it with loaded.
    result.offered = count;
    for (const std::string& material : materials) {
        auto texture = std::make_unique<CKvrTexture>();
        // Kept apart from result.reason because LoadFromModelFile clears its reason on each call,
        // which would wipe an earlier failure. With four materials of which the second and third
        // fail, loaded ends at 2, offered is 4 and the reason is the second's.
        std::string why;
        if (LoadFromModelFile(*texture, file, material, prompter, why)) {
            library.Append(std::move(texture));
            ++result.loaded;
        } else if (result.reason.empty()) {
            result.reason = why;
        }
    }
    // True means the file was readable, even if no texture joined the library.
    return true;
}

// Each named texture of the package, appended when it reads.
void AppendPackageTextures(CTextureLibrary& library, CPackageFile& file,
                           const std::vector<std::string>& names, CPrompter& prompter,
                           TextureImportResult& result) {
    result.offered = static_cast<int>(names.size());
    for (const std::string& name : names) {
        auto texture = std::make_unique<CKvrTexture>();
        std::string why;
        if (LoadFromPackage(*texture, file, name, prompter, why)) {
            library.Append(std::move(texture));
            ++result.loaded;
        } else if (result.reason.empty()) {
            result.reason = why;
        }
    }
}

// Every texture of the package (modelMaterials false), or those the materials of the chosen
// mesh of the chosen SkelModel name.
bool ImportPackageTextures(CTextureLibrary& library, const std::string& path, CPrompter& prompter,
                           bool modelMaterials, TextureImportResult& result) {
    CPackageFile file;
    if (!file.OpenBinaryRead(path)) {
        result.reason = "the file could not be opened";
        return false;
    }
    int count = 0;
    std::vector<std::string> names;
    int model = 0;
    int mesh = 0;
    // The two branches differ only in how names is filled. The material list needs the model and
    // mesh indexes, so the choice has to come first.
    if (modelMaterials) {
        if (!ChoosePackageMesh(file, prompter, model, mesh, result.reason)) {
            return false;
        }
        if (!file.ListPackageMaterials(count, names, model, mesh)) {
            result.reason = file.Error();
            return false;
        }
    } else if (!file.ListPackageTextures(count, names)) {
        result.reason = file.Error();
        return false;
    }
    AppendPackageTextures(library, file, names, prompter, result);
    return true;
}

} // namespace

std::optional<std::string> ImportTextures(CTextureLibrary& library, const std::string& path,
                                          CPrompter& prompter, TextureImportResult& result) {
    result = TextureImportResult();
    std::optional<std::string> chosen = ChoosePath(path, prompter, TEXTURE_IMPORT_FORMATS, "kvr");
    if (!chosen) {
        return std::nullopt;
    }
    result.path = *chosen;
    const int kind = ClassifyExtension(*chosen, TEXTURE_IMPORT_FORMATS);
    switch (kind) {
    case IMPORT_KVR:
    case IMPORT_SCM:
        if (!ImportModelFileTextures(library, *chosen, prompter, result)) {
            return std::nullopt;
        }
        return chosen;
    case IMPORT_U:
    case IMPORT_UTX:
    case IMPORT_UMS:
        // A ".ums" file takes the materials of one chosen mesh; ".u" and ".utx" files take every
        // texture they list.
        if (!ImportPackageTextures(library, *chosen, prompter, kind == IMPORT_UMS, result)) {
            return std::nullopt;
        }
        return chosen;
    case IMPORT_X:
        return Refuse(result.reason, "DirectX files hold no textures the program can read");
    default:
        return Refuse(result.reason, "the program does not read textures from this kind of file");
    }
}
