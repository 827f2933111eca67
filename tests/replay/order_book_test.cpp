#include <gtest/gtest.h>

#include "replay/order_book.h"
#include "replay/replay_api.h"

namespace {


TEST(OrderBook, OrdersStayInTicketOrderAndLeaveWithTheirCounts) {
    replay::OrderBook book(replaytest::linkedApi(), "EURUSD");
    ASSERT_TRUE(book.book(TL_OP_BUY, 7, 0.1, 1.1, 1.09, 1.12, 1000));
    ASSERT_TRUE(book.book(TL_OP_SELL, 3, 0.2, 1.2, 1.21, 0.0, 2000));
    ASSERT_TRUE(book.book(TL_OP_BUY, 5, 0.3, 1.3, 0.0, 0.0, 3000));
    auto orders = book.orders();
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0].ticket, 3);
    EXPECT_EQ(orders[1].ticket, 5);
    EXPECT_EQ(orders[2].ticket, 7);
    EXPECT_EQ(orders[2].cmd, TL_OP_BUY);
    EXPECT_EQ(orders[2].stopLoss, 1.09);
    EXPECT_EQ(orders[2].takeProfit, 1.12);
    EXPECT_EQ(orders[2].openTime, 1000);
    EXPECT_EQ(orders[2].coverIndex, -1);
    EXPECT_EQ(book.count(TL_OP_BUY), 2);
    EXPECT_EQ(book.count(TL_OP_SELL), 1);

    book.remove(5);
    EXPECT_EQ(book.count(TL_OP_BUY), 1);
    EXPECT_FALSE(book.find(5));
    EXPECT_EQ(book.find(7)->lots, 0.1);
    EXPECT_NE(book.listing().find("#7@1.10000"), std::string::npos) << book.listing();
}

TEST(OrderBook, APartialCloseLowersTheOrderAndTheSideTotal) {
    replay::OrderBook book(replaytest::linkedApi(), "EURUSD");
    ASSERT_TRUE(book.book(TL_OP_BUY, 1, 0.1, 1.1, 0.0, 0.0, 1000));
    book.reduce(1, 0.04);
    EXPECT_EQ(book.find(1)->lots, 0.06);
    EXPECT_EQ(book.find(1)->lotsStart, 0.1);
    EXPECT_NE(book.listing().find("lots=0.06 (0.10)"), std::string::npos) << book.listing();
    EXPECT_NE(book.listing().find(" **ALL**  c=1/0.06 | "), std::string::npos) << book.listing();
    book.setStopLoss(1, 1.095);
    book.setTakeProfit(1, 1.11);
    book.setCoverIndex(1, 2);
    EXPECT_EQ(book.find(1)->stopLoss, 1.095);
    EXPECT_EQ(book.find(1)->takeProfit, 1.11);
    EXPECT_EQ(book.find(1)->coverIndex, 2);
}

}  // namespace
