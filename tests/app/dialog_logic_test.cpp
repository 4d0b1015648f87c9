// The dialogs' own rules, without any window: what the choosers pick, how the frame tree is
// built, what the number and attribute fields accept, and how list entries move.
#include "app/dialogs/CControlDeviceRadios.h"
#include "app/dialogs/CDialogNumber.h"
#include "app/dialogs/CFileFilter.h"
#include "app/dialogs/CFrameTree.h"
#include "app/dialogs/CNameChoosers.h"
#include "app/dialogs/CNameListChoice.h"
#include "app/dialogs/CPropertyFields.h"
#include "app/dialogs/CReorderList.h"
#include "app/dialogs/CRigidBoneLists.h"
#include "app/dialogs/DialogLimits.h"

#include <gtest/gtest.h>

#include <limits>

using Names = std::vector<std::string>;

// One row for Resolve: names, selection and text go in, index and answerText must come out. An
// index of -1 means that no entry matched, and the typed text is then expected back as it stands.
// With a match answerText is the entry's own spelling, so "WALK" comes back as "walk".
struct ChoiceCase {
    const char* label;
    Names names;
    int selection;
    std::string text;
    int index;
    std::string answerText;
};

// The selected entry wins only while the text still equals it; otherwise the list is searched from
// the start. With {"Walk", "walk"} and the text "walk", selection 1 gives 1 but selection -1 gives
// 0, and a stale selection 0 with "RUN" typed over it gives 2.
TEST(NameListChoice, PicksTheShownEntryOrTheFirstMatchIgnoringCase) {
    const Names walk = {"idle", "walk", "run"};
    // In the last row the bytes \xc3\xa9 are the same in the entry and in the text, so just the T
    // between them has to fold for entry 0 to match.
    const std::vector<ChoiceCase> cases = {
        {"capitals select the small-letter entry", walk, -1, "WALK", 1, "walk"},
        {"mixed case", walk, -1, "rUn", 2, "run"},
        {"typing over the initial selection", walk, 0, "RUN", 2, "run"},
        {"selection still shown", walk, 1, "walk", 1, "walk"},
        {"no entry matches", walk, 0, "jump", -1, "jump"},
        {"a prefix is no match", walk, -1, "wal", -1, "wal"},
        {"empty text", walk, -1, "", -1, ""},
        {"first of two entries equal ignoring case", {"Walk", "walk"}, -1, "walk", 0, "Walk"},
        {"exact selection wins over an earlier case match", {"Walk", "walk"}, 1, "walk", 1, "walk"},
        {"selection out of the list falls back to matching", walk, 7, "IDLE", 0, "idle"},
        {"empty list", {}, -1, "walk", -1, "walk"},
        {"only ASCII letters fold",
         {"\xc3\xa9t\xc3\xa9"},
         -1,
         "\xc3\xa9T\xc3\xa9",
         0,
         "\xc3\xa9t\xc3\xa9"},
    };
    for (const ChoiceCase& c : cases) {
        NameListAnswer answer = CNameListChoice::Resolve(c.names, c.selection, c.text, PROMPT_OK);
        EXPECT_EQ(answer.index, c.index) << c.label;
        EXPECT_EQ(answer.text, c.answerText) << c.label;
        EXPECT_EQ(answer.code, PROMPT_OK) << c.label;
    }
}

TEST(NameListChoice, PreviewResolvesLikeOkAndKeepsItsCode) {
    // Nothing is selected here, so index 1 can come only from the search that ignores case. The
    // code passed in is handed back and has no say in the matching.
    NameListAnswer answer =
        CNameListChoice::Resolve({"brick", "grass"}, -1, "GRASS", PROMPT_PREVIEW);
    EXPECT_EQ(answer.code, PROMPT_PREVIEW);
    EXPECT_EQ(answer.index, 1);
}

