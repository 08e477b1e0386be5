/*
 * Reads JSON templates into object trees with a registry that knows two component types, then
 * checks the tree, its asset needs and a copy made in a scene. Marker covers parsed values, an
 * object reference and an asset that arrives later; WideTransform covers a component that takes
 * the place of the object's transform. Reading only records an asset need, and the test applies it
 * by hand before the tree is instantiated, so the copy can inherit the result. Malformed input
 * must end in a TemplateError.
 */
#include "engine/scene/TemplateReader.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;

namespace {

struct Marker : Component {
    int hits = 0;
    Color tint;
    Ref<GameObject> focus;
    std::string icon;
    // Without this remapping, a copied Marker would go on pointing at the Head of the tree it was
    // copied from.
    void RemapReferences(const CloneContext& c) override { focus = c.Remap(focus); }
};

// A transform kind of its own, as a layout module would add.
struct WideTransform : Transform {
    float width = 0;
};

class TemplateReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.Register<Marker>("Marker", [](Marker& m, const Json& j, TemplateReader& r) {
            m.hits = TemplateReader::Int(j, "hits", 0);
            m.tint = TemplateReader::Colour(j, "tint", Color::White());
            m.focus = r.ResolveObject(TemplateReader::String(j, "focus"));
            // The callback holds a reference to the Marker and runs after Read has returned, so
            // the tree must still be alive when the need is applied.
            r.NeedAsset<std::string>(TemplateReader::String(j, "icon"),
                                     [&m](std::shared_ptr<const std::string> s) { m.icon = *s; });
        });
        registry.Register<WideTransform>("WideTransform", [](WideTransform& t, const Json& j, TemplateReader&) {
            t.width = TemplateReader::Float(j, "width", 0);
        });
    }
    ComponentRegistry registry;
    testsupport::HeadlessHost host;
};

TEST_F(TemplateReaderTest, BuildsTheTreeWithComponentsRefsAndNeeds) {
    // The focus path names a grandchild that appears later in the text than the component using
    // it, and that grandchild is inactive; neither may keep the reference from resolving.
    Json j = Json::parse(R"({
      "name": "Root", "layer": 3,
      "transform": {"position": [1, 2, -1], "rotation": 45, "scale": [-1, 1]},
      "components": [
        {"type": "Marker", "hits": 4, "tint": "#FF000080", "focus": "Body/Head", "icon": "Assets/Art/a.png"},
        {"type": "WideTransform", "width": 2.5}
      ],
      "children": [
        {"name": "Body", "children": [{"name": "Head", "active": false}]}
      ]})");
    std::vector<AssetNeed> needs;
    auto tree = TemplateReader::Read(j, "Assets/Prefabs/Test.prefab", &needs, registry);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Layer(), 3);
    // WideTransform is listed among the components, yet it must be the object's transform itself,
    // not an extra beside the default one. The values of the "transform" block have to end up on
    // it as well.
    auto* wide = dynamic_cast<WideTransform*>(&tree->GetTransform());
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->width, 2.5f);
    EXPECT_EQ(wide->LocalPosition(), Vec3(1, 2, -1));
    // The scale is given with two numbers, so z falls back to 1 rather than 0.
    EXPECT_EQ(wide->LocalScale(), Vec3(-1, 1, 1));
    EXPECT_EQ(wide->LocalRotation(), 45);
    auto* marker = tree->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->hits, 4);
    // The last two hex digits of the tint are alpha: 0x80 is 128, which gives 128/255, about
    // 0.502.
    EXPECT_NEAR(marker->tint.a, 128 / 255.0f, 1e-6);
    GameObject* head = tree->FindChild("Body/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->ActiveSelf());
    EXPECT_EQ(marker->focus.Get(), head);
    // Fatal on mismatch, because the next lines index the first need.
    ASSERT_EQ(needs.size(), 1u);
    EXPECT_EQ(needs[0].address, "Assets/Art/a.png");
    needs[0].apply(std::make_shared<const std::string>("icon!"));
    EXPECT_EQ(marker->icon, "icon!");

    // The copy carries the transform kind and the remapped ref.
    GameObject& copy = Scene::Of(host.Engine()).Instantiate(*tree);
    auto* copyWide = dynamic_cast<WideTransform*>(&copy.GetTransform());
    ASSERT_NE(copyWide, nullptr);
    EXPECT_EQ(copyWide->width, 2.5f);
    // Compared with the Head inside the copy, not the one in the source tree, whose path is the
    // same.
    EXPECT_EQ(copy.GetComponent<Marker>()->focus.Get(), copy.FindChild("Body/Head"));
    EXPECT_EQ(copy.GetComponent<Marker>()->icon, "icon!");
}

TEST_F(TemplateReaderTest, BadTemplatesFailWithTheirNode) {
    // In the third case the fault lies in a child and in the fourth at the root, and both must
    // give the same wording.
    const char* cases[][2] = {
        {R"({"name": "A", "components": [{"type": "Nope"}]})", "unknown component type \"Nope\""},
        {R"({"name": "A", "children": {"name": "B"}})", "children is not a list"},
        {R"({"name": "A", "children": [7]})", "is not an object"},
        {R"([1, 2])", "is not an object"},
    };
    for (const auto& c : cases) {
        try {
            // The list of needs may be null here; none of these trees asks for an asset.
            TemplateReader::Read(Json::parse(c[0]), "T", nullptr, registry);
            ADD_FAILURE() << "no error for " << c[0];
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c[1]), std::string::npos) << e.what();
        }
    }
    // Nesting beyond the bound is refused rather than recursed into.
    Json deep = Json::object({{"name", "leaf"}});
    // The loop wraps the leaf kMaxDepth + 1 times, so the finished tree is kMaxDepth + 2 objects
    // deep.
    for (int i = 0; i < TemplateReader::kMaxDepth + 1; ++i) deep = Json::object({{"name", "n"}, {"children", Json::array({deep})}});
    EXPECT_THROW(TemplateReader::Read(deep, "T", nullptr, registry), TemplateError);
}

}  // namespace
