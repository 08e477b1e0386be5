/*
 * Exercises sprite loading onto interface images and renderers, the sprite cache with its load
 * steps, and text read from a data folder on disk or behind a URL. A fake image records every
 * sprite put on it, so placeholder, outdated result and final sprite can be told apart by their
 * order. Tests preload some sprites and step the host's frames themselves to decide which of two
 * requests finishes first. The data folder tests work with a real temporary directory and a local
 * HTTP server.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetCatalogue.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Scene.h"
#include "game/core/AddressableLoader.h"
#include "game/core/DataFolderLoader.h"
#include "game/core/LoadManager.h"
#include "game/core/Paths.h"
#include "game/core/ResourceCache.h"
#include "game/core/ResourceUtils.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/LocalHttpServer.h"

using game::ResourceCache;
using game::ResourceUtils;
using testing::ElementsAre;

namespace {

// An interface image that records every sprite put on it, by file name.
class FakeImage : public engine::Component {
public:
    // Takes the place of a plain sprite member: writing to image.sprite runs operator=, which
    // records the name, so direct assignment and SetSprite leave the same trace.
    struct Slot {
        FakeImage* owner;
        std::shared_ptr<const engine::Sprite> current;
        Slot& operator=(std::shared_ptr<const engine::Sprite> s) {
            current = std::move(s);
            owner->shown.push_back(current ? current->name : "null");
            return *this;
        }
    };
    // This initialisation does not go through operator=, so nothing is pushed to shown, which is
    // constructed only after it. The slot keeps a pointer to its image, so a copy of the image
    // would still report to the original.
    Slot sprite{this, nullptr};
    std::vector<std::string> shown;
    engine::Vec2 nativeSize;
    void SetSprite(std::shared_ptr<const engine::Sprite> s) { sprite = std::move(s); }
    // Must follow the assignment of a sprite, whose size it reads.
    void SetNativeSize() { nativeSize = sprite.current->NativeSize(); }
};

constexpr const char* A = "Assets/Art/Test/a.png";
constexpr const char* B = "Assets/Art/Test/b.png";

class ResourceTest : public testing::Test {
protected:
    FakeImage& NewImage(const char* name) { return host.Scene().CreateObject(name).AddComponent<FakeImage>(); }
    // The ASSERT inside returns only from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Preload(const char* address) {
        auto task = host.Assets().LoadSprite(address);
        ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 5));
    }
    testsupport::HeadlessHost host;
};

TEST_F(ResourceTest, OfTwoRequestsForOneImageTheLaterWinsAndTheEarlierTouchesNothingMore) {
    auto& image = NewImage("Icon");
    ASSERT_NO_FATAL_FAILURE(Preload(B));
    ASSERT_NO_FATAL_FAILURE(Preload(game::Paths::EMPTY_PATH));

    // The placeholder is loaded: A shows it at once and waits for its sprite.
    ResourceUtils::LoadImage<FakeImage>(A, false, {&image}).Forget();
    ResourceUtils::LoadImage<FakeImage>(B, false, {&image}).Forget();  // completes at once
    host.RunFrames(3);  // A's sprite arrives after B took over
    // The first empty comes from A's request and the second from B's. A's sprite is dropped on
    // arrival because B's request has taken the image.
    EXPECT_THAT(image.shown, ElementsAre("empty", "empty", "b"));

    // Started in the same frame: the first never shows even its placeholder.
    host.Assets().Release(game::Paths::EMPTY_PATH);
    auto& other = NewImage("Other");
    ResourceUtils::LoadImage<FakeImage>("Assets/Art/Test/c.png", false, {&other}).Forget();
    ResourceUtils::LoadImage<FakeImage>("Assets/Art/Test/d.png", false, {&other}).Forget();
    host.RunFrames(3);
    // The single empty belongs to d's request: the released placeholder had to be loaded again,
    // and by then the first request had lost the image.
    EXPECT_THAT(other.shown, ElementsAre("empty", "d"));
    EXPECT_EQ(ResourceUtils::PendingRequests(), 0u);
}

TEST_F(ResourceTest, TwoRequestsForOneImageAndOneAddressSetTheSpriteOnce) {
    auto& image = NewImage("Icon");
    auto first = ResourceUtils::LoadImage<FakeImage>(A, true, {&image});
    auto second = ResourceUtils::LoadImage<FakeImage>(A, true, {&image});
    ASSERT_TRUE(host.RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }, 5));
    // Each request puts up its own placeholder, yet the sprite they share is set once and both
    // tasks still complete.
    EXPECT_THAT(image.shown, ElementsAre("empty", "empty", "a"));
    // The true passed above asks for the sprite's native size.
    EXPECT_EQ(image.nativeSize, image.sprite.current->NativeSize());
}

TEST_F(ResourceTest, ImagesDestroyedWhileTheSpriteLoadsAreSkipped) {
    auto& first = NewImage("First");
    auto& gone = NewImage("Gone");
    auto& last = NewImage("Last");
    auto task = ResourceUtils::LoadImage<FakeImage>(A, {&first, &gone, &last});
    host.Step();
    engine::DestroyImmediate(&gone.GetGameObject());
    ASSERT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, 5));
    // Result rethrows a failure, so this line also shows that the destroyed image did not fault
    // the request.
    task.Result();
    EXPECT_THAT(first.shown, ElementsAre("empty", "a"));
    EXPECT_THAT(last.shown, ElementsAre("empty", "a"));
    EXPECT_EQ(first.nativeSize, (engine::Vec2{}));  // this form keeps the image's size

    // A request whose first image goes still serves the others, and its entry does not
    // outlive it.
    auto& doomed = NewImage("Doomed");
    ResourceUtils::LoadImage<FakeImage>(B, false, {&doomed, &last}).Forget();
    engine::DestroyImmediate(&doomed.GetGameObject());
    // The first image is gone but the request still runs for the second, so its entry stays until
    // the load ends.
    EXPECT_EQ(ResourceUtils::PendingRequests(), 1u);
    host.RunFrames(2);
    EXPECT_THAT(last.shown, ElementsAre("empty", "a", "empty", "b"));
    EXPECT_EQ(ResourceUtils::PendingRequests(), 0u);

    // One that fails leaves its entry only while its first image lives.
    host.Assets().SetPlaceholdersEnabled(false);
    auto& broken = NewImage("Broken");
    auto failing = ResourceUtils::LoadImage<FakeImage>("Assets/Art/Test/missing.png", false, {&broken});
    ASSERT_TRUE(host.RunUntil([&] { return failing.IsCompleted(); }, 5));
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(ResourceUtils::PendingRequests(), 1u);
    engine::DestroyImmediate(&broken.GetGameObject());
    EXPECT_EQ(ResourceUtils::PendingRequests(), 0u);
}

// Unlike an image, a renderer does not remember which request came last. B is preloaded and A is
// not, so the request made first finishes last and its sprite stays.
TEST_F(ResourceTest, ARendererShowsTheRequestThatFinishesLast) {
    auto& renderer = host.Scene().CreateObject("Bead").AddComponent<engine::SpriteRenderer>();
    ASSERT_NO_FATAL_FAILURE(Preload(B));
    renderer.sprite = host.Assets().GetLoaded<engine::Sprite>(B);
    auto slow = ResourceUtils::LoadImage(A, &renderer);
    EXPECT_EQ(renderer.sprite, nullptr);  // cleared at once
    auto fast = ResourceUtils::LoadImage(B, &renderer);
    ASSERT_TRUE(host.RunUntil([&] { return slow.IsCompleted(); }, 5));
    EXPECT_EQ(renderer.sprite->name, "a");
}

TEST_F(ResourceTest, TheCacheServesLoadedSpritesAndItsStepFailsOnAMissingOne) {
    auto& cache = ResourceCache::Instance();
    EXPECT_EQ(cache.GetLoadedSprite(A), nullptr);  // its step has not run

    game::LoaderList steps;
    ResourceCache::AddSpriteLoader(steps, A);
    steps.push_back(std::make_unique<game::AddressableLoader<engine::ObjectTemplate>>("Assets/Prefabs/Test/Marker.prefab"));
    // Costs are read before std::move hands the steps over, since the list cannot be relied on
    // afterwards.
    EXPECT_EQ(steps[0]->GetCost(), 30);
    EXPECT_EQ(steps[1]->GetCost(), 50);
    auto load = game::LoadManager::Instance().Load(std::move(steps));
    ASSERT_TRUE(host.RunUntil([&] { return load.IsCompleted(); }, 10));
    EXPECT_TRUE(load.Result());
    auto cached = cache.GetLoadedSprite(A);
    ASSERT_NE(cached, nullptr);
    auto again = cache.GetSprite(A);
    ASSERT_TRUE(again.IsCompleted());  // from the cache, at once
    EXPECT_EQ(again.Result(), cached);

    host.Assets().SetPlaceholdersEnabled(false);
    game::LoaderList broken;
    ResourceCache::AddSpriteLoader(broken, "Assets/Art/Test/missing.png");
    auto failed = game::LoadManager::Instance().Load(std::move(broken));
    ASSERT_TRUE(host.RunUntil([&] { return failed.IsCompleted(); }, 10));
    EXPECT_THROW(failed.Result(), engine::AssetLoadError);  // a failure, not false
    EXPECT_EQ(cache.GetLoadedSprite("Assets/Art/Test/missing.png"), nullptr);

    // For the same missing path this step gives false where the cache's step throws, so the two
    // are not interchangeable.
    game::AddressableLoader<engine::Sprite> preload("Assets/Art/Test/missing.png");
    auto result = preload.Load();
    ASSERT_TRUE(host.RunUntil([&] { return result.IsCompleted(); }, 10));
    EXPECT_FALSE(result.Result());

    cache.ClearSpriteCache();
    EXPECT_EQ(cache.GetLoadedSprite(A), nullptr);
    EXPECT_NE(host.Assets().GetLoaded<engine::Sprite>(A), nullptr);  // still in the catalogue
}

// Gives each test its own folder on disk and a way to point the engine's data folder setting at a
// path or a URL.
class DataFolderTest : public testing::Test {
protected:
    DataFolderTest() {
        // Process id and test name together keep test processes that run in parallel out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("datafolder-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    // Also runs after a failed ASSERT, which only returns from the test body.
    ~DataFolderTest() override { std::filesystem::remove_all(folder); }
    void SetFolder(const std::string& path) { engine::Application::Of(host.Engine()).SetDataFolderPath(path); }
    // Gives nullopt both when the load found nothing and when the wait for it ran out.
    std::optional<std::string> Read(const std::string& name) {
        auto task = game::DataFolderLoader::LoadDataFolderText(name);
        if (!host.RunUntilIo([&] { return task.IsCompleted(); })) return std::nullopt;
        return task.Result();
    }

    testsupport::HeadlessHost host;
    std::filesystem::path folder;
};

TEST_F(DataFolderTest, AFileIsReadWithItsByteOrderMarkAndAMissingOneGivesNone) {
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before it is read. Binary mode keeps the bytes as written.
    std::ofstream(folder / "qualification.txt", std::ios::binary) << "\xEF\xBB\xBF"
                                                                     "健康游戏忠告";
    SetFolder(folder.string());
    auto text = Read("qualification.txt");
    ASSERT_TRUE(text.has_value());
    // The three bytes of the mark come back as part of the text, so a caller that compares or
    // parses it has to allow for them.
    EXPECT_EQ(*text,
              "\xEF\xBB\xBF"
              "健康游戏忠告");
    EXPECT_EQ(Read("missing.txt"), std::nullopt);

    SetFolder("");
    EXPECT_EQ(Read("qualification.txt"), std::nullopt);
}

TEST_F(DataFolderTest, AFolderThatIsAUrlGivesNoneOnAFailedFetchAndOnSilence) {
    testsupport::LocalHttpServer server;
    server.Serve("/data/qualification.txt", 200, "notice", "text/plain");
    const std::string url = server.Url("/data");
    // With a URL as the folder, the file name is fetched below it: qualification.txt becomes
    // /data/qualification.txt on the server.
    SetFolder(url);
    EXPECT_EQ(Read("qualification.txt"), std::optional<std::string>("notice"));
    EXPECT_EQ(Read("missing.txt"), std::nullopt);

    // A held path gets no answer until Release, so only the loader's own time-out can end this
    // task.
    server.Hold("/data/slow.txt");
    auto task = game::DataFolderLoader::LoadDataFolderText("slow.txt");
    // The engine's clock may run ahead of real time here: only the time-out is waited for.
    for (int i = 0; i < 200 && !task.IsCompleted(); ++i) {
        // At most 200 steps of 100 ms make 20 seconds of engine time, so the time-out has to fall
        // within that, while the real wait can be far shorter.
        host.Step(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), std::nullopt);
    server.Release();
}

}  // namespace
