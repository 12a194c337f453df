#include "match/testkit/invariant_checker.h"

#include "match/match.h"
#include "match/testkit/fake_table_port.h"

#include <set>
#include <utility>

namespace cuiling {

namespace {

bool handsEmpty(const Table& cards) {
    for (const Hand& hand : cards.hands) {
        for (const Card& card : hand.cards) {
            if (card != Card{}) {
                return false;
            }
        }
    }
    return true;
}

void checkCards(const Table& cards, std::vector<std::string>& broken) {
    if (handsEmpty(cards)) {
        return; // no deal since the deck was built
    }
    std::set<std::pair<int, int>> seen;
    for (const Hand& hand : cards.hands) {
        for (const Card& card : hand.cards) {
            if (card.suit < 1 || card.suit > 4 || card.rank < 1 || card.rank > 7 ||
                card.imageIndex != (card.suit - 1) * 7 + card.rank || card.dealt != -1) {
                broken.push_back("a hand holds a malformed card: " + cardText(card));
                continue;
            }
            if (!seen.insert({card.suit, card.rank}).second) {
                broken.push_back("card dealt twice: " + cardText(card));
            }
        }
    }
    int dealtInDeck = 0;
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 7; ++rank) {
            const Card& entry = cards.at(suit, rank);
            if (entry.dealt != 0) {
                ++dealtInDeck;
                if (!seen.contains({suit, rank})) {
                    broken.push_back("deck marks a card dealt that no hand holds: " +
                                     cardText(entry));
                }
            }
        }
    }
    if (dealtInDeck != 6) {
        broken.push_back("deck marks " + std::to_string(dealtInDeck) + " cards dealt, not 6");
    }
}

void checkButtons(const MatchState& s, const FakeTablePort& port,
                  std::vector<std::string>& broken) {
    const bool open = port.visible(ActionButton::Open);
    const bool raise = port.visible(ActionButton::Raise);
    const bool follow = port.visible(ActionButton::Follow);
    const bool giveUp = port.visible(ActionButton::GiveUp);
    const bool anyShown = open || raise || follow || giveUp;
    const bool panelOpen = port.chipRoom > 0 || port.raiseCommandsVisible;

    if (port.dealEnabled) {
        if (anyShown || panelOpen) {
            broken.push_back("action buttons or raise panel shown between deals");
        }
        return;
    }
    if (s.playerTurn != 1) {
        broken.push_back("a deal waits for input on the computer's turn");
        return;
    }
    if (panelOpen) {
        if (anyShown) {
            broken.push_back("action buttons shown with the raise panel open");
        }
        return;
    }
    if (!follow || !giveUp) {
        broken.push_back("Follow or Give up hidden on the player's turn");
    }
    if (open != (s.actionCount != 1)) {
        broken.push_back("Open shown = " + std::to_string(open) + " with actionCount " +
                         std::to_string(s.actionCount));
    }
    if (!raise && s.currentStake < s.capStake) {
        broken.push_back("Raise hidden below the cap");
    }
}

} // namespace

std::vector<std::string> InvariantChecker::check(const Match& match,
                                                 const FakeTablePort& port) const {
    std::vector<std::string> broken;
    const MatchState& s = match.state();
    if (port.closed || port.ended) {
        return broken; // the match is over; a side that could not pay broke conservation
    }
    const std::int64_t total =
        std::int64_t{s.playerScore} + std::int64_t{s.computerScore} + std::int64_t{s.pot};
    if (total != totalPoints_) {
        broken.push_back("points not conserved: " + std::to_string(total) + " instead of " +
                         std::to_string(totalPoints_));
    }
    if (port.dealEnabled && s.pot != 0) {
        broken.push_back("pot " + std::to_string(s.pot) + " between deals");
    }
    if (s.currentStake > s.capStake) {
        broken.push_back("stake " + std::to_string(s.currentStake) + " above the cap " +
                         std::to_string(s.capStake));
    }
    if (s.playerTurn != 0 && s.playerTurn != 1) {
        broken.push_back("playerTurn " + std::to_string(s.playerTurn));
    }
    if (s.actionCount < 1) {
        broken.push_back("actionCount " + std::to_string(s.actionCount));
    }
    checkCards(match.cards(), broken);
    checkButtons(s, port, broken);
    return broken;
}

} // namespace cuiling
