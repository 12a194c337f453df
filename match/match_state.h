#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace cuiling {

// The shared state of one match. Amounts are whole points; every field is at least as wide as
// the game needs, so no value reachable in play can overflow.
struct MatchState {
    std::int32_t playerScore = 0;
    std::int32_t computerScore = 0;
    std::int32_t anteStake = 0;
    std::int32_t capStake = 0;
    std::int32_t currentStake = 0;
    std::int32_t raiseAmount = 0;
    std::int32_t pot = 0;
    std::int16_t playerTurn = 0; // 1: the player acts next; 0: the computer
    std::int16_t difficulty = 0; // 0 easy, 1 normal, 2 hard
    std::int16_t actionCount = 0;
    std::string soundFile;

    bool operator==(const MatchState&) const = default;
};

struct StakeLevel {
    std::int32_t playerScore;
    std::int32_t computerScore;
    std::int32_t anteStake;
    std::int32_t capStake;
};

inline constexpr StakeLevel stakeLevels[5] = {
    {10000, 30000, 100, 1000},  {20000, 60000, 200, 2000},  {30000, 90000, 300, 3000},
    {40000, 120000, 400, 4000}, {50000, 150000, 500, 5000},
};

// The values of the six chips of every chip row, by index.
inline constexpr std::int32_t chipValues[6] = {1, 5, 10, 50, 100, 500};

// How many chips of each value pay an amount of 0 or more, the largest values first.
std::array<int, 6> chipCounts(std::int32_t amount);
// Whether the chip of this index fits in a room: the raise panel offers only those.
constexpr bool chipFits(std::int32_t room, int index) {
    return room / chipValues[index] >= 1;
}

// The text every label and text box shows for a number: one space before a number of 0 or
// more, a minus sign before a negative one, no grouping.
std::string numberText(long long n);

} // namespace cuiling
