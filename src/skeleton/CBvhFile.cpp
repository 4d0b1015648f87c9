/*
 * Turns the text of a BVH motion capture file into a skeleton, joint frames and simple bone
 * solids. A scan builds a table with one row per motion line, after a row 0 for the rest pose, and
 * keeps where each line starts. Parsing the hierarchy fills the skeleton and leaves the joint
 * offsets and channel lists by which motion lines are decoded, so it has to run before any frame
 * is read. A failed scan keeps its reason in m_scanFailure, while the reading methods report
 * through m_error.
 */
#include "skeleton/CBvhFile.h"

#include "mesh/CMesh.h"
#include "platform/CTextLines.h"
#include "skeleton/CAnimation.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

namespace {

// What one value of a motion line sets in its joint's element.
enum BvhChannel : std::uint8_t {
    // The order matters: the first six values index both the name table in ChannelOf and the axis
    // pointers in ReadMotionLine, and CHANNEL_OTHER, coming last, doubles as their count.
    CHANNEL_X_POSITION,
    CHANNEL_Y_POSITION,
    CHANNEL_Z_POSITION,
    CHANNEL_X_ROTATION,
    CHANNEL_Y_ROTATION,
    CHANNEL_Z_ROTATION,
    CHANNEL_OTHER, // read and dropped
};

// The match is exact, including case: "Xposition" gives CHANNEL_X_POSITION, while "xposition"
// gives CHANNEL_OTHER.
BvhChannel ChannelOf(std::string_view name) {
    static constexpr std::string_view NAMES[] = {"Xposition", "Yposition", "Zposition",
                                                 "Xrotation", "Yrotation", "Zrotation"};
    for (std::uint8_t c = 0; c < CHANNEL_OTHER; ++c) {
        if (name == NAMES[c]) {
            return static_cast<BvhChannel>(c);
        }
    }
    return CHANNEL_OTHER;
}

// The animation kind of three rotation channels in file order.
int OrderKind(const std::vector<BvhChannel>& rotations) {
    struct Order {
        BvhChannel first, second, third;
        int kind;
    };
    static constexpr Order ORDERS[] = {
        {CHANNEL_Z_ROTATION, CHANNEL_X_ROTATION, CHANNEL_Y_ROTATION, ANIMATION_KIND_BVH_ZXY},
        {CHANNEL_Z_ROTATION, CHANNEL_Y_ROTATION, CHANNEL_X_ROTATION, ANIMATION_KIND_BVH_ZYX},
        {CHANNEL_X_ROTATION, CHANNEL_Y_ROTATION, CHANNEL_Z_ROTATION, ANIMATION_KIND_BVH_XYZ},
        {CHANNEL_X_ROTATION, CHANNEL_Z_ROTATION, CHANNEL_Y_ROTATION, ANIMATION_KIND_BVH_XZY},
        {CHANNEL_Y_ROTATION, CHANNEL_Z_ROTATION, CHANNEL_X_ROTATION, ANIMATION_KIND_BVH_YZX},
    };
    // Position channels are not in the list, so they don't disturb the order. Fewer or more than
    // three rotations, a repeated axis or an order that is not listed give ANIMATION_KIND_NONE.
    if (rotations.size() == 3) {
        for (const Order& order : ORDERS) {
            if (rotations[0] == order.first && rotations[1] == order.second &&
                rotations[2] == order.third) {
                return order.kind;
            }
        }
    }
    return ANIMATION_KIND_NONE;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The blank- and tab-separated words of a line; none for an empty or blank line.
void SplitTokens(std::string_view line, std::vector<std::string_view>& tokens) {
    // The words are views into the line's own characters and last only as long as that text does.
    // Clearing first lets a caller reuse one vector for line after line.
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) {
            ++i;
        }
        // Trailing blanks bring the loop here with nothing collected; without this test they would
        // add an empty word.
        if (i > start) {
            tokens.push_back(line.substr(start, i - start));
        }
    }
}

// A decimal number such as "-1.5", ".0083333" or "+2e3"; false for anything else, and for
// infinities and NaN, which no pose can use.
bool ParseNumber(std::string_view token, float& value) {
    // std::from_chars takes a minus sign but no plus sign, so the plus goes first: "+2e3" is
    // parsed as "2e3" and gives 2000.
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
    }
    const char* end = token.data() + token.size();
    auto [stop, failure] = std::from_chars(token.data(), end, value);
    // The whole word must be used up, which refuses "1.5x". std::from_chars also reads "inf" and
    // "nan", hence the finite test.
    return failure == std::errc() && stop == end && std::isfinite(value);
}

