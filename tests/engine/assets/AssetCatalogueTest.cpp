#include "engine/assets/AssetCatalogue.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Colliders.h"
#include "engine/render/Renderers.h"
#include "engine/scene/TemplateExpander.h"
#include "engine/scene/TemplateReader.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/Require.h"

using namespace engine;

namespace {

// The first 24 bytes of a PNG of the given size: all the catalogue reads.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
    return s;
}

class AssetCatalogueTest : public ::testing::Test {
protected:
    template <class T>
    T Await(Task<T>& task) {
        testsupport::Require(host.RunUntil([&] { return task.IsCompleted(); }, 10), "the asset task did not end");
        return task.Result();
    }
    testsupport::HeadlessHost host;
    AssetCatalogue& assets = host.Assets();
};

TEST_F(AssetCatalogueTest, SameAddressLoadsOnceAndLaterRequestsCompleteAtOnce) {
    const std::string address = "Assets/Art/Icon/Item/gem.png";
    host.MemoryAssets().Add(address, PngHeader(120, 80));

    auto first = assets.LoadSprite(address);
    auto second = assets.LoadSprite(address);
    EXPECT_FALSE(first.IsCompleted());  // never inside the request
    auto sprite = Await(first);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), sprite);
    EXPECT_EQ(sprite->width, 120);
    EXPECT_EQ(sprite->height, 80);
    EXPECT_EQ(sprite->name, "gem");
    EXPECT_FALSE(sprite->placeholder);
    EXPECT_FLOAT_EQ(sprite->NativeSize().x, 1.2f);

    auto later = assets.LoadSprite(address);
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_EQ(later.Result(), sprite);
    EXPECT_EQ(assets.GetLoaded<Sprite>(address), sprite);
    EXPECT_EQ(host.MemoryAssets().Reads(address), 1);

    // A release forgets it; holders keep theirs.
    assets.Release(address);
    EXPECT_EQ(assets.GetLoaded<Sprite>(address), nullptr);
    auto again = assets.LoadSprite(address);
    auto reloaded = Await(again);
    EXPECT_NE(reloaded, sprite);
    EXPECT_EQ(sprite->width, 120);
    EXPECT_EQ(host.MemoryAssets().Reads(address), 2);
}

TEST_F(AssetCatalogueTest, UnknownAddressFailsWithPlaceholdersOff) {
    assets.SetPlaceholdersEnabled(false);
    const std::string address = "Assets/Art/Icon/Item/missing.png";
    auto a = assets.LoadSprite(address);
    auto b = assets.LoadSprite(address);
    ASSERT_TRUE(host.RunUntil([&] { return a.IsCompleted(); }, 10));
    ASSERT_TRUE(a.IsFaulted());
    ASSERT_TRUE(b.IsFaulted());
    EXPECT_THROW(a.Result(), AssetLoadError);
    EXPECT_EQ(assets.GetLoaded<Sprite>(address), nullptr);

    // Failures are not kept: once the file exists it loads.
    host.MemoryAssets().Add(address, PngHeader(4, 4));
    auto c = assets.LoadSprite(address);
    EXPECT_EQ(Await(c)->width, 4);

    // Data that is not a picture fails too.
    host.MemoryAssets().Add("Assets/Art/bad.png", "not a picture");
    auto d = assets.LoadSprite("Assets/Art/bad.png");
    ASSERT_TRUE(host.RunUntil([&] { return d.IsCompleted(); }, 10));
    EXPECT_TRUE(d.IsFaulted());
}

