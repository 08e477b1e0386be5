/*
 * Expands prefab JSON and checks the outcome, either as JSON or as the object tree read from it.
 * Expand treats its argument as Test.prefab and serves includes from the in-memory files map, so a
 * test must fill that map first. Read hands the expanded JSON on to TemplateReader with the
 * fixture's own component registry. The Pointer component turns a path in the JSON into an object
 * reference, which shows what a relative path means once includes and kinds have moved nodes
 * about.
 */
#include "engine/scene/TemplateExpander.h"

#include <map>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/TemplateReader.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

struct Pointer : Component {
    Ref<GameObject> target;
    std::string note;
    void RemapReferences(const CloneContext& c) override { target = c.Remap(target); }
};

class TemplateExpanderTest : public ::testing::Test {
protected:
    // The component goes into a registry owned by the fixture, but the kind is registered through
    // a static call, so the same kind name is registered again for each test that runs.
    void SetUp() override {
        registry.Register<Pointer>("Pointer", [](Pointer& p, const Json& j, TemplateReader& r) {
            p.target = r.ResolveObject(TemplateReader::String(j, "target"));
            p.note = TemplateReader::String(j, "note");
        });
        // A kind that makes a framed box: the node's own children go inside the frame.
        TemplateExpander::RegisterKind("testFramed", [](const Json& node) {
            Json out = node;
            // The node returned here is expanded in its turn, so it must no longer name the kind
            // that produced it.
            out.erase("kind");
            Json inner = {{"name", "frame"}, {"children", node.value("children", Json::array())}};
            out["children"] = Json::array({inner});
            // The path is relative to the box itself and names a child that did not exist in the
            // source node, so it can resolve only after the rewrite.
            out["components"] = Json::array({{{"type", "Pointer"}, {"target", "./frame"}, {"note", "framed"}}});
            return out;
        });
    }

    Json Expand(const Json& root) {
        // A path absent from the map yields nullopt, which is how the missing include in the
        // faulty trees is simulated without touching the disk.
        return TemplateExpander::Expand(root, "Test.prefab", [this](const std::string& a) -> std::optional<std::string> {
            auto it = files.find(a);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
    }
    std::unique_ptr<GameObject> Read(const Json& root) { return TemplateReader::Read(Expand(root), "Test.prefab", nullptr, registry); }

    testsupport::HeadlessHost host;
    ComponentRegistry registry;
    std::map<std::string, std::string> files;
};

TEST_F(TemplateExpanderTest, AnIncludedTemplateKeepsItsOwnReferencesWhereverItIsPlaced) {
    // The target path starts at the cell's own root. It must therefore lead to left/icon in one
    // placement and to box/right/icon in the other, although both come from this one text.
    files["Cell.prefab"] = R"({"name": "Cell",
        "components": [{"type": "Pointer", "target": "./icon", "note": "cell"}],
        "children": [{"name": "icon"}, {"name": "label"}]})";
    const Json root = Json::parse(R"({"name": "Window", "children": [
        {"name": "left", "include": "Cell.prefab"},
        {"name": "box", "children": [
          {"name": "right", "include": "Cell.prefab", "active": false,
           "components": [{"type": "Pointer", "note": "mine"}],
           "children": [{"name": "extra"}],
           "set": {"label": {"active": false}}}]}]})");
    auto tree = Read(root);

    GameObject* left = tree->FindChild("left");
    GameObject* right = tree->FindChild("box/right");
    ASSERT_TRUE(left && right);
    // FindChild("left") already shows that the including node's name replaced "Cell". The two
    // icons are distinct objects, so a path resolved from the window root, or shared between
    // placements, would fail here.
    EXPECT_EQ(left->GetComponent<Pointer>()->target.Get(), left->FindChild("icon"));
    EXPECT_EQ(right->GetComponent<Pointer>()->target.Get(), right->FindChild("icon"));
    // Laid over: the name, the activity, the merged component's parameters, an added child and
    // a child's keys.
    EXPECT_EQ(right->GetComponent<Pointer>()->note, "mine");
    // The including node lists a Pointer with a note and no target. It merges into the template's
    // Pointer by type: the note becomes "mine", "./icon" stays, and no second component appears.
    EXPECT_EQ(right->GetComponents<Pointer>().size(), 1u);
    EXPECT_FALSE(right->ActiveSelf());
    EXPECT_NE(right->FindChild("extra"), nullptr);
    EXPECT_FALSE(right->FindChild("label")->ActiveSelf());
    // The "set" on the right placement must not leak into the other use of the same template.
    EXPECT_TRUE(left->FindChild("label")->ActiveSelf());
}

