/*
 * Checks when a singleton is built and dropped, what a failed or self-referring construction
 * leaves behind, and which registered object a service hands out. Instances live for the whole
 * process, so a test that leaves one behind ends with RunProcessResets; otherwise a later test
 * would meet the old object.
 */
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/ProcessReset.h"
#include "game/core/Service.h"
#include "game/core/Singleton.h"
#include "tests/support/HeadlessHost.h"

namespace {

// Counts finished constructions only, since the throwing path leaves before the increment. A
// process reset does not touch this plain variable, so the tests zero it themselves.
int constructed = 0;
int failuresLeft = 0;

class Counter : public game::Singleton<Counter> {
public:
    Counter() {
        if (failuresLeft > 0) {
            --failuresLeft;
            throw std::runtime_error("constructor failed");
        }
        ++constructed;
    }
    int value = 0;
};

class SelfReader : public game::BaseLogic<SelfReader> {
public:
    // Reads the instance while the first read is still constructing it, which must end in a
    // logic_error.
    SelfReader() { SelfReader::Instance(); }
};

class Greeter {
public:
    virtual ~Greeter() = default;
    virtual int Id() const = 0;
};
class GreeterA : public Greeter {
    int Id() const override { return 1; }
};
class GreeterB : public Greeter {
    int Id() const override { return 2; }
};

TEST(SingletonTest, CreatedOnFirstReadOnceAndFreshAfterAProcessReset) {
    constructed = 0;
    {
        testsupport::HeadlessHost host;
        EXPECT_FALSE(Counter::HasInstance());
        Counter::Instance().value = 7;
        EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
        EXPECT_EQ(Counter::Instance().value, 7);
        EXPECT_EQ(constructed, 1);
    }
    // The host's shutdown reset the process.
    EXPECT_FALSE(Counter::HasInstance());
    // The 7 stored earlier is gone, so this is a new object.
    EXPECT_EQ(Counter::Instance().value, 0);
    EXPECT_EQ(constructed, 2);
    engine::RunProcessResets();
}

TEST(SingletonTest, AFailedConstructionLeavesNoInstanceAndTheNextReadTriesAgain) {
    constructed = 0;
    failuresLeft = 1;
    EXPECT_THROW(Counter::Instance(), std::runtime_error);
    EXPECT_FALSE(Counter::HasInstance());
    // The failed attempt used up failuresLeft, so this read succeeds and constructed ends at 1.
    EXPECT_NO_THROW(Counter::Instance());
    EXPECT_EQ(constructed, 1);
    engine::RunProcessResets();
}

TEST(SingletonTest, ReadingItselfWhileBeingBuiltFailsInsteadOfRecursing) {
    EXPECT_THROW(SelfReader::Instance(), std::logic_error);
    EXPECT_FALSE(SelfReader::HasInstance());
}

TEST(ServiceTest, NoneBeforeRegistrationAndTheLatestRegistrationWins) {
    EXPECT_EQ(game::Service<Greeter>::Instance(), nullptr);
    game::Service<Greeter>::Register(std::make_shared<GreeterA>());
    EXPECT_EQ(game::Service<Greeter>::Instance()->Id(), 1);
    game::Service<Greeter>::Register(std::make_shared<GreeterB>());
    EXPECT_EQ(game::Service<Greeter>::Instance()->Id(), 2);
    engine::RunProcessResets();
    EXPECT_EQ(game::Service<Greeter>::Instance(), nullptr);
}

}  // namespace
