#pragma once

#include "match/testkit/player_policy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cuiling {

struct SimulatedMatchSetup {
    int stakeLevel = 0;
    int difficulty = 0;
    PlayerPolicy policy = PlayerPolicy::Random;
    std::uint64_t seed = 1;
    long maxDeals = 1'000'000; // the match is left unfinished after this many deals
};

enum class MatchWinner { Unfinished, Player, Computer };

struct SimulatedMatchResult {
    long deals = 0;
    long computerFollows = 0;
    long computerRaises = 0;
    long computerOpens = 0;
    long computerGiveups = 0;
    long refusedRaises = 0; // the player's raises refused for lack of points
    MatchWinner winner = MatchWinner::Unfinished;
    long violations = 0;
    std::vector<std::string> firstViolations; // at most a few, with the deal they came in
};

// Plays one match with the real engine on a table that returns at once, from the settings to
// the end of the match, and checks every invariant after each event.
SimulatedMatchResult playSimulatedMatch(const SimulatedMatchSetup& setup);

} // namespace cuiling
