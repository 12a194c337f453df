#include "match/match_state.h"

namespace cuiling {

std::string numberText(long long n) {
    if (n < 0) {
        return std::to_string(n);
    }
    return ' ' + std::to_string(n);
}

} // namespace cuiling