// A whole number from 0 up: "12" gives 12, while "", "12a", "-3" and numbers too large for an int
// give false. value may have changed even then, as "-3" is stored before it is refused.
bool ParseCount(std::string_view token, int& value) {
    const char* end = token.data() + token.size();
    auto [stop, failure] = std::from_chars(token.data(), end, value);
    return failure == std::errc() && stop == end && value >= 0;
}

std::string AtLine(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// Lets joint names contain blanks: for "ROOT Left  Arm", joining from word 1 gives "Left Arm",
// with each run of blanks reduced to one. Without further words the name is empty.
std::string Joined(const std::vector<std::string_view>& tokens, std::size_t from) {
    std::string name;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (!name.empty()) {
            name += ' ';
        }
        name += tokens[i];
    }
    return name;
}

// The rest of a line after a keyword such as "Frames:", blanks trimmed; false when the line does
// not start with it.
bool ValueAfter(std::string_view line, std::string_view keyword, std::string_view& value) {
    while (!line.empty() && IsBlank(line.front())) {
        line.remove_prefix(1);
    }
    // Only the start of the line is compared, so no blank is needed after the keyword: "Frames:30"
    // and "  Frames:  30 " both give "30".
    if (line.substr(0, keyword.size()) != keyword) {
        return false;
    }
    line.remove_prefix(keyword.size());
    while (!line.empty() && IsBlank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && IsBlank(line.back())) {
        line.remove_suffix(1);
    }
    value = line;
    return true;
}

bool IsBlankLine(std::string_view line) {
    for (char c : line) {
        if (!IsBlank(c)) {
            return false;
        }
    }
    return true;
}

// Reads on to the next line that is not blank; false at the end of the text. start is where
// that line begins, number its line number.
bool ReadNextLine(CTextLines& lines, int& number, std::size_t& start) {
    std::string_view line;
    // The position is taken before each read, because after Next the reader already stands behind
    // the line.
    start = lines.Position();
    while (lines.Next(line)) {
        ++number;
        if (!IsBlankLine(line)) {
            return true;
        }
        start = lines.Position();
    }
    return false;
}

} // namespace

// Returns false so that a caller can record the reason and leave in one statement.
bool CBvhFile::Fail(const std::string& reason) {
    m_error = reason;
    return false;
}

// Passes over the whole hierarchy without checking it and leaves the reader just behind the
// "Frames:" line, where FindFrameTimeLine goes on with the same reader and line number.
bool CBvhFile::FindFramesLine(CTextLines& lines, int& number, int& frames) {
    std::string_view line;
    std::string_view value;
    while (lines.Next(line)) {
        ++number;
        if (ValueAfter(line, "Frames:", value)) {
            if (!ParseCount(value, frames)) {
                m_scanFailure = AtLine(number, "the frame count is not a number");
                return false;
            }
            return true;
        }
    }
    m_scanFailure = "the file has no 'Frames:' line";
    return false;
}

// The result is read from m_scanFailure, which therefore has to be empty on entry; ScanObjects
// clears it before the first step.
bool CBvhFile::FindFrameTimeLine(CTextLines& lines, int& number) {
    const int framesLine = number;
    std::string_view line;
    std::string_view value;
    while (lines.Next(line)) {
        ++number;
        if (!ValueAfter(line, "Frame Time:", value)) {
            continue;
        }
        if (!ParseNumber(value, m_frameTime)) {
            m_scanFailure = AtLine(number, "the frame time is not a number");
        } else if (m_frameTime == 0.0f) {
            // ReadFrames divides 1 by the frame time to get the frame rate, so 0 is refused here.
            m_scanFailure = AtLine(number, "the frame time is 0");
        }
        return m_scanFailure.empty();
    }
    m_scanFailure = "the file has no 'Frame Time:' line after line " + std::to_string(framesLine);
    return false;
}

