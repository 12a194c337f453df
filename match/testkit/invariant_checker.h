#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cuiling {

class FakeTablePort;
class Match;

// What must hold between two events of the table, whatever the players did: points are
// conserved until a side cannot pay, no card is dealt twice, the pot is empty between deals,
// the stake stays under the cap, and the buttons shown fit the turn and actionCount.
class InvariantChecker {
public:
    // totalPoints: both sides' starting points together.
    explicit InvariantChecker(std::int64_t totalPoints) : totalPoints_(totalPoints) {}

    // The broken invariants, each as a short sentence; empty when all hold.
    std::vector<std::string> check(const Match& match, const FakeTablePort& port) const;

private:
    std::int64_t totalPoints_;
};

} // namespace cuiling
