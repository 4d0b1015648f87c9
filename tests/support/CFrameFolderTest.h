#pragma once
// A fixture for main-frame command tests that write files: the test's own folder, a frame made
// in SetUp (and gone before the folder), and unique names drawn from a fixed random source so
// that made-up names are the same in every run.

#include "CMainFrameHarness.h"
#include "CTempFolderTest.h"

class CFrameFolderTest : public CTempFolderTest, protected CMainFrameHarness {
protected:
    void SetUp() override {
        CTempFolderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CreateFrame());
        Skeleton().SetRandomSource([] { return 1; });
    }
    void TearDown() override {
        m_frame.reset();
        CTempFolderTest::TearDown();
    }
};
