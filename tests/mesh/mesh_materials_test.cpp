// Materials: renaming with and without the user's help, and listing them.

#include "CScriptedPrompter.h"
#include "MeshFixtures.h"

namespace {

// Each row runs on a fresh mesh with materials mat0 and mat1. A null name is what causes a
// question, and the answers are queued in the order the questions come: the pick first, then the
// text.
TEST(Materials, RenamingAsksForWhatIsNotGiven) {
    struct Case {
        const char* oldName;
        const char* newName;
        std::vector<ScriptedAnswer> answers;
        bool result;
        std::vector<std::string> questions;
        std::vector<std::string> names;
    };
    ScriptedAnswer pick1;
    pick1.index = 1;
    ScriptedAnswer typed;
    // Longer than a name may be: the first row types 300 characters and expects the first 255 of
    // them to be kept.
    typed.text = std::string(300, 'x');
    ScriptedAnswer cancel;
    cancel.ok = false;
    // The "Mat0" row shows that names match by case: a given name that matches no material fails
    // without falling back to a question.
    const Case cases[] = {
        {nullptr,
         nullptr,
         {pick1, typed},
         true,
         {"Select a material to rename:", "Enter new name for 'mat1':"},
         {"mat0", std::string(255, 'x')}},
        {"mat0", "skin", {}, true, {}, {"skin", "mat1"}},
        {"mat0", nullptr, {cancel}, false, {"Enter new name for 'mat0':"}, {"mat0", "mat1"}},
        {"Mat0", "skin", {}, false, {}, {"mat0", "mat1"}},
        {nullptr, "skin", {cancel}, false, {"Select a material to rename:"}, {"mat0", "mat1"}},
    };
    for (const Case& c : cases) {
        CMesh mesh;
        BuildQuadRow(mesh, 2);
        CScriptedPrompter prompter;
        for (const ScriptedAnswer& answer : c.answers) {
            prompter.Queue(answer);
        }
        EXPECT_EQ(mesh.RenameMaterial(prompter, c.oldName, c.newName), c.result);
        EXPECT_EQ(prompter.Captions(), c.questions);
        std::vector<std::string> names;
        EXPECT_EQ(mesh.ListMaterialNames(names), 2);
        EXPECT_EQ(names, c.names);
    }
    // With no material to pick from, the call fails before it asks anything.
    CMesh empty;
    CScriptedPrompter prompter;
    EXPECT_FALSE(empty.RenameMaterial(prompter, nullptr, "x"));
    EXPECT_TRUE(prompter.Questions().empty());
}

TEST(Materials, FindOrAddKeepsOneMaterialPerName) {
    CMesh mesh;
    EXPECT_EQ(mesh.FindOrAddMaterial("skin"), 0);
    EXPECT_EQ(mesh.FindOrAddMaterial("cloth"), 1);
    EXPECT_EQ(mesh.FindOrAddMaterial("skin"), 0);
    EXPECT_EQ(mesh.MaterialWidth(1), -1);
    EXPECT_EQ(mesh.MaterialHeight(1), -1);
    // The old entry must be gone afterwards, because listing replaces the contents of the vector
    // instead of appending to them.
    std::vector<std::string> names = {"stale"};
    EXPECT_EQ(mesh.ListMaterialNames(names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"skin", "cloth"}));
}

} // namespace