TEST_F(AssetCatalogueTest, PlaceholdersStandInForArtAndSoundAndAreLoggedOnce) {
    LogCapture capture;
    const std::string art = "Assets/Art/Avatar/Head/h1.png";
    auto s = assets.LoadSprite(art);
    auto sprite = Await(s);
    EXPECT_TRUE(sprite->placeholder);
    EXPECT_EQ(sprite->name, "h1");
    EXPECT_GT(sprite->width, 0);
    assets.Release(art);
    auto again = assets.LoadSprite(art);
    Await(again);
    EXPECT_EQ(capture.Count(LogLevel::Debug, art), 1);
    // With no maker it is a plain panel in a colour of its own.
    ASSERT_TRUE(sprite->standIn);
    EXPECT_EQ(sprite->standIn->glyph, "");
    EXPECT_FALSE(sprite->standIn->shapes.empty());

    auto c = assets.LoadAudioClip("Assets/Audio/bgm_main.ogg");
    auto clip = Await(c);
    EXPECT_TRUE(clip->placeholder);
    EXPECT_EQ(capture.Count(LogLevel::Debug, "Assets/Audio/bgm_main.ogg"), 1);
    EXPECT_EQ(assets.SubstitutionCount(), 2u);
    EXPECT_EQ(assets.StandInPictureCount(), 1u);

    // Texts and templates have no stand-in.
    auto t = assets.LoadText("Assets/Data/DataTable/PropNothing.txt");
    auto p = assets.LoadTemplate("Assets/Prefabs/UI/UINothing.prefab");
    ASSERT_TRUE(host.RunUntil([&] { return t.IsCompleted() && p.IsCompleted(); }, 10));
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_TRUE(p.IsFaulted());
}

// A missing picture is drawn as what its address names: the maker's art and native size,
// made once per address; an address the maker does not know keeps the plain panel. A
// skeletal figure's stand-in is asked by its data's name and kept as that address's sprite.
TEST_F(AssetCatalogueTest, TheStandInMakerDrawsWhatAnAddressNames) {
    int made = 0;
    assets.SetStandInMaker([&](const std::string& address) -> std::optional<StandInPicture> {
        if (address.find("Hero") == std::string::npos) return std::nullopt;
        ++made;
        StandInPicture picture;
        picture.art.Fill({1, 0, 0, 1}).Glyph("赤", Color::White());
        picture.art.base = {1, 0, 0, 1};
        picture.width = 160;
        picture.height = 220;
        return picture;
    });
    auto hero = assets.LoadSprite("Assets/Art/Avatar/Card/Hero1001.png");
    auto other = assets.LoadSprite("Assets/Art/UI/Common/Frame.png");
    auto heroSprite = Await(hero);
    auto otherSprite = Await(other);
    ASSERT_TRUE(heroSprite->standIn);
    EXPECT_EQ(heroSprite->standIn->glyph, "赤");
    EXPECT_EQ(heroSprite->placeholderColour, (Color{1, 0, 0, 1}));  // what a partly drawn slot takes
    EXPECT_FLOAT_EQ(heroSprite->NativeSize().y, 2.2f);
    ASSERT_TRUE(otherSprite->standIn);
    EXPECT_EQ(otherSprite->standIn->glyph, "");

    const std::string figure = "Assets/Art/Avatar/Sd/Hero1001.json";
    auto picture = assets.StandInFor(figure);
    ASSERT_TRUE(picture);
    EXPECT_EQ(assets.StandInFor(figure), picture);
    EXPECT_EQ(assets.GetLoaded<Sprite>(figure), picture);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(assets.StandInFor("Assets/Art/Avatar/Sd/Slime.json"), nullptr);  // nothing known of it
    EXPECT_EQ(assets.StandInPictureCount(), 3u);

    assets.SetPlaceholdersEnabled(false);
    EXPECT_EQ(assets.StandInFor("Assets/Art/Avatar/Sd/Hero1002.json"), nullptr);
}

TEST_F(AssetCatalogueTest, FilesComeFromTheLayersInOrder) {
    // The fixture's clip is a 250 ms wave file.
    auto fromFixtures = assets.LoadAudioClip("Assets/Audio/Test/click.wav");
    auto clip = Await(fromFixtures);
    EXPECT_FALSE(clip->placeholder);
    EXPECT_EQ(clip->lengthMs, 250);

    // In-memory files shadow the folders.
    host.MemoryAssets().Add("Assets/Art/Test/bar.png", PngHeader(7, 9));
    auto shadowed = assets.LoadSprite("Assets/Art/Test/bar.png");
    EXPECT_EQ(Await(shadowed)->width, 7);

    host.MemoryAssets().Add("Assets/Data/DataTable/PropTest.txt", "\xEF\xBB\xBFid|name\r\n1|a\r\n");
    auto text = assets.LoadText("Assets/Data/DataTable/PropTest.txt");
    EXPECT_EQ(Await(text)->text.substr(0, 3), "\xEF\xBB\xBF");  // bytes as stored
}

