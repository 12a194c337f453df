#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace cuiling {

class FakeTablePort;
class Match;

enum class PlayerPolicy {
    Random, // any move the table offers, raises built from random chips
    Follow, // always follow
    Open,   // open as soon as Open is offered, follow until then
};

std::optional<PlayerPolicy> parsePolicy(std::string_view name);

// Makes one move for the player on a deal in progress, choosing among what the table shows.
void playOneMove(PlayerPolicy policy, Match& match, const FakeTablePort& port,
                 std::mt19937_64& chance);

} // namespace cuiling
