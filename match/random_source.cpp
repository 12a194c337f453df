#include "match/random_source.h"

#include <chrono>

namespace cuiling {

double ClockRandom::next() {
    // The top 53 bits make a double that is always below 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void ClockRandom::reseedFromClock() {
    if (pinned_) {
        return;
    }
    // Two reseeds within one clock tick must still give different sequences, so the count
    // of reseeds goes into the seed with the time.
    const auto now = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    ++reseeds_;
    // seed_seq keeps 32 bits of each value.
    std::seed_seq seq{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32),
                      static_cast<std::uint32_t>(reseeds_),
                      static_cast<std::uint32_t>(reseeds_ >> 32)};
    engine_.seed(seq);
}

void ClockRandom::pinSeed(std::uint64_t seed) {
    engine_.seed(seed);
    pinned_ = true;
}

} // namespace cuiling
