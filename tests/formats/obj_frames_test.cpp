/*
 * Checks how ReadFrames turns the objects of an OBJ text into vertex frames of a CAnimation.
 * Frames builds the text, and ReadFramesOf writes it to disk, reads it through a fresh CObjFile
 * and returns the outcome, while the frames land in the animation the test passed in. Objects
 * named alike up to their trailing digits form one sequence, numbered from 0 in file order.
 */
#include "formats/CObjFile.h"

#include "skeleton/CAnimation.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Three frames of a walk and one of a run, each a triangle moved along x by its frame number;
// the run's triangle has a fourth vertex when `oddRun` is set.
std::string Frames(bool oddRun = false) {
    std::string text;
    const char* names[] = {"walk001", "walk002", "walk003", "run001"};
    for (int f = 0; f < 4; ++f) {
        text += std::string("o ") + names[f] + "\n";
        std::string x = std::to_string(f);
        text += "v " + x + " 0 0\nv " + x + " 2 0\nv " + x + " 0 4\n";
        if (oddRun && f == 3) {
            // No face uses this vertex, and it comes in the last object only, so the base of 3 * f
            // holds for every triangle.
            text += "v 9 9 9\n";
        }
        // OBJ vertex numbers count from 1 through the whole file, so frame 2 has corners 7, 8 and
        // 9.
        int base = 3 * f;
        text += "f " + std::to_string(base + 1) + " " + std::to_string(base + 2) + " " +
                std::to_string(base + 3) + "\n";
    }
    return text;
}

struct FramesRead {
    bool ok = false;
    std::string error;
};

FramesRead ReadFramesOf(const std::string& text, CAnimation& animation, int sequence, int frame,
                        bool loadAll) {
    CObjFile file;
    // EXPECT_TRUE, because the ASSERT macros return no value and so cannot stand in a function
    // that returns one.
    EXPECT_TRUE(file.OpenTextRead(WriteFile(TestFolder() / "moves.obj", text)));
    FramesRead read;
    read.ok = file.ReadFrames(animation, sequence, frame, loadAll);
    read.error = file.Error();
    return read;
}

TEST(ObjFrames, ASequenceBecomesVertexFramesNamedAfterIt) {
    struct Case {
        const char* label;
        int sequence;
        int frame;
        bool loadAll;
        int frames;
        std::string name;
        float firstX; // x of the first vertex of the first frame read
    };
    // Frame -2 takes all frames of the choice. Sequence -1 counts frames over all objects, so
    // frame 2 there is walk003 with x = 2. With loadAll the file becomes one frame, named after
    // moves.obj.
    const Case cases[] = {
        {"the walk", 0, -2, false, 3, "walk", 0.0f},
        {"the run", 1, -2, false, 1, "run", 3.0f},
        {"second frame of the walk", 0, 1, false, 1, "walk", 1.0f},
        {"one object by its position", -1, 2, false, 1, "walk", 2.0f},
        {"the whole file", -1, -2, true, 1, "moves", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CAnimation animation;
        FramesRead read = ReadFramesOf(Frames(), animation, c.sequence, c.frame, c.loadAll);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(animation.FrameCount(), c.frames);
        EXPECT_EQ(animation.Kind(), ANIMATION_KIND_VERTEX);
        EXPECT_EQ(animation.FrameRate(), 15.0f);
        EXPECT_EQ(animation.Name(), c.name);
        int vertices = c.loadAll ? 12 : 3;
        ASSERT_EQ(animation.VerticesPerFrame(), vertices);
        const VertexFrame* first = animation.GetVertexFrame(0);
        ASSERT_NE(first, nullptr);
        C3dVector top = first->Decode(first->m_vertices[2]);
        EXPECT_NEAR(first->Decode(first->m_vertices[0]).x, c.firstX, 0.05f);
        EXPECT_NEAR(top.z, 4.0f, 0.05f);
        EXPECT_NEAR(first->Decode(first->m_vertices[1]).y, 2.0f, 0.05f);
    }
}

TEST(ObjFrames, EveryFrameOfTheRunIsStored) {
    CAnimation animation;
    // Sequence 0 is the walk, whose x runs 0, 1, 2.
    ASSERT_TRUE(ReadFramesOf(Frames(), animation, 0, -2, false).ok);
    for (int f = 0; f < 3; ++f) {
        const VertexFrame* frame = animation.GetVertexFrame(f);
        ASSERT_NE(frame, nullptr);
        EXPECT_NEAR(frame->Decode(frame->m_vertices[0]).x, static_cast<float>(f), 0.05f);
    }
}

TEST(ObjFrames, RefusedChoicesAndFramesLeaveTheAnimationCleared) {
    struct Case {
        const char* label;
        bool oddRun;
        int sequence;
        int frame;
        std::string reason;
    };
    const Case cases[] = {
        {"sequence beyond the last", false, 2, -2, "the file has no such sequence or frame"},
        {"frame beyond the sequence", false, 1, 1, "the file has no such sequence or frame"},
        {"frames of different sizes", true, -1, -2,
         "frame 'run001' has 4 vertices, the first frame 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CAnimation animation;
        // A name set beforehand lets the empty name below prove that the failed read cleared it.
        animation.SetName("before");
        FramesRead read = ReadFramesOf(Frames(c.oddRun), animation, c.sequence, c.frame, false);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error, c.reason);
        EXPECT_EQ(animation.FrameCount(), 0);
        EXPECT_EQ(animation.Kind(), ANIMATION_KIND_NONE);
        EXPECT_EQ(animation.Name(), "");
    }
}

TEST(ObjFrames, AFaultyFrameFailsWithItsNameAndLine) {
    CAnimation animation;
    std::string text = Frames() + "o run002\nv 1 1 1\nf 1 2 99\n";
    FramesRead read = ReadFramesOf(text, animation, 1, -2, false);
    EXPECT_FALSE(read.ok);
    // rfind at position 0 matches only a prefix, which leaves any text after the vertex number
    // free.
    EXPECT_EQ(read.error.rfind("frame 'run002': line 23: corner 3 names vertex 99", 0), 0u)
        << read.error;
    // The sound run001 before the faulty frame is not kept either.
    EXPECT_EQ(animation.FrameCount(), 0);
}

} // namespace
