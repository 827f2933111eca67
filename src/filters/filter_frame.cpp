#include "filters/filter_frame.h"

#include "market/numeric.h"

namespace tradelib {

double FilterLines::dist(OrderCmd direction, double x, double y) const {
    const double difference = selectByCmd(direction, x - y, y - x, 0.0);
    return normalizeDouble(difference, market_.digits());
}

}  // namespace tradelib
