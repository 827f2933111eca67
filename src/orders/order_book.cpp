#include "orders/order_book.h"

#include "orders/order_stats.h"
#include "orders/order_table.h"

namespace tradelib {

namespace {

bool isEditableSet(int32_t set) { return set >= 0 && set < kEditableSets; }

// A slot holds one of the six trade commands, never -1 (all commands).
bool isOrderCmd(OrderCmd cmd) { return isKnownCmd(cmd) && cmd != kOpAll; }

}  // namespace

bool insertOrder(int32_t set, void* stats, MqlString* symbols, void* table, int32_t pos, const NewOrder& order) {
    if (!isEditableSet(set) || !isOrderCmd(order.cmd)) return false;
    const OrderSetStats record(stats, set);
    const int32_t count = record.countAll();
    if (count < 0 || count >= kOrderCapacity || pos < 0 || pos > count) return false;

    const OrderTable slots(table, set);
    slots.moveSlots(pos + 1, pos, count - pos);
    slots.clearSlot(pos);
    // The slot after the new last order ends the set; slot 1000 is never written.
    if (count < kOrderCapacity - 1) slots.slot(count + 1).set<OrderField::Tck>(0);
    if (symbols != nullptr) OrderSymbols(symbols, set).rotate(count, pos);

    const double lotsStart = order.lots > order.lotsStart ? order.lots : order.lotsStart;
    const OrderSlot slot = slots.slot(pos);
    slot.set<OrderField::Tck>(order.tck);
    slot.set<OrderField::TckStart>(order.tckStart);
    slot.set<OrderField::Cmd>(order.cmd);
    slot.set<OrderField::Magic>(order.magic);
    slot.set<OrderField::CoverIdx>(-1);
    slot.set<OrderField::Lots>(order.lots);
    slot.set<OrderField::LotsStart>(lotsStart);
    slot.set<OrderField::Open>(order.open);
    slot.set<OrderField::Close>(order.close);
    slot.set<OrderField::SL>(order.sl);
    slot.set<OrderField::TP>(order.tp);
    slot.set<OrderField::Swap>(order.swap);
    slot.set<OrderField::OpenTime>(order.openTime);

    record.setCountAll(count + 1);
    record.add<StatsField::Count>(order.cmd, 1);
    record.add<StatsField::Lots>(order.cmd, order.lots);
    record.add<StatsField::LotsStart>(order.cmd, lotsStart);
    return true;
}

bool removeOrder(int32_t set, void* stats, MqlString* symbols, void* table, int32_t pos) {
    if (!isEditableSet(set)) return false;
    const OrderSetStats record(stats, set);
    const int32_t count = record.countAll();
    if (count <= 0 || count > kOrderCapacity || pos < 0 || pos >= count) return false;

    const OrderTable slots(table, set);
    const OrderSlot removed = slots.slot(pos);
    const OrderCmd cmd = removed.get<OrderField::Cmd>();
    const double lots = removed.get<OrderField::Lots>();
    const double lotsStart = removed.get<OrderField::LotsStart>();

    slots.moveSlots(pos, pos + 1, count - pos - 1);
    slots.clearSlot(count - 1);
    if (symbols != nullptr) OrderSymbols(symbols, set).rotate(pos, count - 1);

    record.setCountAll(count - 1);
    record.add<StatsField::Count>(cmd, -1);
    record.add<StatsField::Lots>(cmd, -lots);
    record.add<StatsField::LotsStart>(cmd, -lotsStart);
    return true;
}

}  // namespace tradelib
