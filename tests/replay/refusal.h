// Checks that an input is refused with exactly the given message.
#ifndef TRADELIB_TESTS_REPLAY_REFUSAL_H
#define TRADELIB_TESTS_REPLAY_REFUSAL_H

#include <string>

#include <gtest/gtest.h>

#include "replay/base/input_error.h"

namespace replaytest {

template <typename Read>
void expectRefusal(Read read, const std::string& message) {
    try {
        read();
        ADD_FAILURE() << "accepted; expected the refusal " << message;
    } catch (const replay::InputError& error) {
        EXPECT_EQ(error.what(), message);
    }
}

}  // namespace replaytest

#endif
