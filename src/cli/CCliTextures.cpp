/*
 * Reads the textures of one file into the library of a window-less session, lists them and, when a
 * folder was given, writes each as a TGA file. RunTexturesCommand drives it: ReadTextures picks
 * the reader by file extension, and its outcome decides whether the listing and the export happen
 * at all. The library is the state shared by all steps, and its index ties a printed row to its
 * texture and its file name. Failures are told on err where they occur and reach the caller only
 * as the exit code.
 */
#include "cli/CCliTextures.h"

#include "cli/CCliApp.h"
#include "cli/CCliOptions.h"
#include "cli/CCliSession.h"
#include "formats/CTextureDispatch.h"
#include "platform/AsciiCase.h"
#include "platform/FormatTable.h"
#include "platform/PathNames.h"
#include "textures/CTextureLibrary.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>

namespace fs = std::filesystem;

namespace {

// The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative, count as
// below 0x20 and turn every non-ASCII letter into underscores.
bool IsUnsafeInFileName(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == '/' || c == '\\';
}

// The result is never empty and holds no path separator, so a texture name cannot lead out of the
// export folder: "a/b" gives "a_b" and ".." gives "__".
std::string SafeFileName(const std::string& name) {
    if (name.empty()) {
        return "texture";
    }
    if (name == "." || name == "..") {
        return std::string(name.size(), '_');
    }
    std::string safe = name;
    std::replace_if(safe.begin(), safe.end(), IsUnsafeInFileName, '_');
    return safe;
}

// Used only as the key for comparing names; the file itself keeps its letters as they were.
// Letters outside ASCII are compared exactly.
std::string FoldedCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), LowerAscii);
    return text;
}

// Partly still lets the command list and export what was read, but makes it end with EXIT_REFUSED;
// Refused ends it at once.
enum class ReadOutcome { Refused, Partly, Whole };

// An empty reason stands for a cancelled prompt, so a reader that fails for another cause has to
// fill it in.
void SayRefused(std::ostream& err, const std::string& path, const std::string& reason) {
    err << "quorvane-cli: could not read '" << FileName(path)
        << "': " << (reason.empty() ? "the import was cancelled" : reason) << "\n";
}

// A project or model file offers a texture per material of its mesh; those that do not read are
// skipped, as File > Import > Textures skips them, and the first one's reason is told.
ReadOutcome ImportFileTextures(CTextureLibrary& library, const std::string& path,
                               CPrompter& prompter, std::ostream& err) {
    TextureImportResult result;
    if (!ImportTextures(library, path, prompter, result)) {
        SayRefused(err, path, result.reason);
        return ReadOutcome::Refused;
    }
    if (result.loaded == result.offered) {
        return ReadOutcome::Whole;
    }
    err << "quorvane-cli: " << result.offered - result.loaded << " of " << result.offered
        << " textures of '" << FileName(path) << "' could not be read: " << result.reason << "\n";
    return ReadOutcome::Partly;
}

// Files that hold textures for materials go through the import of textures; every other file,
// images and the unknown alike, through the loading of one image, which refuses what it cannot
// read.
ReadOutcome ReadTextures(CTextureLibrary& library, const std::string& path, CPrompter& prompter,
                         std::ostream& err) {
    if (ClassifyExtension(path, TEXTURE_IMPORT_FORMATS) >= 0) {
        return ImportFileTextures(library, path, prompter, err);
    }
    TextureIoFailure failure;
    if (!LoadTexture(library, path, prompter, failure)) {
        SayRefused(err, path, failure.reason);
        return ReadOutcome::Refused;
    }
    return ReadOutcome::Whole;
}

void PrintTextureRows(const CTextureLibrary& library, std::ostream& out) {
    out << "textures: " << library.Count() << "\n";
    for (int i = 0; i < library.Count(); ++i) {
        const CKvrTexture& texture = *library.At(i);
        out << "  " << i << " name=" << texture.GetName() << " size=" << texture.GetImage().Width()
            << "x" << texture.GetImage().Height() << "\n";
    }
}

// Writes every texture of the library into folder; false when any could not be written, each
// failure told on err and the other textures written all the same.
bool ExportTextures(const CTextureLibrary& library, const std::string& folder, CPrompter& prompter,
                    std::ostream& out, std::ostream& err) {
    // With the error_code overload a failure comes back as a value instead of an exception, and a
    // folder that already exists is no error.
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        err << "quorvane-cli: could not make the folder '" << folder << "': " << error.message()
            << "\n";
        return false;
    }
    // files[i] is paired with library.At(i) below, so ListTextureNames must give one name per
    // texture in library order.
    const std::vector<std::string> files = TextureFileNames(library.ListTextureNames());
    bool all = true;
    for (int i = 0; i < library.Count(); ++i) {
        const std::string path = (fs::path(folder) / (files[std::size_t(i)] + ".tga")).string();
        TextureIoFailure failure;
        if (library.At(i)->ExportTga(path, prompter, failure)) {
            out << "wrote " << path << "\n";
            continue;
        }
        err << "quorvane-cli: could not write '" << FileName(path) << "': " << failure.reason
            << "\n";
        all = false;
    }
    return all;
}

} // namespace

std::vector<std::string> TextureFileNames(const std::vector<std::string>& names) {
    std::set<std::string> taken;
    std::vector<std::string> files;
    files.reserve(names.size());
    for (const std::string& name : names) {
        const std::string safe = SafeFileName(name);
        std::string file = safe;
        // The number is added to the safe name, not to the last attempt, and each attempt is
        // checked against all names given out. "Wall", "wall", "wall-2" become "Wall", "wall-2",
        // "wall-2-2": the third finds its own name taken by the second.
        for (int n = 2; !taken.insert(FoldedCase(file)).second; ++n) {
            file = safe + "-" + std::to_string(n);
        }
        files.push_back(file);
    }
    return files;
}

// Needs at least one entry in options.files, as the first is read without a check. Further entries
// are ignored.
int RunTexturesCommand(const CliOptions& options, std::ostream& out, std::ostream& err) {
    CCliSession session(options.answers, err);
    if (!session.IsReady()) {
        return CCliApp::EXIT_REFUSED;
    }
    CMainFrame& frame = session.Frame();
    const ReadOutcome read =
        ReadTextures(frame.m_textureLibrary, options.files[0], frame.m_prompter, err);
    if (read == ReadOutcome::Refused) {
        return CCliApp::EXIT_REFUSED;
    }
    PrintTextureRows(frame.m_textureLibrary, out);
    const bool exported =
        options.exportFolder.empty() ||
        ExportTextures(frame.m_textureLibrary, options.exportFolder, frame.m_prompter, out, err);
    // Success needs both a complete read and a complete export; without an export folder, exported
    // is true.
    return read == ReadOutcome::Whole && exported ? CCliApp::EXIT_OK : CCliApp::EXIT_REFUSED;
}