TEST(NameListChoice, InitialSelectionOutsideTheListSelectsNothing) {
    const Names names = {"a", "b"};
    EXPECT_EQ(CNameListChoice::InitialSelection(names, 1), 1);
    // For two names the valid indexes are 0 and 1. An index one past the end is not pulled back to
    // the last entry but becomes -1, the same value that stands for no selection.
    EXPECT_EQ(CNameListChoice::InitialSelection(names, 2), -1);
    EXPECT_EQ(CNameListChoice::InitialSelection(names, -1), -1);
    EXPECT_EQ(CNameListChoice::InitialSelection({}, 0), -1);
}

TEST(NameChoosers, EachHasItsCaptionAndTheShortLimit) {
    const std::vector<std::pair<NameChooser, std::string>> cases = {
        {NameChooser::Bone, "Type or select name of bone:"},
        {NameChooser::Joint, "Type or select name of joint:"},
        {NameChooser::Mesh, "Type or select name of mesh to load"},
        {NameChooser::Model, "Type or select name of model to load"},
        {NameChooser::Texture, "Type or select name of texture to load"},
    };
    for (const auto& [chooser, caption] : cases) {
        // The names and the initial index are filled in before Apply, because Apply may set only
        // the caption and the limit. The checks below would fail if it started from an empty
        // request.
        ImageListRequest request;
        request.names = {"one", "two"};
        request.initial = 1;
        CNameChoosers::Apply(chooser, request);
        EXPECT_EQ(request.caption, caption);
        EXPECT_EQ(request.limit, 32);
        EXPECT_EQ(request.names, (Names{"one", "two"}));
        EXPECT_EQ(request.initial, 1);
    }
    // A request no chooser has touched starts with the longer limit of 256 and a general caption,
    // so the short limit of 32 is not the default of every name list.
    EXPECT_EQ(NameListRequest{}.limit, 256);
    EXPECT_STREQ(NameListRequest{}.caption.c_str(), "Type or select name of item to load:");
}

// A flat picture of the tree: "group(data)" and "  frame(data)" lines in shown order.
static Names TreeLines(const CFrameTree& tree) {
    Names lines;
    for (const FrameTreeGroup& group : tree.Groups()) {
        // Groups and frames share one range of numbers: groups count down from -2 and frames hold
        // their position in the name list from 0. Printing the number beside the text lets one
        // comparison check order, nesting and data together.
        lines.push_back(group.text + "(" + std::to_string(group.data) + ")");
        for (const FrameTreeFrame& frame : group.frames) {
            lines.push_back("  " + frame.text + "(" + std::to_string(frame.data) + ")");
        }
    }
    return lines;
}

// One row for the tree: names and sort are the constructor's arguments, lines is the picture
// TreeLines must give, with frames indented below their group.
struct TreeCase {
    const char* label;
    Names names;
    bool sort;
    Names lines;
};

