#include "match/testkit/simulated_match.h"

#include "match/match.h"
#include "match/random_source.h"
#include "match/testkit/fake_table_port.h"
#include "match/testkit/invariant_checker.h"

#include <random>

namespace cuiling {

namespace {

// Counts the computer's moves by what it writes into its action label.
class CountingPort final : public FakeTablePort {
public:
    explicit CountingPort(SimulatedMatchResult& result) : result_(result) { recording = false; }

    void setLabel(TableLabel label, const std::string& text) override {
        FakeTablePort::setLabel(label, text);
        if (label != TableLabel::ComputerAction) {
            return;
        }
        if (text == "跟牌") {
            ++result_.computerFollows;
        } else if (text == "加押") {
            ++result_.computerRaises;
        } else if (text == "开牌") {
            ++result_.computerOpens;
        } else if (text == "放弃") {
            ++result_.computerGiveups;
        }
    }

    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
        FakeTablePort::showMessage(text, title, icon);
        if (title == " 警告") {
            ++result_.refusedRaises;
        }
    }

private:
    SimulatedMatchResult& result_;
};

const std::string computerGivesIn = "厉害，我认输了！请重新开始!";

// The stake only rises and the cap stops it, so a deal of more moves than this is stuck.
constexpr long maxMovesPerDeal = 10'000;

} // namespace

SimulatedMatchResult playSimulatedMatch(const SimulatedMatchSetup& setup) {
    SimulatedMatchResult result;
    CountingPort port(result);
    ClockRandom chance;
    chance.pinSeed(setup.seed);
    std::mt19937_64 player(setup.seed ^ 0x9e3779b97f4a7c15ULL);

    Match match(port, chance);
    match.setSoundFolder("wav/");
    match.newMatch();
    match.applyStakeLevel(setup.stakeLevel);
    match.applyDifficulty(setup.difficulty);
    match.settingsConfirmed(true);
    port.setDealEnabled(true); // what the settings window does on OK

    const auto& level = stakeLevels[setup.stakeLevel];
    const InvariantChecker checker(std::int64_t{level.playerScore} + level.computerScore);

    auto check = [&] {
        for (const std::string& broken : checker.check(match, port)) {
            ++result.violations;
            if (result.firstViolations.size() < 5) {
                result.firstViolations.push_back("deal " + std::to_string(result.deals) + ": " +
                                                 broken);
            }
        }
    };

    check();
    long movesThisDeal = 0;
    while (!port.closed && !port.ended) {
        if (port.dealEnabled) {
            if (result.deals >= setup.maxDeals) {
                return result;
            }
            ++result.deals;
            movesThisDeal = 0;
            match.deal();
        } else if (++movesThisDeal > maxMovesPerDeal) {
            // Every deal ends within a few dozen moves; one that does not would spin for ever.
            ++result.violations;
            result.firstViolations.push_back("deal " + std::to_string(result.deals) +
                                             ": no end after " + std::to_string(maxMovesPerDeal) +
                                             " moves");
            return result;
        } else {
            playOneMove(setup.policy, match, port, player);
        }
        check();
    }
    result.winner =
        port.lastMessage == computerGivesIn ? MatchWinner::Player : MatchWinner::Computer;
    return result;
}

} // namespace cuiling
