#pragma once
// One run of the desktop program's working set without a window: the main frame with the
// command-line prompter, settings kept in memory and a window-less 3D view.

#include "app/CMainFrame.h"
#include "cli/CCliPrompter.h"
#include "kit/C3dOffscreenWnd.h"
#include "platform/CMemorySettings.h"
#include "platform/CRecordingStatusSink.h"

class CCliSession {
public:
    CCliSession(const CliAnswers& answers, std::ostream& err);

    // False when the working set could not be made.
    bool IsReady() const { return m_ready; }
    CMainFrame& Frame() { return m_frame; }
    // The status line's last text: what the last command reported.
    const std::string& Status() const { return m_status.m_text; }

private:
    CCliPrompter m_prompter;
    CMemorySettings m_settings;
    CRecordingStatusSink m_status;
    C3dOffscreenWnd m_wnd;
    CMainFrame m_frame;
    bool m_ready = false;
};
