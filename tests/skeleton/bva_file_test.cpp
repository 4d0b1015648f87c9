/*
 * Fills an animation by hand, has the flat Biovision reader refuse a read into it, and checks that
 * the refusal leaves nothing of the old contents.
 */
#include "skeleton/CAnimation.h"
#include "skeleton/CBvaFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BvaFile, EveryReadIsRefusedAndClearsTheAnimation) {
    CBvaFile file;
    ASSERT_TRUE(file.OpenTextRead(WriteFile(TestFolder() / "walk.bva", "Segment: Hips\n")));
    auto animation = std::make_unique<CAnimation>();
    // A joint, frames and a name go in first, so the empty values below come from the failed read
    // and not from a fresh object.
    animation->Skeleton().CreateRoot("hips");
    animation->RefreshJointColumns();
    ASSERT_TRUE(animation->AllocJointFrames(2, 1));
    animation->SetName("walk");
    EXPECT_FALSE(file.ReadFrames(*animation, -1, -2));
    EXPECT_EQ(file.Error(), "Biovision Flat (*.bva) files are not supported");
    EXPECT_EQ(animation->FrameCount(), 0);
    EXPECT_EQ(animation->Kind(), ANIMATION_KIND_NONE);
    EXPECT_TRUE(animation->Skeleton().IsEmpty());
    EXPECT_EQ(animation->Name(), "");
    file.EnsureScanned();
    EXPECT_EQ(file.ObjectCount(), 0);
}

} // namespace
