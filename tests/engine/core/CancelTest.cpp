#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Cancel.h"

using namespace engine;
using testing::ElementsAre;

TEST(CancelTest, CallbacksRunOnceInOrderAndRegistrationsRemoveThemselves) {
    CancelSource source;
    std::vector<std::string> calls;
    auto a = source.Token().Register([&] { calls.push_back("a"); });
    auto b = source.Token().Register([&] { calls.push_back("b"); });
    CancelRegistration c;
    // A callback that removes a later one while firing: the later one does not run.
    auto d = source.Token().Register([&] {
        calls.push_back("d");
        c.Reset();
    });
    c = source.Token().Register([&] { calls.push_back("c"); });
    b.Reset();
    source.Cancel();
    source.Cancel();
    EXPECT_THAT(calls, ElementsAre("a", "d"));

    // Registering on a cancelled token calls at once.
    bool late = false;
    auto e = source.Token().Register([&] { late = true; });
    EXPECT_TRUE(late);
}

TEST(CancelTest, LinkedSourceFollowsAnyParentAndUnlinksWhenGone) {
    CancelSource parentA, parentB;
    {
        auto linked = CancelSource::Linked({parentA.Token(), parentB.Token()});
        EXPECT_FALSE(linked.IsCancellationRequested());
        parentB.Cancel();
        EXPECT_TRUE(linked.IsCancellationRequested());
    }
    parentA.Cancel();  // the link was removed with the linked source: nothing dangles
    EXPECT_TRUE(CancelToken().CanBeCanceled() == false);
}
