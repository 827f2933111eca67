#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "replay/base/spill_list.h"

namespace {

struct Record {
    int64_t key;
    double value;
};

Record recordOf(int64_t i) { return Record{i, static_cast<double>(i) * 0.5}; }

// Blocks of four records, so that all but the newest go to the file.
replay::SpillList<Record> smallBlocks(std::shared_ptr<replay::SpillFile> file = nullptr) {
    return replay::SpillList<Record>(4 * sizeof(Record), std::move(file));
}

void expectRecords(const replay::SpillList<Record>& list, const std::vector<int64_t>& keys) {
    ASSERT_EQ(list.size(), keys.size());
    std::size_t i = 0;
    for (const Record& record : list) {
        ASSERT_LT(i, keys.size());
        EXPECT_EQ(record.key, keys[i]) << i;
        EXPECT_EQ(record.value, static_cast<double>(keys[i]) * 0.5) << i;
        ++i;
    }
    EXPECT_EQ(i, keys.size());
    for (std::size_t at = 0; at < keys.size(); at += 3) EXPECT_EQ(list[at].key, keys[at]) << at;
}

TEST(SpillList, ReadsBackInOrderAndByIndexFromFileAndMemory) {
    for (const std::size_t count : {0u, 1u, 4u, 5u, 8u, 1001u}) {
        replay::SpillList<Record> list = smallBlocks();
        std::vector<int64_t> keys;
        for (std::size_t i = 0; i < count; ++i) {
            list.push_back(recordOf(static_cast<int64_t>(i)));
            keys.push_back(static_cast<int64_t>(i));
        }
        expectRecords(list, keys);
        // Read twice, and by two iterators at once.
        expectRecords(list, keys);
        if (count > 8) {
            auto a = list.begin(), b = list.begin();
            for (int i = 0; i < 6; ++i) ++b;
            EXPECT_EQ(a->key, 0);
            EXPECT_EQ(b->key, 6);
            EXPECT_EQ(list.vector().size(), count);
        }
    }
}

TEST(SpillList, TheNewestRecordChangesInPlace) {
    replay::SpillList<Record> list = smallBlocks();
    for (int64_t i = 0; i < 10; ++i) {
        list.push_back(Record{i, 0.0});
        list.back().value = static_cast<double>(i) * 0.5;
    }
    std::vector<int64_t> keys(10);
    for (int64_t i = 0; i < 10; ++i) keys[static_cast<std::size_t>(i)] = i;
    expectRecords(list, keys);
}

TEST(SpillList, ListsSharingAFileKeepTheirOwnRecords) {
    const auto file = std::make_shared<replay::SpillFile>();
    replay::SpillList<Record> even = smallBlocks(file), odd = smallBlocks(file);
    std::vector<int64_t> evens, odds;
    for (int64_t i = 0; i < 103; ++i) {
        (i % 2 == 0 ? even : odd).push_back(recordOf(i));
        (i % 2 == 0 ? evens : odds).push_back(i);
    }
    expectRecords(even, evens);
    expectRecords(odd, odds);
    // A moved list reads what it held.
    replay::SpillList<Record> moved = std::move(even);
    expectRecords(moved, evens);
}

TEST(SpillList, AVectorOrAnInitialiserListBecomesAList) {
    const std::vector<Record> records = {recordOf(3), recordOf(7)};
    const replay::SpillList<Record> fromVector = records;
    expectRecords(fromVector, {3, 7});
    const replay::SpillList<Record> fromList = {recordOf(1)};
    expectRecords(fromList, {1});
}

}  // namespace
