/*
 * Binds the event library's menu commands to handlers in the frame's command table, with both load
 * commands sharing one routine that reports the outcome on the status line.
 */
#include "app/CEventCommands.h"

#include "app/CMainFrame.h"
#include "platform/PathNames.h"

#include <optional>
#include <string>

namespace {

void OnLoadEvents(CMainFrame& frame) {
    EventLoadFailure failure;
    // An empty result means either a cancel or a failed read; only failure tells them apart.
    std::optional<std::string> path = frame.m_eventLibrary.LoadEventLibrary("", failure);
    if (path) {
        frame.ShowStatus("Opened events: %s", path->c_str());
    } else if (!failure.Cancelled()) {
        frame.ShowStatus("Could not read '%s': %s", FileName(failure.path).c_str(),
                         failure.reason.c_str());
    }
}

} // namespace

void BindEventCommands(CMainFrame& frame) {
    // The stored handlers keep references to the frame and its library, so both must outlive any
    // run of these commands.
    CEventLibrary& library = frame.m_eventLibrary;
    frame.m_commands.Bind(ID_IMPORT_EVENTS, [&frame] { OnLoadEvents(frame); });
    frame.m_commands.Bind(ID_EVENTS_LOAD_ALL, [&frame] { OnLoadEvents(frame); });
    frame.m_commands.Bind(ID_EVENTS_ADD, [&library] { library.AddEvent(std::nullopt); });
    frame.m_commands.Bind(ID_EVENTS_DELETE, [&library] { library.DeleteEvent(std::nullopt); });
    frame.m_commands.Bind(ID_EVENTS_RENAME,
                          [&library] { library.RenameEvent(std::nullopt, std::nullopt); });
    // A command without a handler is disabled, so these are bound to stay selectable and give
    // their message.
    for (CommandId unbuilt : {ID_EVENTS_SET, ID_EVENTS_CLEAR, ID_ANIM_SET_LIBRARY}) {
        frame.m_commands.Bind(unbuilt, [&frame] { frame.ReportNotImplemented(); });
    }
}
