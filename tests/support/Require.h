#pragma once

// A helper that returns a value cannot stop its test with an ASSERT (that returns only from the
// helper). It calls Require instead: a wait that did not end throws, gtest reports the exception
// as the test's failure, and nothing more of the test's body runs.

#include <stdexcept>
#include <string>

namespace testsupport {

struct WaitFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void Require(bool ended, const std::string& what) {
    if (!ended) throw WaitFailed(what);
}

}  // namespace testsupport
