// Where the main window opens when the settings keep no rectangle for it.
#include "app/CMainFrame.h"
#include "app/WindowPlacement.h"

#include "CMainFrameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowPlacement, TheFirstWindowIs1024By768AtMostNineTenthsOfTheScreenCentred) {
    struct Case {
        WindowRect screen, window;
    };
    for (const Case& c : {
             Case{{0, 0, 1280, 1024}, {128, 128, 1024, 768}},
             Case{{0, 0, 1920, 1080}, {448, 156, 1024, 768}},
             // A small screen: 90 % each way.
             Case{{0, 0, 1000, 700}, {50, 35, 900, 630}},
             Case{{0, 0, 1280, 800}, {128, 40, 1024, 720}},
             // A second screen, and one whose top is taken by a panel.
             Case{{1920, 0, 1280, 1024}, {2048, 128, 1024, 768}},
             Case{{0, 32, 1366, 736}, {171, 69, 1024, 662}},
         }) {
        EXPECT_EQ(FirstWindowRect(c.screen), c.window)
            << c.screen.left << "," << c.screen.top << " " << c.screen.width << "x"
            << c.screen.height;
    }
}

class StoredRectTest : public testing::Test, public CMainFrameHarness {};

TEST_F(StoredRectTest, OnlyAllFourValuesMakeAStoredRectangle) {
    // A frame writes its rectangle back as it goes, so each start begins from fresh settings.
    auto startWithout = [this](const std::string& missing) {
        m_frame.reset();
        m_settings.m_values.clear();
        for (const char* name : {"Top", "Left", "Width", "Height"}) {
            if (name != missing) {
                m_settings.SetInt("Settings\\Window", name, 400);
            }
        }
        CreateFrame();
    };
    for (const char* missing : {"Top", "Left", "Width", "Height"}) {
        startWithout(missing);
        EXPECT_FALSE(Frame().m_windowRectStored) << missing;
    }
    startWithout("");
    EXPECT_TRUE(Frame().m_windowRectStored);
    EXPECT_EQ(Frame().m_windowRect, (WindowRect{400, 400, 400, 400}));
}

} // namespace
