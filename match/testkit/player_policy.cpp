#include "match/testkit/player_policy.h"

#include "match/match.h"
#include "match/testkit/fake_table_port.h"

#include <vector>

namespace cuiling {

std::optional<PlayerPolicy> parsePolicy(std::string_view name) {
    if (name == "random") {
        return PlayerPolicy::Random;
    }
    if (name == "follow") {
        return PlayerPolicy::Follow;
    }
    if (name == "open") {
        return PlayerPolicy::Open;
    }
    return std::nullopt;
}

namespace {

int pick(std::mt19937_64& chance, int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(chance);
}

void playRandom(Match& match, const FakeTablePort& port, std::mt19937_64& chance) {
    const bool panelOpen = port.chipRoom > 0 || port.raiseCommandsVisible;
    if (panelOpen) {
        std::vector<int> chips;
        for (int i = 0; i < 6; ++i) {
            if (port.chipOffered(i)) {
                chips.push_back(i);
            }
        }
        const int roll = pick(chance, 100);
        if (!port.raiseCommandsVisible || (!chips.empty() && roll < 55)) {
            match.addRaiseChip(
                chips[static_cast<std::size_t>(pick(chance, static_cast<int>(chips.size())))]);
        } else if (roll < 85) {
            match.confirmRaise();
        } else {
            match.cancelRaise();
        }
        return;
    }
    // Give up less often than the other moves, so that deals run long enough to reach the cap.
    struct Choice {
        ActionButton button;
        int weight;
    };
    const Choice choices[] = {{ActionButton::Open, 20},
                              {ActionButton::Raise, 30},
                              {ActionButton::Follow, 40},
                              {ActionButton::GiveUp, 10}};
    int total = 0;
    for (const Choice& c : choices) {
        total += port.visible(c.button) ? c.weight : 0;
    }
    if (total == 0) {
        return;
    }
    int roll = pick(chance, total);
    for (const Choice& c : choices) {
        if (!port.visible(c.button)) {
            continue;
        }
        if (roll >= c.weight) {
            roll -= c.weight;
            continue;
        }
        switch (c.button) {
        case ActionButton::Open:
            match.playerOpen();
            break;
        case ActionButton::Raise:
            match.playerRaise();
            break;
        case ActionButton::Follow:
            match.playerFollow();
            break;
        case ActionButton::GiveUp:
            match.playerGiveUp();
            break;
        }
        return;
    }
}

} // namespace

void playOneMove(PlayerPolicy policy, Match& match, const FakeTablePort& port,
                 std::mt19937_64& chance) {
    switch (policy) {
    case PlayerPolicy::Random:
        playRandom(match, port, chance);
        break;
    case PlayerPolicy::Open:
        if (port.visible(ActionButton::Open)) {
            match.playerOpen();
            break;
        }
        match.playerFollow();
        break;
    case PlayerPolicy::Follow:
        match.playerFollow();
        break;
    }
}

} // namespace cuiling
