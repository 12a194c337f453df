#include "rules/cards.h"

namespace cuiling {

namespace {

constexpr std::string_view rankLetters = "89TJQKA";
constexpr std::string_view suitLetters = "SHCD";

} // namespace

void resetDeck(Table& table) {
    std::int16_t counter = 1;
    for (std::int16_t suit = 1; suit <= 4; ++suit) {
        for (std::int16_t rank = 1; rank <= 7; ++rank) {
            table.at(suit, rank) = Card{suit, rank, counter, 0};
            ++counter;
        }
    }
    for (Hand& hand : table.hands) {
        hand = Hand{};
    }
}

std::optional<Card> parseCard(std::string_view text) {
    if (text.size() != 2) {
        return std::nullopt;
    }
    const auto rank = rankLetters.find(text[0]);
    const auto suit = suitLetters.find(text[1]);
    if (rank == std::string_view::npos || suit == std::string_view::npos) {
        return std::nullopt;
    }
    Card card;
    card.suit = static_cast<std::int16_t>(suit + 1);
    card.rank = static_cast<std::int16_t>(rank + 1);
    card.imageIndex = static_cast<std::int16_t>((card.suit - 1) * 7 + card.rank);
    return card;
}

std::string cardText(const Card& card) {
    if (card.suit < 1 || card.suit > 4 || card.rank < 1 || card.rank > 7) {
        return "--"; // an empty slot, or no card at all
    }
    return {rankLetters[card.rank - 1], suitLetters[card.suit - 1]};
}

std::optional<Hand> parseHand(std::string_view text) {
    Hand hand;
    std::size_t pos = 0;
    for (std::size_t slot = 0; slot < hand.cards.size(); ++slot) {
        while (pos < text.size() && text[pos] == ' ') {
            ++pos;
        }
        if (slot > 0 && (pos == 0 || text[pos - 1] != ' ')) {
            return std::nullopt; // cards must be separated by blanks
        }
        const auto card = parseCard(text.substr(pos, 2));
        if (!card) {
            return std::nullopt;
        }
        hand.cards[slot] = *card;
        pos += 2;
    }
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    return hand;
}

std::string handText(const Hand& hand) {
    return cardText(hand.cards[0]) + ' ' + cardText(hand.cards[1]) + ' ' + cardText(hand.cards[2]);
}

} // namespace cuiling