// Gives frames + 1 rows: for 2 frames they are baseframe001, motion001 and motion002. Blank lines
// between motion lines get no row, and text after the last counted frame is not read.
bool CBvhFile::AddMotionRows(CTextLines& lines, int& number, int frames) {
    // The rest frame has no line; its row keeps offset 0, which AddObject takes, and is never
    // read from the file.
    if (!AddObject("baseframe001", 0)) {
        m_scanFailure = "there is not enough memory for the frame table";
        return false;
    }
    // m_rowLines runs parallel to the table: entry r is the line number of row r, used in
    // messages. The rest row takes a 0 to keep the two in step.
    m_rowLines.push_back(0);
    char name[24];
    for (int i = 1; i <= frames; ++i) {
        std::size_t start = 0;
        if (!ReadNextLine(lines, number, start)) {
            m_scanFailure = "the file ends inside the MOTION section, after " +
                            std::to_string(i - 1) + " of " + std::to_string(frames) + " frames";
            return false;
        }
        // The number is padded to three digits but may grow: 7 gives motion007 and 1000 gives
        // motion1000. Even the ten digits of the largest 32-bit int fit the buffer.
        std::snprintf(name, sizeof name, "motion%03d", i);
        if (!AddObject(name, static_cast<std::int64_t>(start))) {
            m_scanFailure = "there is not enough memory for the frame table";
            return false;
        }
        m_rowLines.push_back(number);
    }
    return true;
}

void CBvhFile::ScanObjects() {
    ClearObjects();
    m_rowLines.clear();
    m_scanFailure.clear();
    if (!m_text.Load(*this)) {
        m_scanFailure = m_text.Failure();
        return;
    }
    CTextLines lines(m_text.Text());
    int number = 0;
    int frames = 0;
    // The three steps share one reader and one line counter, each starting where the one before
    // stopped, so their order is fixed.
    if (FindFramesLine(lines, number, frames) && FindFrameTimeLine(lines, number) &&
        AddMotionRows(lines, number, frames)) {
        SetScanned();
        return;
    }
    // Rows added before the failure are dropped so that nobody sees half a table. m_scanFailure
    // stays, and ReadFrames checks it.
    ClearObjects();
    m_rowLines.clear();
}

bool CBvhFile::ReadHierarchy(CSkeleton& skeleton) {
    m_error.clear();
    if (!m_text.Load(*this)) {
        skeleton.ResetSkeleton();
        return Fail(m_text.Failure());
    }
    // ParseHierarchy has already set m_error, so only the half-built skeleton and channel lists
    // are discarded here.
    if (!ParseHierarchy(skeleton)) {
        skeleton.ResetSkeleton();
        m_channels.clear();
        m_valueCount = 0;
        return false;
    }
    return true;
}