// A base is the name without its trailing digits, but its first character stays, so "123" has the
// base "1". A group opens when the base differs from the one before it, and a name equal to its
// base adds no frame. In {"walk1", "7", "walk2"} the groups get -2, -3 and -4, and "walk2" keeps
// position 2.
TEST(FrameTree, GroupsRunsOfBasesAndNumbersFramesByPosition) {
    // Sorting changes the shown order but not the numbers, which come from the order of the list.
    // "idle1" is the third name, so its group has -4 although it is shown first, and "b2" stays
    // before "b1" because frames are not sorted.
    const std::vector<TreeCase> cases = {
        {"two sequences",
         {"walk_001", "walk_002", "run_001"},
         false,
         {"walk_(-2)", "  walk_001(0)", "  walk_002(1)", "run_(-3)", "  run_001(2)"}},
        // "7" is its own base: a group without frames, and it still takes position 1.
        {"a name without trailing digits does not shift later frames",
         {"walk1", "7", "walk2"},
         false,
         {"walk(-2)", "  walk1(0)", "7(-3)", "walk(-4)", "  walk2(2)"}},
        {"plain names make empty groups",
         {"base", "idle", "idle2"},
         false,
         {"base(-2)", "idle(-3)", "  idle2(2)"}},
        {"a name of digits keeps its first character as base",
         {"123", "145", "2"},
         false,
         {"1(-2)", "  123(0)", "  145(1)", "2(-3)"}},
        {"a base seen again later opens a new group",
         {"walk001", "walk002", "run001", "walk003"},
         false,
         {"walk(-2)", "  walk001(0)", "  walk002(1)", "run(-3)", "  run001(2)", "walk(-4)",
          "  walk003(3)"}},
        {"bases compare exactly",
         {"Walk1", "walk2"},
         false,
         {"Walk(-2)", "  Walk1(0)", "walk(-3)", "  walk2(1)"}},
        {"sorting orders groups ignoring case and keeps their data",
         {"walk1", "Run1", "idle1", "run2x3"},
         true,
         {"idle(-4)", "  idle1(2)", "Run(-3)", "  Run1(1)", "run2x(-5)", "  run2x3(3)", "walk(-2)",
          "  walk1(0)"}},
        {"sorting leaves frames in list order",
         {"b2", "b1", "a9"},
         true,
         {"a(-3)", "  a9(2)", "b(-2)", "  b2(0)", "  b1(1)"}},
        {"empty names make nothing", {"", ""}, false, {}},
        {"no names", {}, true, {}},
    };
    for (const TreeCase& c : cases) {
        EXPECT_EQ(TreeLines(CFrameTree(c.names, c.sort)), c.lines) << c.label;
    }
}

TEST(FrameTree, GroupDataNamesTheGroupIndex) {
    CFrameTree tree({"walk_001", "walk_002", "run_001"}, false);
    // This has to stop the test on a wrong count, because the next line reads Groups()[1].
    ASSERT_EQ(tree.Groups().size(), 2u);
    // The index is -2 minus the data: the second group "run_" has -3, and -2 - (-3) is 1. The root
    // and the frame numbers from 0 up belong to no group and give -1.
    EXPECT_EQ(CFrameTree::GroupIndex(tree.Groups()[1].data), 1);
    EXPECT_EQ(CFrameTree::GroupIndex(-2), 0);
    EXPECT_EQ(CFrameTree::GroupIndex(CFrameTree::ROOT_DATA), -1);
    EXPECT_EQ(CFrameTree::GroupIndex(0), -1);
    EXPECT_EQ(CFrameTree::GroupIndex(5), -1);
    EXPECT_STREQ(CFrameTree::ROOT_TEXT, "Animation Sequences");
}

// The tree is built sorted, yet the texts are found by their data and not by their place on
// screen: -2 is still the first "walk". Data 1 is the position of "7", which made a group and no
// frame, so its text is empty, as it is for 4 and -6 beyond either end.
TEST(FrameTree, ItemTextFollowsTheData) {
    CFrameTree tree({"walk1", "7", "walk2", "run1"}, true);
    const std::vector<std::pair<int, std::string>> cases = {
        {-1, "Animation Sequences"},
        {-2, "walk"},
        {-3, "7"},
        {-4, "walk"},
        {-5, "run"},
        {0, "walk1"},
        {1, ""},
        {2, "walk2"},
        {3, "run1"},
        {4, ""},
        {-6, ""},
    };
    for (const auto& [data, text] : cases) {
        EXPECT_EQ(tree.ItemText(data), text) << data;
    }
}

// One row for ParseAttributes; value counts only when accepted is true, and the refused rows just
// carry 0 there.
struct AttributeCase {
    std::string text;
    bool accepted;
    std::uint32_t value;
};

