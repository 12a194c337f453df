#include "rules/hand_ranking.h"

#include <array>
#include <utility>

namespace cuiling {

std::int16_t sortedRank(std::int16_t a, std::int16_t b, std::int16_t c, int k) {
    std::array<std::int16_t, 3> v{a, b, c};
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            if (v[j] < v[i]) {
                std::swap(v[i], v[j]);
            }
        }
    }
    return v[static_cast<std::size_t>(k)];
}

bool isRun(std::int16_t a, std::int16_t b, std::int16_t c) {
    const int lo = sortedRank(a, b, c, 0);
    const int mid = sortedRank(a, b, c, 1);
    const int hi = sortedRank(a, b, c, 2);
    return mid == lo + 1 && hi == mid + 1 && hi == lo + 2;
}

bool ranksHavePair(std::int16_t a, std::int16_t b, std::int16_t c) {
    return a == c || a == b || b == c;
}

bool allEqual(std::int16_t a, std::int16_t b, std::int16_t c) {
    return a == b && b == c;
}

bool handIsStraight(const Hand& h) {
    return isRun(h.cards[0].rank, h.cards[1].rank, h.cards[2].rank);
}

bool handIsFlush(const Hand& h) {
    return allEqual(h.cards[0].suit, h.cards[1].suit, h.cards[2].suit);
}

bool handHasPair(const Hand& h) {
    return ranksHavePair(h.cards[0].rank, h.cards[1].rank, h.cards[2].rank);
}

bool handIsTriple(const Hand& h) {
    return allEqual(h.cards[0].rank, h.cards[1].rank, h.cards[2].rank);
}

HandKind classifyHand(const Hand& hand) {
    if (handIsStraight(hand)) {
        return handIsFlush(hand) ? HandKind::StraightFlush : HandKind::Straight;
    }
    if (handIsFlush(hand)) {
        return HandKind::Flush;
    }
    if (!handHasPair(hand)) {
        return HandKind::HighCard;
    }
    return handIsTriple(hand) ? HandKind::Triple : HandKind::Pair;
}

void classifyHands(Table& table) {
    for (Hand& hand : table.hands) {
        hand.kind = static_cast<std::int16_t>(classifyHand(hand));
    }
}

namespace {

struct SortedRanks {
    int lo;
    int mid;
    int hi;
};

SortedRanks sortedRanks(const Hand& h) {
    const auto a = h.cards[0].rank;
    const auto b = h.cards[1].rank;
    const auto c = h.cards[2].rank;
    return {sortedRank(a, b, c, 0), sortedRank(a, b, c, 1), sortedRank(a, b, c, 2)};
}

int pairRank(const SortedRanks& r) {
    return r.mid == r.hi ? r.hi : r.mid;
}

} // namespace

bool handBeats(Table& table, int first, int second, int firstOpened) {
    classifyHands(table);
    const Hand& a = table.hands[static_cast<std::size_t>(first)];
    const Hand& b = table.hands[static_cast<std::size_t>(second)];
    const SortedRanks ra = sortedRanks(a);
    const SortedRanks rb = sortedRanks(b);
    const auto pair = static_cast<std::int16_t>(HandKind::Pair);

    if (a.kind == pair && b.kind == pair && pairRank(ra) != pairRank(rb)) {
        // The pair decides; the odd cards only matter between pairs of one rank.
        return pairRank(ra) > pairRank(rb);
    }
    if (a.kind != b.kind) {
        return a.kind > b.kind;
    }
    if (ra.hi != rb.hi) {
        return ra.hi > rb.hi;
    }
    if (ra.mid != rb.mid) {
        return ra.mid > rb.mid;
    }
    if (ra.lo != rb.lo) {
        return ra.lo > rb.lo;
    }
    return firstOpened != 1;
}

} // namespace cuiling
