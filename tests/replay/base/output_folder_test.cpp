#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "replay/base/output_folder.h"

namespace {

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// An output given in pieces is their text in order; outputs of a run that
// does not commit leave the previous ones as they were.
TEST(OutputFolder, AnOutputGivenInPiecesIsTheirTextAndOnlyACommitReplacesTheOld) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tradelib-outputs-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    {
        replay::OutputFolder out(folder);
        out.add("trades.csv", "head\n");
        out.add("summary.txt", "one");
        out.add("trades.csv", "row 1\n");
        out.add("trades.csv", "row 2\n");
        out.commit();
    }
    EXPECT_EQ(contentOf(folder / "trades.csv"), "head\nrow 1\nrow 2\n");
    EXPECT_EQ(contentOf(folder / "summary.txt"), "one");
    {
        replay::OutputFolder out(folder);
        out.add("trades.csv", "other\n");
    }  // no commit
    EXPECT_EQ(contentOf(folder / "trades.csv"), "head\nrow 1\nrow 2\n");
    EXPECT_FALSE(std::filesystem::exists(folder / ".trades.csv.partial"));
    std::filesystem::remove_all(folder);
}

}  // namespace