bool CBvhFile::ParseHierarchy(CSkeleton& skeleton) {
    skeleton.ResetSkeleton();
    m_offsets.fill(C3dVector{});
    m_channels.clear();
    m_valueCount = 0;
    bool hierarchySeen = false;
    // pending is a joint whose '{' has yet to come, current the joint whose braces enclose the
    // line; they are never both set. For a root Hips with a child Leg: ROOT makes Hips pending,
    // '{' makes it current, JOINT makes Leg pending, '{' makes Leg current, the first '}' returns
    // to Hips and the second leaves none.
    int pending = -1;
    int current = -1;
    CTextLines lines(m_text.Text());
    std::string_view text;
    std::vector<std::string_view> tokens;
    int number = 0;
    while (lines.Next(text)) {
        ++number;
        SplitTokens(text, tokens);
        if (tokens.empty()) {
            continue;
        }
        // The first word alone decides what a line means, so a brace counts only at the start of
        // its own line. Lines with an unknown first word are skipped.
        const std::string_view key = tokens[0];
        if (key == "HIERARCHY") {
            hierarchySeen = true;
        } else if (key == "ROOT") {
            if (!hierarchySeen) {
                return Fail(AtLine(number, "ROOT before HIERARCHY"));
            }
            if (!skeleton.IsEmpty()) {
                return Fail(AtLine(number, "a second ROOT"));
            }
            pending = skeleton.CreateRoot(Joined(tokens, 1));
            current = -1;
        } else if (key == "JOINT" || (key == "End" && tokens.size() > 1 && tokens[1] == "Site")) {
            // This also refuses a JOINT that follows another joint line directly, since current
            // stays -1 until the '{'.
            if (current < 0) {
                return Fail(AtLine(number, std::string(key) + " outside a joint's braces"));
            }
            // An end site has no name in the file and borrows its parent's: under Hand it becomes
            // joint Hand_tip with bone Hand_tip_b.
            const std::string name =
                key == "JOINT" ? Joined(tokens, 1) : skeleton.Joint(current).m_name + "_tip";
            pending = skeleton.AddJoint(current, name + "_b", name);
            if (pending < 0) {
                return Fail(AtLine(number, skeleton.Joint(current).FirstEmptyChildSlot() < 0
                                               ? "'" + skeleton.Joint(current).m_name +
                                                     "' cannot have more than 8 children"
                                               : "the skeleton cannot hold more than 64 joints"));
            }
            // Cleared only now, because the messages above name the parent through current. Until
            // the '{' arrives, OFFSET and CHANNELS are refused rather than given to the parent.
            current = -1;
        } else if (key == "{") {
            if (pending < 0) {
                return Fail(AtLine(number, "'{' without a joint before it"));
            }
            current = pending;
            pending = -1;
        } else if (key == "}") {
            if (current < 0) {
                return Fail(AtLine(number, "'}' without a '{' before it"));
            }
            current = skeleton.ParentOf(current);
        } else if (key == "OFFSET") {
            if (current < 0) {
                return Fail(AtLine(number, "OFFSET outside a joint's braces"));
            }
            C3dVector offset;
            if (tokens.size() < 4 || !ParseNumber(tokens[1], offset.x) ||
                !ParseNumber(tokens[2], offset.y) || !ParseNumber(tokens[3], offset.z)) {
                return Fail(AtLine(number, "OFFSET needs three numbers"));
            }
            // OFFSET is relative to the parent, while m_position is absolute. With the parent at
            // (0, 10, 0), an offset of (0, 5, 0) puts the joint at (0, 15, 0) and makes its bone 5
            // long. The parent's own OFFSET has to come earlier, as its position is added at once.
            const int parent = skeleton.ParentOf(current);
            CJoint& joint = skeleton.Joint(current);
            joint.m_position =
                offset + (parent >= 0 ? skeleton.Joint(parent).m_position : C3dVector{});
            if (skeleton.IsBone(joint.m_incomingBone)) {
                skeleton.Bone(joint.m_incomingBone).m_length = offset.Length();
            }
            // The relative offset is kept too, since the joint frames hold positions relative to
            // the parent.
            m_offsets[current] = offset;
        } else if (key == "CHANNELS") {
            if (current < 0) {
                return Fail(AtLine(number, "CHANNELS outside a joint's braces"));
            }
            if (!ReadChannels(number, current, tokens)) {
                return false;
            }
        } else if (key == "MOTION") {
            if (current >= 0 || pending >= 0) {
                return Fail(AtLine(number, "MOTION before every joint's braces are closed"));
            }
            break;
        }
    }
    if (skeleton.IsEmpty()) {
        return Fail("the file has no ROOT joint");
    }
    // Reached with open braces only when the text ends without a MOTION line, which makes the same
    // check itself.
    if (current >= 0 || pending >= 0) {
        return Fail("the file ends inside the braces of a joint");
    }
    return true;
}

bool CBvhFile::ReadChannels(int line, int joint, const std::vector<std::string_view>& tokens) {
    // One entry per joint at most, in file order. ReadMotionLine relies on that order to hand out
    // the numbers of a line.
    for (const JointChannels& earlier : m_channels) {
        if (earlier.joint == joint) {
            return Fail(AtLine(line, "a second CHANNELS line for one joint"));
        }
    }
    int count = 0;
    // "CHANNELS 3 Zrotation Xrotation Yrotation" has 5 words, and 5 - 2 matches the 3. The size is
    // tested first because the unsigned subtraction would wrap for a single word.
    if (tokens.size() < 2 || !ParseCount(tokens[1], count) ||
        static_cast<std::size_t>(count) != tokens.size() - 2) {
        return Fail(AtLine(line, "the CHANNELS count differs from the channels listed"));
    }
    JointChannels channels;
    channels.joint = joint;
    std::vector<BvhChannel> rotations;
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        // Unknown channels are recorded as well: each still takes up a number in every motion
        // line, and leaving one out would shift all that follow.
        const BvhChannel channel = ChannelOf(tokens[i]);
        channels.targets.push_back(channel);
        // Works because the three rotation values are neighbours in BvhChannel.
        if (channel >= CHANNEL_X_ROTATION && channel <= CHANNEL_Z_ROTATION) {
            rotations.push_back(channel);
        }
    }
    channels.rotates = !rotations.empty();
    channels.kind = OrderKind(rotations);
    // Sums the numbers one motion line needs: a root with 6 channels and two joints with 3 each
    // make 12.
    m_valueCount += count;
    m_channels.push_back(std::move(channels));
    return true;
}

