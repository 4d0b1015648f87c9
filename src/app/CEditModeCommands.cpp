#include "app/CEditModeCommands.h"

#include "app/CMainFrame.h"
#include "app/CPicking.h"

#include <utility>

void SetEditMode(CMainFrame& frame, int mode) {
    // The overlays of the old mode go before the mode changes, so that nothing built for one
    // mode is left standing in another (cubes in the Object mode, a box in the Faces mode).
    frame.RemoveSelectionOverlays();
    frame.m_editMode = mode;
    frame.UpdateSelectionDisplay(true);
}

void BindEditModeCommands(CMainFrame& frame) {
    CMainFrame* f = &frame;
    for (auto [number, mode] : {std::pair{ID_MODE_OBJECT, int(EDIT_MODE_OBJECT)},
                                std::pair{ID_MODE_SKELETON, int(EDIT_MODE_SKELETON)},
                                std::pair{ID_MODE_VERTICES, int(EDIT_MODE_VERTICES)},
                                std::pair{ID_MODE_FACES, int(EDIT_MODE_FACES)},
                                std::pair{ID_MODE_CAMERA, int(EDIT_MODE_CAMERA)}}) {
        f->m_commands.Bind(
            number,
            [f, mode] {
                SetEditMode(*f, mode);
                if (mode == EDIT_MODE_CAMERA) {
                    f->ReportNotImplemented();
                }
            },
            [f, mode] { return f->m_editMode == mode; });
    }
}