TEST_F(AssetCatalogueTest, TemplateFileLoadsItsSpritesBeforeItIsHandedOut) {
    auto load = assets.LoadTemplate("Assets/Prefabs/Test/Marker.prefab");
    auto tmpl = Await(load);
    const GameObject& root = tmpl->Root();
    EXPECT_EQ(root.GetScene(), nullptr);
    auto* renderer = root.GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->width, 64);
    EXPECT_EQ(renderer->sprite->height, 32);
    EXPECT_EQ(renderer->sortingOrder, 2);
    EXPECT_EQ(renderer->color, Color(1, 128 / 255.0f, 0, 1));

    GameObject& copy = host.Scene().Instantiate(root);
    EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->sprite, renderer->sprite);
    EXPECT_NE(copy.GetComponent<BoxCollider2D>(), nullptr);
    EXPECT_EQ(copy.FindChild("Label")->GetComponent<TextMesh>()->text, "Lv 10");
}

// With a work budget, loads go on within the frame they were asked in, a template's own sprites
// included, yet never inside the request; without one a load takes a frame, and the sprites a
// template names one more.
TEST_F(AssetCatalogueTest, WithAWorkBudgetLoadsEndInTheFrameTheyWereAskedIn) {
    for (double budgetMs : {8.0, 0.0}) {
        SCOPED_TRACE(budgetMs);
        assets.Release("Assets/Prefabs/Test/Marker.prefab");
        assets.Release("Assets/Art/Test/bar.png");  // its sprite
        host.Engine().SetWorkBudgetMs(budgetMs);
        std::vector<Task<std::shared_ptr<const Sprite>>> sprites;
        for (int i = 0; i < 5; ++i) {
            const std::string address = "Assets/Art/Test/b" + std::to_string(budgetMs) + "_" + std::to_string(i) + ".png";
            host.MemoryAssets().Add(address, PngHeader(10, 10));
            sprites.push_back(assets.LoadSprite(address));
        }
        auto tmpl = assets.LoadTemplate("Assets/Prefabs/Test/Marker.prefab");
        EXPECT_FALSE(sprites[0].IsCompleted());
        host.Step();
        const bool allDone = tmpl.IsCompleted() && std::all_of(sprites.begin(), sprites.end(), [](auto& t) { return t.IsCompleted(); });
        EXPECT_EQ(allDone, budgetMs > 0);
        if (budgetMs > 0) EXPECT_NE(tmpl.Result()->Root().GetComponent<SpriteRenderer>()->sprite, nullptr);
    }
}

// A part of a template whose expansion and reading each take a millisecond of the frame.
struct SlowPart : Component {
    int read = 0;
};
std::function<void()> slowWork = [] {};

// A large template is expanded and built in steps, each frame going on only while its work
// budget lasts, and arrives whole, as it does in one piece without a budget.
TEST_F(AssetCatalogueTest, ALargeTemplateIsBuiltAcrossFramesWithinTheirWorkBudget) {
    std::vector<uint64_t> workFrames;  // the frame of each millisecond of work
    auto work = [&] {
        workFrames.push_back(host.Engine().FrameCount());
        host.Clock().AdvanceMs(1);
    };
    slowWork = work;
    ComponentRegistry::Global().Register<SlowPart>("SlowPartForTest", [](SlowPart& part, const Json& params, TemplateReader&) {
        part.read = TemplateReader::Int(params, "n", -1);
        slowWork();
    });
    TemplateExpander::RegisterKind("slowPartForTest", [](const Json& node) {
        slowWork();
        Json out = node;
        out.erase("kind");
        out["components"] = Json::array({{{"type", "SlowPartForTest"}, {"n", node.value("n", 0)}}});
        return out;
    });
    Json root = {{"name", "Big"}, {"children", Json::array()}};
    for (int i = 0; i < 12; ++i)
        // clang-format off
        root["children"].push_back({{"name", "part" + std::to_string(i)}, {"kind", "slowPartForTest"}, {"n", i},
                                    {"children", Json::array({{{"name", "inner"}}})}});
        // clang-format on
    host.MemoryAssets().Add("Assets/Prefabs/Test/Big.prefab", root.dump());

    for (double budgetMs : {5.0, 0.0}) {
        SCOPED_TRACE(budgetMs);
        assets.Release("Assets/Prefabs/Test/Big.prefab");
        workFrames.clear();
        host.Engine().SetWorkBudgetMs(budgetMs);
        auto load = assets.LoadTemplate("Assets/Prefabs/Test/Big.prefab");
        const uint64_t asked = host.Engine().FrameCount();
        ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 20));
        const GameObject& big = load.Result()->Root();
        ASSERT_EQ(big.ChildCount(), 12u);
        for (int i = 0; i < 12; ++i) {
            const GameObject* part = big.Child(static_cast<size_t>(i));
            EXPECT_EQ(part->Name(), "part" + std::to_string(i));
            ASSERT_NE(part->GetComponent<SlowPart>(), nullptr);
            EXPECT_EQ(part->GetComponent<SlowPart>()->read, i);
            EXPECT_NE(part->FindChild("inner"), nullptr);
        }
        ASSERT_EQ(workFrames.size(), 24u);  // each part expanded once and read once
        std::map<uint64_t, int> perFrame;
        for (uint64_t f : workFrames) ++perFrame[f];
        if (budgetMs > 0) {
            // A step begun within the budget ends: at most one over it in any frame.
            EXPECT_GE(perFrame.size(), 24u / 6);
            for (const auto& [frame, ms] : perFrame) EXPECT_LE(ms, 6) << "frame " << frame;
        } else {
            EXPECT_EQ(perFrame.size(), 1u);  // all of it in the frame after the request
            EXPECT_EQ(perFrame.begin()->first, asked + 1);
        }
    }
    slowWork = [] {};
}

