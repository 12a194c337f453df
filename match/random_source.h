#pragma once

#include <cstdint>
#include <random>

namespace cuiling {

// The match's only source of chance, injected so that tests can script it.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform number in [0, 1).
    virtual double next() = 0;
    virtual void reseedFromClock() = 0;
};

class ClockRandom final : public RandomSource {
public:
    explicit ClockRandom(std::uint64_t seed = 0) : engine_(seed) {}
    double next() override;
    void reseedFromClock() override;
    // Fixes the sequence for reproducible runs: the generator starts again from seed, and
    // reseedFromClock no longer changes it.
    void pinSeed(std::uint64_t seed);

private:
    std::mt19937_64 engine_;
    bool pinned_ = false;
    std::uint64_t reseeds_ = 0;
};

} // namespace cuiling
