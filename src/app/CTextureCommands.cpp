/*
 * Runs the texture and material commands on the frame's texture library and reports their outcome.
 * Load, import and export return an optional: a value means success, and an empty one is reported
 * unless the user cancelled. Handlers that may change the library call ApplyTextures at their end,
 * even after a failure or a cancel, while viewing and exporting skip it. The plain library edits
 * share one wrapper that adds this refresh.
 */
#include "app/CTextureCommands.h"

#include "app/CMainFrame.h"
#include "formats/CTextureDispatch.h"
#include "platform/CPrompter.h"
#include "platform/PathNames.h"
#include "textures/MaterialMaps.h"

#include <optional>
#include <string>

namespace {

constexpr const char* LAME_VIEW = "Sorry...I know this is a lame way to view textures.";
constexpr const char* NO_BODY_PARTS = "Please load body parts first!";

void ReportReadFailure(CMainFrame& frame, const std::string& path, const std::string& reason) {
    frame.ShowStatus("Could not read '%s': %s", FileName(path).c_str(), reason.c_str());
}

void OnLoadTexture(CMainFrame& frame) {
    TextureIoFailure failure;
    std::optional<std::string> name =
        LoadTexture(frame.m_textureLibrary, "", frame.m_prompter, failure);
    if (name) {
        // On success failure.path holds the path of the file that was read, so the structure is
        // used in both branches.
        frame.ShowStatus("Loaded texture '%s' from %s", name->c_str(), failure.path.c_str());
    } else if (!failure.Cancelled()) {
        ReportReadFailure(frame, failure.path, failure.reason);
    }
    frame.ApplyTextures();
}

void ViewTexture(CMainFrame& frame, const CKvrTexture* texture) {
    // With no texture chosen the background stays as it is, but the status text is shown all the
    // same.
    if (texture != nullptr) {
        frame.ShowBackground(*texture);
    }
    frame.ShowStatus("%s", LAME_VIEW);
}

void OnExportTexture(CMainFrame& frame) {
    TextureIoFailure failure;
    std::optional<std::string> written =
        frame.m_textureLibrary.ExportTexture("", std::nullopt, failure);
    if (written) {
        frame.ShowStatus("Exported texture: %s", failure.path.c_str());
    } else if (!failure.Cancelled()) {
        frame.ShowStatus("Could not save '%s': %s", FileName(failure.path).c_str(),
                         failure.reason.c_str());
    }
}

void OnImportTextures(CMainFrame& frame) {
    TextureImportResult result;
    std::optional<std::string> path =
        ImportTextures(frame.m_textureLibrary, "", frame.m_prompter, result);
    // One loaded texture is enough for success: 2 of 5 reads "(2 of 5 loaded)". A path with none
    // loaded is a failure, worded by whether the file offered any. No path but a reason means the
    // file could not be read, and neither of the two stays silent as a cancel.
    if (path && result.loaded > 0) {
        frame.ShowStatus("Opened textures: %s (%d of %d loaded)", path->c_str(), result.loaded,
                         result.offered);
    } else if (path) {
        ReportReadFailure(frame, *path,
                          result.offered == 0
                              ? std::string("the file holds no textures")
                              : "none of its " + std::to_string(result.offered) +
                                    " textures could be loaded (" + result.reason + ")");
    } else if (!result.reason.empty()) {
        ReportReadFailure(frame, result.path, result.reason);
    }
    frame.ApplyTextures();
}

void OnViewMaterial(CMainFrame& frame) {
    if (frame.m_model.VertexCount() == 0) {
        frame.ShowStatus("%s", NO_BODY_PARTS);
        return;
    }
    ViewTexture(frame,
                PickMaterialTexture(frame.m_model, frame.m_textureLibrary, frame.m_prompter));
}

void OnTraceMaterials(CMainFrame& frame) {
    const CSectionedMesh& shown = frame.m_displayModel;
    if (shown.VertexCount() == 0) {
        frame.ShowStatus("%s", NO_BODY_PARTS);
        return;
    }
    // The shapes let go of the library's textures before the trace replaces some of them.
    const bool textured = frame.m_textured;
    // ApplyTextures works from this flag, so lowering it for one call detaches the textures. The
    // trace must come after that call.
    frame.m_textured = false;
    frame.ApplyTextures();
    const bool traced = TraceMaterials(shown, frame.m_textureLibrary);
    // The saved value is put back whether or not the trace succeeded, so a model that was shown
    // untextured stays untextured.
    frame.m_textured = textured;
    frame.ApplyTextures();
    if (traced) {
        frame.m_prompter.Information("Added " + std::to_string(shown.MaterialCount()) +
                                     " triangle map textures to the texture library.");
    } else {
        // TraceMaterials only answers true or false, so the cause is worked out from the mesh:
        // without texture coordinates that is the reason, otherwise memory is.
        frame.ShowStatus("Could not trace the materials: %s",
                         shown.TexVertexCount() == 0
                             ? "the model has no texture coordinates"
                             : "there is not enough memory for a texture map");
    }
}

// The library commands whose only follow-up is the refresh.
void BindLibraryEdits(CMainFrame& frame) {
    CTextureLibrary& library = frame.m_textureLibrary;
    // Takes an edit and returns a handler that runs it and then refreshes. The edit is captured by
    // value because the parameter is gone by the time the command runs; the frame and the library
    // are captured by reference and must outlive the binding.
    auto refreshAfter = [&frame](auto edit) {
        return [&frame, edit] {
            edit();
            frame.ApplyTextures();
        };
    };
    frame.m_commands.Bind(ID_TEXTURES_RENAME, refreshAfter([&library] {
                              library.RenameTexture(std::nullopt, std::nullopt);
                          }));
    frame.m_commands.Bind(ID_TEXTURES_CLONE, refreshAfter([&library] {
                              library.CloneTexture(std::nullopt, std::nullopt);
                          }));
    frame.m_commands.Bind(ID_TEXTURES_DELETE,
                          refreshAfter([&library] { library.DeleteTexture(std::nullopt); }));
    frame.m_commands.Bind(ID_TEXTURES_DELETE_ALL,
                          refreshAfter([&library] { library.DeleteAllTextures(); }));
    frame.m_commands.Bind(ID_TEXTURES_LOAD_ALL,
                          refreshAfter([&frame] { frame.ReportNotImplemented(); }));
}

} // namespace

void BindTextureCommands(CMainFrame& frame) {
    frame.m_commands.Bind(ID_TEXTURES_LOAD, [&frame] { OnLoadTexture(frame); });
    frame.m_commands.Bind(ID_TEXTURES_VIEW, [&frame] {
        ViewTexture(frame, frame.m_textureLibrary.SelectTexture(std::nullopt));
    });
    frame.m_commands.Bind(ID_TEXTURES_EXPORT, [&frame] { OnExportTexture(frame); });
    frame.m_commands.Bind(ID_IMPORT_TEXTURES, [&frame] { OnImportTextures(frame); });
    frame.m_commands.Bind(ID_MATERIALS_VIEW, [&frame] { OnViewMaterial(frame); });
    frame.m_commands.Bind(ID_MATERIALS_TRACE, [&frame] { OnTraceMaterials(frame); });
    frame.m_commands.Bind(
        ID_MODEL_TEXTURED,
        [&frame] {
            // The flag changes before ApplyTextures, which would otherwise apply the old state.
            frame.m_textured = !frame.m_textured;
            frame.ApplyTextures();
        },
        [&frame] { return frame.m_textured; });
    BindLibraryEdits(frame);
}
