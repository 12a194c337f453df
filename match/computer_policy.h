#pragma once

namespace cuiling {

enum class ComputerMove { None, Giveup, Raise, Follow, Open };

// The computer's move for a roll of 1..20, by difficulty and by whether the player's hand is
// ahead (a complete tie counts as ahead). A difficulty outside 0..2 makes no move.
ComputerMove computerMoveFor(bool playerAhead, int difficulty, int roll);

} // namespace cuiling
