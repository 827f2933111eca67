#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "replay/base/label.h"

namespace {

TEST(Label, OneTextIsOneCopyWhereverItIsMade) {
    const replay::Label a("R1400 sellReversal");
    const replay::Label b(std::string("R1400 ") + "sellReversal");
    EXPECT_EQ(&a.str(), &b.str());
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == "R1400 sellReversal");
    EXPECT_TRUE(a == std::string("R1400 sellReversal"));
    EXPECT_FALSE(a == replay::Label("R1400 sellReversal "));
    EXPECT_STREQ(a.c_str(), "R1400 sellReversal");
    const replay::Label none;
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(none == replay::Label(""));
    EXPECT_TRUE(none == "");
}

// Labels are made on every thread of a sweep at once.
TEST(Label, ThreadsMakingLabelsAgreeOnEveryCopy) {
    std::vector<std::vector<const std::string*>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < 2000; ++i) seen[t].push_back(&replay::Label("line " + std::to_string(i % 97)).str());
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(seen[t], seen[0]);
}

}  // namespace
