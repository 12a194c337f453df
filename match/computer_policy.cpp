#include "match/computer_policy.h"

namespace cuiling {

namespace {

// One rule of a row: "at most" n, or "exactly" n.
struct Rule {
    bool exact;
    int n;
    bool holds(int roll) const { return exact ? roll == n : roll <= n; }
};

// The rules for give up, raise, follow and open, tested in that order.
struct Row {
    Rule giveup, raise, follow, open;
};

constexpr Row playerAheadRows[3] = {
    {{false, 4}, {false, 9}, {false, 16}, {false, 20}},
    {{false, 3}, {false, 7}, {false, 13}, {false, 20}},
    {{false, 8}, {true, 11}, {false, 14}, {false, 20}},
};
constexpr Row computerAheadRows[3] = {
    {{false, 4}, {true, 8}, {false, 12}, {false, 20}},
    {{false, 3}, {false, 7}, {false, 13}, {false, 20}},
    {{true, 1}, {false, 9}, {false, 16}, {false, 20}},
};

} // namespace

ComputerMove computerMoveFor(bool playerAhead, int difficulty, int roll) {
    if (difficulty < 0 || difficulty > 2) {
        return ComputerMove::None;
    }
    const Row& row = playerAhead ? playerAheadRows[difficulty] : computerAheadRows[difficulty];
    if (row.giveup.holds(roll)) {
        return ComputerMove::Giveup;
    }
    if (row.raise.holds(roll)) {
        return ComputerMove::Raise;
    }
    if (row.follow.holds(roll)) {
        return ComputerMove::Follow;
    }
    if (row.open.holds(roll)) {
        return ComputerMove::Open;
    }
    return ComputerMove::None;
}

} // namespace cuiling
