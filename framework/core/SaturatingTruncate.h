// Float-to-int truncation toward zero that saturates out-of-range values and maps NaN to 0, as the ARM
// devices the game shipped on convert. A plain cast of such a value would be undefined behaviour.
#pragma once

#include <cmath>
#include <limits>

namespace vv {

inline int saturatingTruncate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace vv