// Joints without rotation channels have no say. ZXY on all the others gives ZXY; ZXY on one and
// XYZ on another gives ANIMATION_KIND_BVH_MIXED. Here -1 means that no rotating joint has been met
// yet.
int CBvhFile::CommonKind() const {
    int common = -1;
    for (const JointChannels& channels : m_channels) {
        if (!channels.rotates) {
            continue;
        }
        if (common >= 0 && channels.kind != common) {
            return ANIMATION_KIND_BVH_MIXED;
        }
        common = channels.kind;
    }
    return common >= 0 ? common : ANIMATION_KIND_NONE;
}

// Parses into a temporary skeleton, but the offsets and channel lists of this object are replaced
// all the same. code is ANIMATION_KIND_NONE whenever the result is false, which includes mixed
// orders and files without rotations.
bool CBvhFile::ScanChannelOrder(int& code) {
    code = ANIMATION_KIND_NONE;
    std::unique_ptr<CSkeleton> skeleton(new (std::nothrow) CSkeleton);
    if (!skeleton || !ReadHierarchy(*skeleton)) {
        return false;
    }
    const int common = CommonKind();
    if (common == ANIMATION_KIND_BVH_MIXED) {
        return false;
    }
    code = common;
    return code != ANIMATION_KIND_NONE;
}

// Needs the offsets of a parsed hierarchy. A joint without an OFFSET line gets (0, 0, 0), because
// ParseHierarchy zeroes them all first.
void CBvhFile::FillRestFrame(std::vector<JointTransform>& rest, int joints) const {
    rest.assign(static_cast<std::size_t>(joints), JointTransform{});
    for (int k = 0; k < joints; ++k) {
        rest[static_cast<std::size_t>(k)].m_position = m_offsets[static_cast<std::size_t>(k)];
    }
}

// The values come in the order of the CHANNELS lines; each position channel replaces its axis
// of the joint's OFFSET, each rotation channel sets the angle of its own axis.
bool CBvhFile::ReadMotionLine(int row, std::span<JointTransform> elements,
                              const std::vector<JointTransform>& rest) {
    // Starting from the rest pose lets every axis without a channel keep its rest value, and
    // removes whatever the frame held before.
    std::copy(rest.begin(), rest.end(), elements.begin());
    const std::size_t offset = static_cast<std::size_t>(Object(row).offset);
    std::string_view line;
    CTextLines(m_text.Text(), offset).Next(line);
    const int number = m_rowLines[static_cast<std::size_t>(row)];
    // i runs on through the line across all joints and is not reset per joint, as the line holds
    // one sequence of numbers.
    std::size_t i = 0;
    int read = 0;
    for (const JointChannels& channels : m_channels) {
        JointTransform& element = elements[static_cast<std::size_t>(channels.joint)];
        // The pointers follow the order of BvhChannel, so a channel is its own index. For channels
        // X, Y, Z position, then Z, X, Y rotation, the numbers 1 2 3 90 10 20 give position (1, 2,
        // 3) and rotation x 10, y 20, z 90.
        float* axes[CHANNEL_OTHER] = {&element.m_position.x, &element.m_position.y,
                                      &element.m_position.z, &element.m_rotation.x,
                                      &element.m_rotation.y, &element.m_rotation.z};
        for (std::uint8_t target : channels.targets) {
            while (i < line.size() && IsBlank(line[i])) {
                ++i;
            }
            const std::size_t start = i;
            while (i < line.size() && !IsBlank(line[i])) {
                ++i;
            }
            // The line ran out early; with 9 numbers where 12 are needed the message says "9
            // numbers for 12 channels".
            if (i == start) {
                return Fail(AtLine(number, std::to_string(read) + " numbers for " +
                                               std::to_string(m_valueCount) + " channels"));
            }
            float value = 0.0f;
            const std::string_view token = line.substr(start, i - start);
            if (!ParseNumber(token, value)) {
                return Fail(
                    AtLine(number, "'" + std::string(token.substr(0, 32)) + "' is not a number"));
            }
            // A CHANNEL_OTHER number is checked and counted but not stored, as axes has no entry
            // for it.
            if (target < CHANNEL_OTHER) {
                *axes[target] = value;
            }
            ++read;
        }
    }
    return true;
}

