/*
 * Checks that reset callbacks registered after a mark run newest first, and that a callback may
 * remove itself and register a successor while the run is under way.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/ProcessReset.h"

using namespace engine;
using testing::ElementsAre;

TEST(ProcessResetTest, TheResetsSinceAMarkRunLatestFirstAndTheEarlierOnesStay) {
    std::vector<std::string> calls;
    const int early = RegisterProcessReset([&] { calls.push_back("early"); });
    const int mark = ProcessResetMark();
    const int a = RegisterProcessReset([&] { calls.push_back("a"); });
    // Like a singleton: its reset ends it, and the next one made registers anew.
    int again = 0;
    int b = 0;
    b = RegisterProcessReset([&] {
        calls.push_back("b");
        UnregisterProcessReset(b);
        again = RegisterProcessReset([&] { calls.push_back("b made again"); });
    });

    RunProcessResetsSince(mark);
    EXPECT_THAT(calls, ElementsAre("b", "a"));
    calls.clear();
    // The successor now replaces b and is newer than a, so it runs first; it was held back from
    // the run that registered it, and a stays registered after running.
    RunProcessResetsSince(mark);
    EXPECT_THAT(calls, ElementsAre("b made again", "a"));

    UnregisterProcessReset(again);
    UnregisterProcessReset(a);
    UnregisterProcessReset(early);
}
