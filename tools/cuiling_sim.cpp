// cuiling-sim: plays seeded matches headless with the real engine and checks the match's
// invariants after every event.
//   cuiling-sim --deals 100000 --seed 1 --policy random|follow|open

#include "match/testkit/simulated_match.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace cuiling;

namespace {

struct Totals {
    long matches = 0;
    long finished = 0;
    long deals = 0;
    long follows = 0;
    long raises = 0;
    long opens = 0;
    long giveups = 0;
    long playerWins = 0;
    long computerWins = 0;
};

int usage(std::FILE* to = stderr) {
    std::fprintf(to, "usage: cuiling-sim [--deals N] [--seed S] [--policy random|follow|open]\n");
    return 2;
}

double percent(long part, long whole) {
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

} // namespace

int main(int argc, char* argv[]) {
    long deals = 100000;
    unsigned long long seed = 1;
    PlayerPolicy policy = PlayerPolicy::Random;
    std::string policyName = "random";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            return usage();
        }
        const char* value = argv[++i];
        if (arg == "--deals") {
            deals = std::strtol(value, nullptr, 10);
        } else if (arg == "--seed") {
            seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--policy") {
            const auto parsed = parsePolicy(value);
            if (!parsed) {
                return usage();
            }
            policy = *parsed;
            policyName = value;
        } else {
            return usage();
        }
    }
    if (deals <= 0) {
        return usage();
    }

    const auto start = std::chrono::steady_clock::now();
    std::array<Totals, 3> byDifficulty{};
    long dealsLeft = deals;
    long violations = 0;
    long refusedRaises = 0;
    // Matches cycle through every stake level within every difficulty.
    for (long m = 0; dealsLeft > 0; ++m) {
        SimulatedMatchSetup setup;
        setup.stakeLevel = static_cast<int>(m % 5);
        setup.difficulty = static_cast<int>((m / 5) % 3);
        setup.policy = policy;
        setup.seed = seed * 1'000'003ULL + static_cast<unsigned long long>(m);
        setup.maxDeals = dealsLeft;
        const SimulatedMatchResult r = playSimulatedMatch(setup);
        dealsLeft -= r.deals;

        Totals& t = byDifficulty[static_cast<std::size_t>(setup.difficulty)];
        ++t.matches;
        t.deals += r.deals;
        t.follows += r.computerFollows;
        t.raises += r.computerRaises;
        t.opens += r.computerOpens;
        t.giveups += r.computerGiveups;
        if (r.winner != MatchWinner::Unfinished) {
            ++t.finished;
            (r.winner == MatchWinner::Player ? t.playerWins : t.computerWins) += 1;
        }
        violations += r.violations;
        refusedRaises += r.refusedRaises;
        for (const std::string& v : r.firstViolations) {
            std::printf("violation (match %ld, level %d, difficulty %d): %s\n", m, setup.stakeLevel,
                        setup.difficulty, v.c_str());
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    static const char* const names[] = {"easy", "normal", "hard"};
    std::printf("cuiling-sim: %ld deals, seed %llu, policy %s\n", deals, seed, policyName.c_str());
    std::printf("%-10s %8s %8s %10s | computer moves %7s %7s %7s %7s | matches won %7s %8s\n",
                "difficulty", "matches", "deals", "deals/mat", "follow", "raise", "open", "give up",
                "player", "computer");
    for (std::size_t d = 0; d < 3; ++d) {
        const Totals& t = byDifficulty[d];
        const long moves = t.follows + t.raises + t.opens + t.giveups;
        std::printf(
            "%-10s %8ld %8ld %10.1f | %21.1f%% %6.1f%% %6.1f%% %6.1f%% | %18.1f%% %7.1f%%\n",
            names[d], t.matches, t.deals,
            t.matches == 0 ? 0.0 : static_cast<double>(t.deals) / static_cast<double>(t.matches),
            percent(t.follows, moves), percent(t.raises, moves), percent(t.opens, moves),
            percent(t.giveups, moves), percent(t.playerWins, t.finished),
            percent(t.computerWins, t.finished));
    }
    std::printf("player's raises refused for lack of points: %ld\n", refusedRaises);
    std::printf("violations: %ld\n", violations);
    std::printf("time: %.2f s\n", seconds);
    return violations == 0 ? 0 : 1;
}
