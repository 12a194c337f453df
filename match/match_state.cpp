#include "match/match_state.h"

namespace cuiling {

std::string numberText(long long n) {
    if (n < 0) {
        return std::to_string(n);
    }
    return ' ' + std::to_string(n);
}

std::array<int, 6> chipCounts(std::int32_t amount) {
    std::array<int, 6> counts{};
    std::int32_t rest = amount;
    for (std::size_t i = counts.size(); i-- > 0;) {
        counts[i] = static_cast<int>(rest / chipValues[i]);
        rest -= counts[i] * chipValues[i];
    }
    return counts;
}

} // namespace cuiling
