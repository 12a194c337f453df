#pragma once

#include "rules/cards.h"
#include "rules/hand_ranking.h"

#include <string>

namespace cuiling {

// How the game says cards and hands in words, for the table's labels and for a player who
// listens: "红桃 9", "对子（黑桃 9、红桃 9、方块 A）".

// A card face by its picture index 1..28; empty outside that range.
std::string cardName(int imageIndex);
std::string cardName(const Card& card);
// The cards of a hand from the first, joined with "、".
std::string cardNames(const Hand& hand);
// The names the guide gives the kinds: 豹子, 同花顺, 同花, 顺子, 对子, 散牌.
std::string handKindName(HandKind kind);
// A hand's kind and its cards: "对子（黑桃 9、红桃 9、方块 A）".
std::string handWords(const Hand& hand);

} // namespace cuiling