// The children move from box into box/frame together, so "../cell/icon" on the sibling still
// holds: ".." is now the frame instead of the box. The include sits inside the kind's output, so
// finding the icon proves that the output was expanded too.
TEST_F(TemplateExpanderTest, AKindRewritesItsNodeAndItsResultIsExpandedAgain) {
    files["Cell.prefab"] = R"({"name": "Cell", "children": [{"name": "icon"}]})";
    const Json root = Json::parse(R"({"name": "Window", "children": [
        {"name": "box", "kind": "testFramed", "children": [
          {"name": "cell", "include": "Cell.prefab"},
          {"name": "sibling", "components": [{"type": "Pointer", "target": "../cell/icon"}]}]}]})");
    auto tree = Read(root);

    GameObject* box = tree->FindChild("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetComponent<Pointer>()->target.Get(), box->FindChild("frame"));
    EXPECT_EQ(tree->FindChild("box/frame/sibling")->GetComponent<Pointer>()->target.Get(),
              tree->FindChild("box/frame/cell/icon"));
}

TEST_F(TemplateExpanderTest, RectPresetsPlaceTheNodeAgainstItsParent) {
    struct Case {
        const char* rect;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    };
    // Anchors count y upwards, so the top edge is 1. For "fill" with inset 20, 10, 40, 30 (left,
    // top, right, bottom), sizeDelta is -(20+40), -(10+30) = -60, -40, and the centre shifts by
    // (20-40)/2, (30-10)/2 = -10, 10. In the last case "min" and "max" override the preset's
    // anchors while its centred pivot remains.
    const Case cases[] = {
        {R"({"anchor": "topleft", "pos": [40, -30], "size": [120, 120]})", {0, 1}, {0, 1}, {0, 1}, {40, -30}, {120, 120}},
        {R"({"anchor": "bottom", "pos": [0, 420], "size": [520, 170]})", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 420}, {520, 170}},
        {R"({"anchor": "top-fill", "size": [0, 170]})", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 170}},
        {R"({"anchor": "fill", "inset": [20, 10, 40, 30]})", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, 10}, {-60, -40}},
        // clang-format off
        {R"({"anchor": "center", "min": [0.25, 0.5], "max": [0.75, 0.5], "size": [0, 80]})", {0.25f, 0.5f}, {0.75f, 0.5f},
         {0.5f, 0.5f}, {0, 0}, {0, 80}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect);
        Json root = {{"name", "Window"}, {"rect", Json::parse(c.rect)}};
        // The rect shorthand becomes a RectTransform entry at the front of the component list,
        // even though the node had no components.
        const Json rect = Expand(root)["components"][0];
        EXPECT_EQ(rect["type"], "RectTransform");
        auto pair = [&](const char* key) { return Vec2{rect[key][0].get<float>(), rect[key][1].get<float>()}; };
        EXPECT_EQ(pair("anchorMin"), c.anchorMin);
        EXPECT_EQ(pair("anchorMax"), c.anchorMax);
        EXPECT_EQ(pair("pivot"), c.pivot);
        EXPECT_EQ(pair("anchoredPosition"), c.position);
        EXPECT_EQ(pair("sizeDelta"), c.sizeDelta);
    }
}

TEST_F(TemplateExpanderTest, FaultyTreesAreRefusedNamingTheNode) {
    files["A.prefab"] = R"({"name": "A", "children": [{"name": "b", "include": "B.prefab"}]})";
    files["B.prefab"] = R"({"name": "B", "children": [{"name": "a", "include": "A.prefab"}]})";
    files["Plain.prefab"] = R"({"name": "Plain", "children": [{"name": "only"}]})";
    struct Case {
        const char* tree;
        const char* message;
    };
    // The first tree includes A, which includes B, which includes A again. In the fifth, the path
    // starts at x, so one ".." reaches the root W and the second would step above it.
    const Case cases[] = {
        {R"({"name": "W", "children": [{"name": "x", "include": "A.prefab"}]})", "in a cycle"},
        {R"({"name": "W", "children": [{"name": "x", "include": "Missing.prefab"}]})", "cannot read the included template"},
        {R"({"name": "W", "children": [{"name": "x", "kind": "noSuchKind"}]})", "unknown kind \"noSuchKind\""},
        {R"({"name": "W", "children": [{"name": "x", "rect": {"anchor": "middle"}}]})", "unknown anchor \"middle\""},
        {R"({"name": "W", "children": [{"name": "x", "components": [{"type": "Pointer", "target": "../../up"}]}]})",
         "leaves the template"},
        {R"({"name": "W", "children": [{"name": "x", "include": "Plain.prefab", "set": {"nothing": {}}}]})",
         "names no child \"nothing\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        try {
            Expand(Json::parse(c.tree));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "expanded";
        } catch (const TemplateError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
            // The root template must be named even when the fault arises inside an included one,
            // as in the cycle.
            EXPECT_THAT(e.what(), HasSubstr("Test.prefab"));
        }
    }
}

}  // namespace