// The text has to be hexadecimal to its end, so the space after "1f " refuses it while the spaces
// before "7" do not. A prefix needs a digit behind it, and a minus sign wraps round in 32 bits,
// which turns "-1" into 0xffffffff.
TEST(PropertyFields, AttributeTextMustBeHexadecimal) {
    const std::vector<AttributeCase> cases = {
        {"", false, 0},
        {"xyz", false, 0},
        {"12g4", false, 0},
        {"1f ", false, 0},
        {"0x", false, 0},
        {"ff", true, 0xff},
        {"FF", true, 0xff},
        {"0000abcd", true, 0xabcd},
        {"DEADBEEF", true, 0xdeadbeef},
        {"deadbeef", true, 0xdeadbeef},
        {"0x1F", true, 0x1f},
        {"0X00ff", true, 0xff},
        {"  7", true, 7},
        {"-1", true, 0xffffffffu},
    };
    for (const AttributeCase& c : cases) {
        std::optional<std::uint32_t> value = CPropertyFields::ParseAttributes(c.text);
        EXPECT_EQ(value.has_value(), c.accepted) << '"' << c.text << '"';
        // An empty optional must not be read. If acceptance itself is wrong, the check above has
        // already reported it, so the value is compared only when both sides agree that there is
        // one.
        if (value && c.accepted) {
            EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(PropertyFields, OnlyTheFirstFourteenCharactersAreRead) {
    // Past the fourteenth character nothing is looked at: the stray 'z' is not seen.
    EXPECT_EQ(CPropertyFields::ParseAttributes("0000000000001fz"), 0x1fu);
    // With one zero fewer in front, the 'z' falls within the characters that are read, and the
    // whole text is refused.
    EXPECT_FALSE(CPropertyFields::ParseAttributes("000000000001fz0"));
}

// One row for Check. An empty message with control 0 means accepted; otherwise control is the
// number of the field the message is about, 1018 in the attribute rows and 1019 in the integer
// rows.
struct CheckCase {
    const char* label;
    std::string number;
    std::string attributes;
    std::string message;
    int control;
};

// Only the first failure is reported: an empty number beside "xyz" names control 1018, not 1019.
// The length counts characters, not digits, so "0x1234567" has seven digits but nine characters
// and is refused, although it is valid hexadecimal.
TEST(PropertyFields, OkChecksHexFirstThenTheIntegerThenTheLength) {
    const std::vector<CheckCase> cases = {
        {"two digits", "3", "ff", "", 0},
        {"eight digits", "-1", "0000ABCD", "", 0},
        {"0x prefix", "12", "0x1f", "", 0},
        {"empty attributes", "3", "", "Attributes must be hexadecimal.", 1018},
        {"letters", "3", "xyz", "Attributes must be hexadecimal.", 1018},
        {"hex refused before a bad number", "", "xyz", "Attributes must be hexadecimal.", 1018},
        {"empty number", "", "ff", "Please enter an integer.", 1019},
        {"number with letters", "3a", "ff", "Please enter an integer.", 1019},
        {"nine digits", "3", "123456789", "Please enter no more than 8 characters.", 1018},
        {"the prefix counts against the limit", "3", "0x1234567",
         "Please enter no more than 8 characters.", 1018},
    };
    for (const CheckCase& c : cases) {
        // 77 and 0x55 occur in none of the rows, so a refused check that wrote to either output
        // would show up below. The caller's values must survive a refusal.
        int number = 77;
        std::uint32_t attributes = 0x55;
        PropertyCheck check = CPropertyFields::Check(c.number, c.attributes, number, attributes);
        EXPECT_EQ(check.message, c.message) << c.label;
        EXPECT_EQ(check.control, c.control) << c.label;
        if (!check.Accepted()) {
            EXPECT_EQ(number, 77) << c.label;
            EXPECT_EQ(attributes, 0x55u) << c.label;
        }
    }
}

TEST(PropertyFields, AcceptedValuesAreStored) {
    int number = 0;
    std::uint32_t attributes = 0;
    // Spaces on both sides of the number are accepted, and "0x8000ff" with its prefix is exactly
    // eight characters, the longest text allowed.
    ASSERT_TRUE(CPropertyFields::Check(" -12 ", "0x8000ff", number, attributes).Accepted());
    EXPECT_EQ(number, -12);
    EXPECT_EQ(attributes, 0x8000ffu);
}

TEST(PropertyFields, ValuesAreShownAsOnOpening) {
    EXPECT_EQ(CPropertyFields::FormatNumber(-1), "-1");
    // The attributes are filled up with zeros to eight small-letter digits and carry no prefix.
    EXPECT_EQ(CPropertyFields::FormatAttributes(0xab), "000000ab");
    EXPECT_EQ(CPropertyFields::FormatAttributes(0xdeadbeef), "deadbeef");
    // What is shown is accepted again unchanged.
    int number = 0;
    std::uint32_t attributes = 0;
    // Eight digits just fit the length limit. With a "0x" in front the same value would take ten
    // characters, and the dialog would refuse the text it had shown itself.
    ASSERT_TRUE(CPropertyFields::Check(CPropertyFields::FormatNumber(-1),
                                       CPropertyFields::FormatAttributes(0xfffffffe), number,
                                       attributes)
                    .Accepted());
    EXPECT_EQ(attributes, 0xfffffffeu);
}

// The field takes a decimal number with an optional sign and white space around it, and nothing
// else: unlike the attributes it refuses "0x10". 2147483647 is the largest int, so one more gives
// no value instead of wrapping to a negative one.
TEST(DialogNumber, IntegerField) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"0", 0},
        {"42", 42},
        {"-5", -5},
        {"+5", 5},
        {" 7\t", 7},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"1 2", std::nullopt},
        {"12x", std::nullopt},
        {"0x10", std::nullopt},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(CDialogNumber::ParseInteger(text), value) << '"' << text << '"';
    }
}

