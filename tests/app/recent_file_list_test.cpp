/*
 * Checks the rules of the recent file list: newest first, four entries at most, one entry per file
 * and absolute paths. Each test builds a list over its own CMapSettings. Load reads
 * settings.m_recent and Save writes it, so a test can plant a stored list or look at a saved one,
 * while Add and Remove work on the list in memory.
 */
#include "app/CRecentFileList.h"

#include "CMapSettings.h"
#include "CTempFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Paths = std::vector<std::string>;

TEST(RecentFileList, AddPutsNewestFirstMovesRepeatsAndKeepsFour) {
    CMapSettings settings;
    CRecentFileList list(settings);
    for (const char* path : {"/m/a.obj", "/m/b.obj", "/m/c.obj", "/m/d.obj"}) {
        list.Add(path);
    }
    EXPECT_EQ(list.Paths(), (Paths{"/m/d.obj", "/m/c.obj", "/m/b.obj", "/m/a.obj"}));
    // A repeat moves to the front instead of making a fifth entry: b leaves third place, and d, c
    // and a keep their order.
    list.Add("/m/b.obj");
    EXPECT_EQ(list.Paths(), (Paths{"/m/b.obj", "/m/d.obj", "/m/c.obj", "/m/a.obj"}));
    // A new path in a full list pushes out the last entry, here a.
    list.Add("/m/e.obj");
    EXPECT_EQ(list.Paths(), (Paths{"/m/e.obj", "/m/b.obj", "/m/d.obj", "/m/c.obj"}));
    // The same file named another way is the same entry.
    list.Add("/m/x/../c.obj");
    EXPECT_EQ(list.Paths(), (Paths{"/m/c.obj", "/m/e.obj", "/m/b.obj", "/m/d.obj"}));
    list.Add("");
    EXPECT_EQ(list.Paths().size(), 4u);
}

TEST(RecentFileList, RelativePathsAreStoredAbsolute) {
    CMapSettings settings;
    CRecentFileList list(settings);
    list.Add("walk.kvr");
    ASSERT_EQ(list.Paths().size(), 1u);
    EXPECT_EQ(list.Paths()[0].front(), '/');
    EXPECT_TRUE(list.Paths()[0].ends_with("/walk.kvr"));
}

TEST(RecentFileList, LoadDropsEmptyRepeatedAndExcessEntries) {
    CMapSettings settings;
    // Seven stored values give four entries. The empty one and the second /a use up no place, so
    // /c and /d still fit and /e falls off the end.
    settings.m_recent = {"/a", "", "/b", "/a", "/c", "/d", "/e"};
    CRecentFileList list(settings);
    list.Load();
    EXPECT_EQ(list.Paths(), (Paths{"/a", "/b", "/c", "/d"}));
}

class RecentFileNames : public CTempFolderTest {};

// One file reached by a relative path, by its full path, through ".." and through a linked
// folder is one entry, named by its full path without links; so is a stored list that named it
// in several ways.
TEST_F(RecentFileNames, EveryNameOfOneFileIsOneAbsoluteEntry) {
    namespace fs = std::filesystem;
    fs::create_directories(m_dir / "models");
    const std::string file = Write("models/spider.obj", "v 0 0 0\n");
    fs::create_directory_symlink(m_dir / "models", m_dir / "linked");
    const std::string canonical = fs::canonical(file).string();
    // The working directory belongs to the whole process, so it is kept here and put back for the
    // tests that follow.
    const fs::path before = fs::current_path();
    fs::current_path(m_dir);
    const std::vector<std::string> names = {"models/spider.obj", "./models/../models/spider.obj",
                                            file, (m_dir / "linked" / "spider.obj").string()};
    CMapSettings settings;
    CRecentFileList list(settings);
    for (const std::string& name : names) {
        list.Add(name);
        EXPECT_EQ(list.Paths(), Paths{canonical}) << name;
    }
    settings.m_recent = names;
    CRecentFileList stored(settings);
    stored.Load();
    // Must come after Load, which meets relative names that hold only while m_dir is the working
    // directory.
    fs::current_path(before);
    EXPECT_EQ(stored.Paths(), Paths{canonical});
}

TEST(RecentFileList, SaveWritesTheListAndRemoveForgetsOneEntry) {
    CMapSettings settings;
    CRecentFileList list(settings);
    list.Add("/a");
    list.Add("/b");
    // Index 7 is past the end and removes nothing; index 0 then removes the newest entry, /b.
    list.Remove(7);
    list.Remove(0);
    list.Save();
    EXPECT_EQ(settings.m_recent, (Paths{"/a"}));
}

TEST(RecentFileList, MenuCaptionsNumberEntriesAndEscapeMnemonics) {
    CMapSettings settings;
    CRecentFileList list(settings);
    list.Add("/other/place/run.kvr");
    list.Add("/work/R&D.obj");
    list.Add("/work/sub/deep.obj");
    // Only a file directly in the given folder loses the folder from its caption, so deep.obj in
    // sub keeps its full path. An ampersand in a name is doubled so that the menu shows it instead
    // of underlining the next letter. An index past the end gives an empty caption.
    EXPECT_EQ(list.MenuCaption(0, "/work/"), "&1 /work/sub/deep.obj");
    EXPECT_EQ(list.MenuCaption(1, "/work/"), "&2 R&&D.obj");
    EXPECT_EQ(list.MenuCaption(2, "/work/"), "&3 /other/place/run.kvr");
    EXPECT_EQ(list.MenuCaption(3, "/work/"), "");
}

} // namespace