// Callers may pass m_error itself as the reason; assigning a std::string to itself leaves it
// unchanged.
bool CBvhFile::RefuseFrames(CAnimation& animation, const std::string& reason) {
    animation.ClearAnimation();
    return Fail(reason);
}

bool CBvhFile::ReadFrames(CAnimation& animation, int sequence, int frame) {
    animation.ClearAnimation();
    m_error.clear();
    if (!ReadHierarchy(animation.Skeleton())) {
        return RefuseFrames(animation, m_error);
    }
    animation.RefreshJointColumns();
    const int joints = animation.Skeleton().UsedJoints();
    // The hierarchy and the motion table come from separate passes, so a good skeleton can still
    // meet a failed scan.
    EnsureScanned();
    if (!m_scanFailure.empty()) {
        return RefuseFrames(animation, m_scanFailure);
    }
    int names = 0;
    std::vector<std::string> frameNames;
    ListFrameNames(names, frameNames, 0);
    int start = 0;
    int count = 0;
    if (!CAnimation::SelectFrames(start, count, frameNames, sequence, frame) ||
        start + count > ObjectCount()) {
        return RefuseFrames(animation, "the file has no such frame or sequence");
    }
    // The first factor is 64 bits wide, so the whole product is and cannot overflow an int before
    // the limit is tested. The test comes before the allocation.
    const std::int64_t bytes = std::int64_t{count} * joints * std::int64_t{sizeof(JointTransform)};
    if (bytes > BVH_MAX_FRAME_BYTES) {
        return RefuseFrames(animation, "the motion needs more than " +
                                           std::to_string(BVH_MAX_FRAME_BYTES >> 20) +
                                           " MB of frames");
    }
    if (!animation.AllocJointFrames(count, joints)) {
        return RefuseFrames(animation, "there is not enough memory");
    }
    std::vector<JointTransform> rest;
    FillRestFrame(rest, joints);
    for (int f = 0; f < count; ++f) {
        // f counts within the selection, row within the whole table: with start 1 and count 3,
        // rows 1 to 3 fill frames 0 to 2. Row 0 has no line in the file and takes the rest pose.
        const int row = start + f;
        std::span<JointTransform> elements = animation.GetJointFrame(f);
        if (row == 0) {
            std::copy(rest.begin(), rest.end(), elements.begin());
        } else if (!ReadMotionLine(row, elements, rest)) {
            return RefuseFrames(animation, m_error);
        }
    }
    animation.SetName(start == 0 ? "baseframe" : "motion");
    animation.SetKind(CommonKind());
    // With mixed orders the animation's own kind does not tell how to turn a joint, so each
    // rotating joint's column gets its own kind.
    for (const JointChannels& channels : m_channels) {
        if (channels.rotates) {
            animation.SetColumnKind(channels.joint, channels.kind);
        }
    }
    // A frame time of 0.0083333 seconds gives about 120 frames per second.
    animation.SetFrameRate(1.0f / m_frameTime);
    return true;
}

bool CBvhFile::ReadBoneMeshes(CMesh& mesh) {
    mesh.Clear();
    m_error.clear();
    std::unique_ptr<CSkeleton> skeleton(new (std::nothrow) CSkeleton);
    if (!skeleton) {
        return Fail("there is not enough memory");
    }
    if (!ReadHierarchy(*skeleton)) {
        return false;
    }
    int joint = -1;
    while (skeleton->NextByDepth(joint)) {
        const int parent = skeleton->ParentOf(joint);
        // The root has no incoming bone, so it gets no solid.
        if (parent < 0) {
            continue;
        }
        const CJoint& child = skeleton->Joint(joint);
        const C3dVector from = skeleton->Joint(parent).m_position;
        const C3dVector& to = child.m_position;
        const C3dVector up = Perpendicular({1.0f, 0.0f, 0.0f}, to - from);
        AddBoneSolid(mesh, from, to, up, skeleton->Bone(child.m_incomingBone).m_name,
                     child.UsedChildSlots() == 0);
    }
    return true;
}

