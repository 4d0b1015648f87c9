#pragma once
// A main frame on an offscreen window with scripted answers, recorded settings and status lines,
// for tests that run its commands. A fixture derives from it next to its gtest base and calls
// CreateFrame in its SetUp.

#include "app/CMainFrame.h"
#include "kit/C3dOffscreenWnd.h"

#include "CMapSettings.h"
#include "CScriptedPrompter.h"
#include "CStringStatusSink.h"

#include <gtest/gtest.h>

#include <memory>

class CMainFrameHarness {
protected:
    // A new frame in place of any earlier one, which goes first: it takes its scene out of the
    // window.
    void CreateFrame() {
        m_frame.reset();
        m_frame = std::make_unique<CMainFrame>(m_prompter, m_settings, m_status, m_wnd);
        ASSERT_TRUE(m_frame->Create());
    }

    CMainFrame& Frame() { return *m_frame; }
    CSkeleton& Skeleton() { return m_frame->m_skeletonAnim.Skeleton(); }
    void RunCommand(CommandId id) { ASSERT_TRUE(m_frame->m_commands.Run(id)); }

    CScriptedPrompter m_prompter;
    CMapSettings m_settings;
    CStringStatusSink m_status;
    C3dOffscreenWnd m_wnd;
    std::unique_ptr<CMainFrame> m_frame;
};
