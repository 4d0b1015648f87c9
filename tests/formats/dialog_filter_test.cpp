// The file dialogs' filters open on "All supported files", built from the tables' read and write
// columns; those columns must say what the readers and writers really do.
#include "formats/CAnimationDispatch.h"
#include "formats/CModelDispatch.h"
#include "mesh/CMesh.h"
#include "skeleton/CAnimation.h"

#include "CScriptedPrompter.h"
#include "CTempFolderTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class DialogFilter : public CTempFolderTest {};

TEST(DialogFilterText, ModelDialogsOpenOnWhatThisBuildReadsOrWrites) {
    EXPECT_EQ(BuildModelDialogFilter(false),
              "All supported files|*.3ds;*.bvh;*.fm;*.md2;*.obj;*.kvr;*.scm;*.u;*.ums;*.x|" +
                  BuildModelFilter());
    EXPECT_EQ(BuildModelDialogFilter(true),
              "All supported files|*.3ds;*.obj;*.kvr;*.scm|" + BuildModelFilter());
}

TEST(DialogFilterText, EachImportOffersTheTypesItReads) {
    EXPECT_EQ(BuildAnimationDialogFilter(AnimationImportKind::Frames),
              "All supported files|*.3ds;*.bvh;*.fm;*.md2;*.obj;*.kvr;*.scm;*.spz;*.u;*.ums|" +
                  BuildAnimationFilter());
    EXPECT_EQ(BuildAnimationDialogFilter(AnimationImportKind::Skeleton),
              "All supported files|*.bvh;*.kvr;*.scm;*.spz;*.u;*.ums|" + BuildAnimationFilter());
}

TEST(DialogFilterText, TheModelOpenAndSaveDialogsAskWithTheirOwnFilter) {
    for (bool save : {false, true}) {
        CScriptedPrompter prompter;
        EXPECT_FALSE(ChooseModelPath("", prompter, save));
        ASSERT_EQ(prompter.Questions().size(), 1u);
        EXPECT_EQ(prompter.Questions()[0].kind, save ? "AskSaveFile" : "AskOpenFile");
        EXPECT_EQ(prompter.Questions()[0].extra, BuildModelDialogFilter(save));
    }
}

// A row marked unread is refused as a type this program does not read, before any question;
// a row marked read goes to its reader, which judges the (empty) file itself.
TEST_F(DialogFilter, TheModelTableSaysWhichTypesAreReadAndWritten) {
    CMesh mesh;
    for (const ModelFormat& format : MODEL_FORMATS) {
        const std::string name = std::string("model") + format.extension;
        const std::string path = Write(name, "");
        CScriptedPrompter prompter;
        MeshIoFailure failure;
        EXPECT_FALSE(ImportMesh(mesh, path, prompter, failure)) << name;
        const std::string notRead =
            std::string(format.filterName) + " are not read by this program";
        EXPECT_EQ(failure.reason == notRead, !format.canRead) << name << ": " << failure.reason;

        CMesh triangle;
        triangle.AddVertex({0, 0, 0});
        triangle.AddVertex({1, 0, 0});
        triangle.AddVertex({0, 1, 0});
        triangle.AddTriangle(0, 1, 2);
        triangle.EnsureDefaults();
        const bool written = static_cast<bool>(
            ExportMesh(triangle, In("out" + std::string(format.extension)), prompter, failure));
        EXPECT_EQ(written, format.canWrite) << name << ": " << failure.reason;
    }
}

TEST_F(DialogFilter, TheAnimationTableSaysWhichTypesGiveFramesOrASkeleton) {
    for (const AnimationFormat& format : ANIMATION_FORMATS) {
        const std::string name = std::string("moves") + format.extension;
        const std::string path = Write(name, "");
        auto animation = std::make_unique<CAnimation>();
        CScriptedPrompter prompter;
        MeshIoFailure failure;
        // A type marked unread is refused at once, with a reason and without a question.
        EXPECT_FALSE(ImportAnimation(*animation, path, prompter, failure)) << name;
        if (!format.canRead) {
            EXPECT_FALSE(failure.Cancelled()) << name;
            EXPECT_TRUE(prompter.Questions().empty()) << name;
        }
        CScriptedPrompter skeletonPrompter;
        EXPECT_FALSE(ImportSkeleton(*animation, path, skeletonPrompter, failure)) << name;
        if (!format.canReadSkeleton) {
            EXPECT_FALSE(failure.Cancelled()) << name;
            EXPECT_TRUE(skeletonPrompter.Questions().empty()) << name;
        }
    }
}

} // namespace
