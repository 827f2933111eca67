#include "replay/line_prices.h"

namespace replay {

double linePriceAt(const ChartLine& line, int64_t time) {
    if (line.type != TL_TR_TYPE_TREND) return line.price1;
    const double slope = (line.price2 - line.price1) / static_cast<double>(line.time2 - line.time1);
    return line.price1 + slope * static_cast<double>(time - line.time1);
}

}  // namespace replay
