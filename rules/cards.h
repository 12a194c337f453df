#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cuiling {

// suit 1..4 (spades, hearts, clubs, diamonds); rank 1..7 (8, 9, 10, J, Q, K, A);
// imageIndex 1..28 = (suit - 1) * 7 + rank; dealt 0 or -1. All four 0: an empty hand slot.
struct Card {
    std::int16_t suit = 0;
    std::int16_t rank = 0;
    std::int16_t imageIndex = 0;
    std::int16_t dealt = 0;

    bool operator==(const Card&) const = default;
};

struct Hand {
    std::array<Card, 3> cards{};
    std::int16_t kind = 0; // a HandKind

    bool operator==(const Hand&) const = default;
};

inline constexpr int PlayerHand = 0;
inline constexpr int ComputerHand = 1;

// The deck, indexed [suit][rank] with 1-based suit and rank (index 0 unused), and the two hands.
struct Table {
    std::array<std::array<Card, 8>, 5> deck{};
    std::array<Hand, 2> hands{};

    Card& at(int suit, int rank) { return deck[suit][rank]; }
    const Card& at(int suit, int rank) const { return deck[suit][rank]; }
};

void resetDeck(Table& table);

// Card notation for tests and messages: rank 8 9 T J Q K A, suit S H C D ("8S", "TH", "AC").
std::optional<Card> parseCard(std::string_view text);
std::string cardText(const Card& card);
// Three cards separated by blanks ("8S 9H TC").
std::optional<Hand> parseHand(std::string_view text);
std::string handText(const Hand& hand);

} // namespace cuiling