TEST_F(AssetCatalogueTest, BrokenTemplateFailsTheLoad) {
    assets.SetPlaceholdersEnabled(false);
    host.MemoryAssets().Add("Assets/Prefabs/A.prefab", "{ not json");
    host.MemoryAssets().Add("Assets/Prefabs/B.prefab", R"({"name": "B", "components": [{"type": "NoSuchThing"}]})");
    host.MemoryAssets().Add("Assets/Prefabs/C.prefab",
                            R"({"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "Assets/Art/none.png"}]})");
    for (const char* address : {"Assets/Prefabs/A.prefab", "Assets/Prefabs/B.prefab", "Assets/Prefabs/C.prefab"}) {
        auto t = assets.LoadTemplate(address);
        ASSERT_TRUE(host.RunUntil([&] { return t.IsCompleted(); }, 10));
        ASSERT_TRUE(t.IsFaulted()) << address;
        EXPECT_EQ(assets.GetLoaded<ObjectTemplate>(address), nullptr);
    }
}

TEST_F(AssetCatalogueTest, TemplatesBuiltInCodeServeTheirAddress) {
    int builds = 0;
    assets.RegisterTemplate("Assets/Prefabs/UI/UIMain.prefab", [&] {
        ++builds;
        auto root = GameObject::CreateDetached("UIMain");
        root->CreateChild("buttonStart");
        return root;
    });
    auto a = assets.LoadTemplate("Assets/Prefabs/UI/UIMain.prefab");
    auto tmpl = Await(a);
    auto b = assets.LoadTemplate("Assets/Prefabs/UI/UIMain.prefab");
    ASSERT_TRUE(b.IsCompleted());
    EXPECT_EQ(b.Result(), tmpl);
    EXPECT_EQ(builds, 1);
    EXPECT_NE(tmpl->Root().FindChild("buttonStart"), nullptr);
}

TEST(DirectoryAssetProviderTest, AddressesMapUnderTheRootOnly) {
    const std::filesystem::path root = "/data/assets";
    EXPECT_EQ(DirectoryAssetProvider::MapAddress(root, "Assets/Prefabs/UI/UIMain.prefab"),
              std::filesystem::path("/data/assets/Prefabs/UI/UIMain.prefab"));
    EXPECT_EQ(DirectoryAssetProvider::MapAddress(root, "Assets/Data/DataTable/PropHero.txt"),
              std::filesystem::path("/data/assets/Data/DataTable/PropHero.txt"));
    for (const char* bad : {"Art/x.png", "Assets/", "Assets/../secret", "Assets/Art/../../x", "Assets/./x",
                            "Assets//x", "Assets/Art/", "Assets/a\\b", "Assets/C:/x", "/etc/passwd", "assets/x.png"}) {
        EXPECT_EQ(DirectoryAssetProvider::MapAddress(root, bad), std::nullopt) << bad;
    }
    EXPECT_EQ(DirectoryAssetProvider::MapAddress(root, std::string_view("Assets/a\0b", 10)), std::nullopt);
}

}  // namespace