// Gives the part of reference at right angles to direction, by crossing twice. It is not of unit
// length in general: reference (0.6, 0.8, 0) against direction (1, 0, 0) leaves (0, 0.8, 0), so
// AddBoneSolid normalizes the result.
C3dVector CBvhFile::Perpendicular(C3dVector reference, C3dVector direction) {
    direction.Normalize();
    for (int attempt = 0; attempt < 2; ++attempt) {
        reference.Normalize();
        if (!(reference == direction) && !(reference == -direction)) {
            return direction.Cross(reference).Cross(direction);
        }
        // Parallel vectors would give a zero cross product, so another axis steps in: x, or y when
        // the direction is x itself. Direction and reference both (1, 0, 0) thus end in (0, 1, 0).
        const C3dVector x{1.0f, 0.0f, 0.0f};
        reference = direction == x || direction == -x ? C3dVector{0.0f, 1.0f, 0.0f} : x;
    }
    return direction.Cross(reference).Cross(direction);
}

int CBvhFile::AddBoneSolid(CMesh& mesh, const C3dVector& from, const C3dVector& to,
                           const C3dVector& up, const std::string& name, bool end) {
    // A cube has 8 vertices and 12 triangles, the prism 6 and 8, which makes 14 and 20, or 22 and
    // 32 with a second cube. The counts must follow any change of the shapes, since room is
    // checked before anything is added.
    const int vertices = end ? 22 : 14;
    const int triangles = end ? 32 : 20;
    if (mesh.VertexCount() + vertices > MESH_MAX_ELEMENTS ||
        mesh.TriangleCount() + triangles > MESH_MAX_ELEMENTS ||
        mesh.VertexGroupCount() >= MESH_MAX_GROUPS || mesh.TriGroupCount() >= MESH_MAX_GROUPS) {
        return BVH_NO_SOLID;
    }
    const int vertexGroup = mesh.CreateVertexGroup(name);
    const int triangleGroup = mesh.CreateTriGroup(name);
    if (vertexGroup == MESH_NONE || triangleGroup == MESH_NONE) {
        return BVH_NO_SOLID;
    }
    // Three unit axes at right angles: u along the bone, w towards up, s across both. All corners
    // below are built from them.
    const C3dVector u = (to - from).Normalized();
    const C3dVector w = Perpendicular(up, u).Normalized();
    const C3dVector s = u.Cross(w);
    auto addTriangles = [&](int first, std::initializer_list<int> corners) {
        // Takes corners three at a time; a list whose length is no multiple of 3 would step past
        // its end.
        for (auto c = corners.begin(); c != corners.end(); c += 3) {
            mesh.SetTriangleGroup(mesh.AddTriangle(first + c[0], first + c[1], first + c[2]),
                                  triangleGroup);
        }
    };
    auto addVertex = [&](const C3dVector& position) {
        mesh.SetVertexGroups(mesh.AddVertex(position), vertexGroup, MESH_NONE, 0);
    };
    auto addCube = [&](const C3dVector& centre) {
        const int first = mesh.VertexCount();
        // Half the edge, so the cube is 6 units wide whatever the bone's length.
        const C3dVector a = u * 3.0f, b = w * 3.0f, c = s * 3.0f;
        // The triangles below refer to this order. Corners 0, 1, 6 and 7 all have +b, so 0, 6, 7
        // and 6, 0, 1 form the side facing w; all triangles wind counter-clockwise seen from
        // outside.
        for (const C3dVector& corner : {a + b + c, a + b - c, a - b - c, a - b + c, -a - b + c,
                                        -a - b - c, -a + b - c, -a + b + c}) {
            addVertex(centre + corner);
        }
        addTriangles(first, {0, 6, 7, 6, 0, 1, 0, 4, 3, 4, 0, 7, 0, 2, 1, 2, 0, 3,
                             5, 7, 6, 7, 5, 4, 5, 3, 4, 3, 5, 2, 5, 1, 2, 1, 5, 6});
    };
    addCube(from);
    const int prism = mesh.VertexCount();
    const C3dVector p = w * 2.0f, q = s * 2.0f;
    // The cross-section is a triangle with its tip 2 units towards w and a base 4 wide on the
    // opposite side, so the bone's roll can be seen. Triangles 0, 2, 1 and 3, 5, 4 close the ends.
    for (const C3dVector& corner :
         {from + p, from - p + q, from - p - q, to - p - q, to - p + q, to + p}) {
        addVertex(corner);
    }
    addTriangles(prism, {0, 2, 1, 0, 3, 2, 3, 0, 5, 0, 4, 5, 4, 0, 1, 1, 3, 4, 3, 1, 2, 3, 5, 4});
    // Other joints get their cube from the bones that leave them, so only a joint without children
    // needs one here.
    if (end) {
        addCube(to);
    }
    return vertexGroup;
}
