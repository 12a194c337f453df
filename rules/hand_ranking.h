#pragma once

#include "rules/cards.h"

#include <cstdint>

namespace cuiling {

// A larger value is a stronger kind; the value is what Hand::kind holds.
enum class HandKind : std::int16_t {
    HighCard = 0,
    Pair = 1,
    Straight = 2,
    Flush = 3,
    StraightFlush = 4,
    Triple = 5,
};

// The k-th smallest of the three values (k = 0 smallest, 1 middle, 2 largest).
std::int16_t sortedRank(std::int16_t a, std::int16_t b, std::int16_t c, int k);
bool isRun(std::int16_t a, std::int16_t b, std::int16_t c);
bool ranksHavePair(std::int16_t a, std::int16_t b, std::int16_t c);
bool allEqual(std::int16_t a, std::int16_t b, std::int16_t c);

bool handIsStraight(const Hand& hand);
bool handIsFlush(const Hand& hand);
bool handHasPair(const Hand& hand);
bool handIsTriple(const Hand& hand);

HandKind classifyHand(const Hand& hand);
// Writes the kind of the player's hand, then of the computer's.
void classifyHands(Table& table);

// True when hands[first] wins the showdown against hands[second]. Both shared hands are
// reclassified first. A complete tie goes to first exactly when firstOpened is not 1, so the
// side that opened loses it.
bool handBeats(Table& table, int first, int second, int firstOpened);

} // namespace cuiling