// There are two kinds of refusal. Text that is no unsigned 32-bit number asks for a positive
// integer, while a number outside the limits names the range. So 4294967295 is still read and then
// found too large, but 4294967296 cannot be read at all.
TEST(DialogNumber, PolygonCountRange) {
    struct Case {
        std::string text;
        std::string message;
        unsigned value;
    };
    const std::string range = "Please enter an integer between 0 and 32767.";
    const std::vector<Case> cases = {
        {"0", "", 0},
        {"200", "", 200},
        {"32767", "", 32767},
        {"32768", range, 9},
        {"4294967295", range, 9},
        {"4294967296", "Please enter a positive integer.", 9},
        {"-1", "Please enter a positive integer.", 9},
        {"", "Please enter a positive integer.", 9},
        {"12ab", "Please enter a positive integer.", 9},
    };
    for (const Case& c : cases) {
        // Each refused row expects the 9 back, which shows that the output is written only when
        // the text is accepted.
        unsigned value = 9;
        EXPECT_EQ(CDialogNumber::CheckUnsigned(c.text, POLYGON_COUNT_MIN, POLYGON_COUNT_MAX, value),
                  c.message)
            << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(POLYGON_COUNT_INITIAL, 200u);
}

// One row for a single move: changed is what MoveUp or MoveDown must return, and a selection of -1
// means that no entry is selected.
struct MoveCase {
    const char* label;
    int selection;
    bool up;
    bool changed;
    Names items;
    int selectionAfter;
};

// A move swaps the selected entry with its neighbour, and the selection goes along: "c" at 2 moved
// up gives a, c, b with selection 1. At the end of the list, or with nothing selected, the move
// returns false and changes nothing.
TEST(ReorderList, MoveUpAndDown) {
    const Names start = {"a", "b", "c"};
    const std::vector<MoveCase> cases = {
        {"first up", 0, true, false, start, 0},
        {"last down", 2, false, false, start, 2},
        {"middle up", 1, true, true, {"b", "a", "c"}, 0},
        {"middle down", 1, false, true, {"a", "c", "b"}, 2},
        {"last up", 2, true, true, {"a", "c", "b"}, 1},
        {"first down", 0, false, true, {"b", "a", "c"}, 1},
        {"nothing selected up", -1, true, false, start, -1},
        {"nothing selected down", -1, false, false, start, -1},
    };
    for (const MoveCase& c : cases) {
        // Each row gets a fresh list, so that no move carries over into the next. Select then
        // replaces the initial 0, also by the -1 of the last two rows.
        CReorderList list(start, 0);
        list.Select(c.selection);
        EXPECT_EQ(c.up ? list.MoveUp() : list.MoveDown(), c.changed) << c.label;
        EXPECT_EQ(list.Items(), c.items) << c.label;
        EXPECT_EQ(list.Selection(), c.selectionAfter) << c.label;
    }
}

TEST(ReorderList, RepeatedMovesCarryTheEntryToTheEnd) {
    CReorderList list({"a", "b", "c", "d"}, 0);
    // The loop relies on MoveDown returning false at the end. "a" goes from 0 through 1 and 2 to
    // 3, and the fourth call stops the loop.
    while (list.MoveDown()) {
    }
    EXPECT_EQ(list.Items(), (Names{"b", "c", "d", "a"}));
    EXPECT_EQ(list.Selection(), 3);
    CReorderList single({"only"}, 0);
    EXPECT_FALSE(single.MoveUp());
    EXPECT_FALSE(single.MoveDown());
    // An initial selection beyond the list counts as none; it is not moved to the last entry.
    EXPECT_EQ(CReorderList({"a"}, 5).Selection(), -1);
}

// Both lists are sorted ignoring case when they are made. The index passed to a move belongs to
// the list the bone leaves, and the result is its place in the list it enters.
TEST(RigidBoneLists, ListsAreSortedAndBonesMoveIntoPlace) {
    CRigidBoneLists lists({"spine", "Arm", "leg", "arm"}, {"tail", "Head"});
    EXPECT_EQ(lists.Stretch(), (Names{"Arm", "arm", "leg", "spine"}));
    EXPECT_EQ(lists.Rigid(), (Names{"Head", "tail"}));

    EXPECT_EQ(lists.MakeRigid(2), 1); // "leg" goes between "Head" and "tail"
    EXPECT_EQ(lists.Stretch(), (Names{"Arm", "arm", "spine"}));
    EXPECT_EQ(lists.Rigid(), (Names{"Head", "leg", "tail"}));

    // "Head" lands at 2, behind "arm". A comparison by character codes would put it at 1, because
    // capitals come before small letters there.
    EXPECT_EQ(lists.MakeStretch(0), 2); // "Head" goes back
    EXPECT_EQ(lists.Stretch(), (Names{"Arm", "arm", "Head", "spine"}));
    EXPECT_EQ(lists.Rigid(), (Names{"leg", "tail"}));
}

TEST(RigidBoneLists, NoSelectionMovesNothing) {
    CRigidBoneLists lists({"a"}, {});
    // For the single stretch bone, 1 is already one past the end, and for the empty rigid list
    // each of these indexes is outside. A refused move returns -1 and leaves both lists alone.
    for (int index : {-1, 1, 5}) {
        EXPECT_EQ(lists.MakeRigid(index), -1) << index;
        EXPECT_EQ(lists.MakeStretch(index), -1) << index;
    }
    EXPECT_EQ(lists.Stretch(), Names{"a"});
    EXPECT_TRUE(lists.Rigid().empty());
    EXPECT_EQ(lists.MakeRigid(0), 0);
    EXPECT_EQ(lists.MakeRigid(0), -1); // the stretch list is empty now
    EXPECT_EQ(lists.Rigid(), Names{"a"});
}

// ChecksFor takes its values by reference and corrects them: one that is out of range becomes 0
// and the first button of its group is checked. Device 3 thus turns into 0 with button 1004, while
// device 2 stays and gives 1004 + 2 = 1006.
TEST(ControlDeviceRadios, ValuesCheckTheirButtons) {
    struct Case {
        int object, type, device;
        ControlDeviceChecks checks;
        int objectAfter, typeAfter, deviceAfter;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, {1027, 1029, 1004}, 0, 0, 0},   {1, 1, 1, {1028, 1030, 1005}, 1, 1, 1},
        {0, 1, 2, {1027, 1030, 1006}, 0, 1, 2},   {2, -1, 3, {1027, 1029, 1004}, 0, 0, 0},
        {-5, 7, -1, {1027, 1029, 1004}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The row is constant and ChecksFor changes its arguments, so it works on copies.
        int object = c.object, type = c.type, device = c.device;
        ControlDeviceChecks checks = CControlDeviceRadios::ChecksFor(object, type, device);
        EXPECT_EQ(checks.control, c.checks.control) << c.object;
        EXPECT_EQ(checks.controller, c.checks.controller) << c.type;
        EXPECT_EQ(checks.device, c.checks.device) << c.device;
        EXPECT_EQ(object, c.objectAfter);
        EXPECT_EQ(type, c.typeAfter);
        EXPECT_EQ(device, c.deviceAfter);
    }
}

TEST(ControlDeviceRadios, CheckedButtonsGiveTheValuesBack) {
    for (int object : {0, 1}) {
        for (int type : {0, 1}) {
            for (int device : {0, 1, 2}) {
                int o = object, t = type, d = device;
                ControlDeviceChecks checks = CControlDeviceRadios::ChecksFor(o, t, d);
                // -9 is outside every valid range, so an output that ValuesFrom failed to write
                // could not pass for a right answer.
                int objectOut = -9, typeOut = -9, deviceOut = -9;
                CControlDeviceRadios::ValuesFrom(checks, objectOut, typeOut, deviceOut);
                EXPECT_EQ(objectOut, object);
                EXPECT_EQ(typeOut, type);
                EXPECT_EQ(deviceOut, device);
            }
        }
    }
}

// The text is a row of name and pattern pairs separated by bars, and an empty name ends it. A
// bracket at the end of the name is replaced by the patterns, separated by spaces, with "*.*"
// turned into "*". A name without such a bracket gets one added.
TEST(FileFilter, ProgramFiltersBecomeToolkitFiltersInOrder) {
    struct Case {
        const char* label;
        std::string filter;
        Names filters;
    };
    // In "(*.txt)|*.txt||" the bracket is the whole name; taking it away would leave nothing, so
    // it stays and the patterns follow it. A pair that lacks its name or its patterns gives no
    // filter, and the space before "*.tga" is dropped.
    const std::vector<Case> cases = {
        {"model table",
         "Wavefront (*.obj)|*.obj|Quorvane (*.kvr)|*.kvr|All Files (*.*)|*.*||",
         {"Wavefront (*.obj)", "Quorvane (*.kvr)", "All Files (*)"}},
        {"upper-case pattern and other wording",
         "Targa Image (*.TGA)|*.TGA|All files (*.*)|*.*||",
         {"Targa Image (*.TGA)", "All files (*)"}},
        {"several patterns", "Images|*.bmp;*.pcx; *.tga||", {"Images (*.bmp *.pcx *.tga)"}},
        {"name without patterns in it", "Text Files|*.txt||", {"Text Files (*.txt)"}},
        {"name that is only a pattern list", "(*.txt)|*.txt||", {"(*.txt) (*.txt)"}},
        {"text ends without the double bar", "Text (*.txt)|*.txt", {"Text (*.txt)"}},
        {"nothing after the double bar counts", "A|*.a||B|*.b||", {"A (*.a)"}},
        {"a name without a pattern is dropped", "A|*.a|B", {"A (*.a)"}},
        {"an empty pattern text is dropped", "A||", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFileFilter::ToToolkitFilters(c.filter), c.filters) << c.label;
    }
}

TEST(FileFilter, ParseKeepsNamesAndPatterns) {
    std::vector<FileFilterEntry> entries =
        CFileFilter::Parse("Models (*.obj;*.3ds)|*.obj;*.3ds|All Files (*.*)|*.*||");
    ASSERT_EQ(entries.size(), 2u);
    // Parse only splits the text: the name keeps its own bracket and "*.*" stays as it is. The
    // rewriting seen in the test above belongs to ToToolkitFilters.
    EXPECT_EQ(entries[0].name, "Models (*.obj;*.3ds)");
    EXPECT_EQ(entries[0].patterns, (Names{"*.obj", "*.3ds"}));
    EXPECT_EQ(entries[1].name, "All Files (*.*)");
    EXPECT_EQ(entries[1].patterns, Names{"*.*"});
}
