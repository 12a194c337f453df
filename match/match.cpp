#include "match/match.h"

#include "match/card_words.h"
#include "match/computer_policy.h"
#include "match/random_source.h"
#include "match/table_port.h"
#include "rules/hand_ranking.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace cuiling {

namespace {

// Amounts stay far inside the 32-bit fields. Points are conserved, so no score passes the
// match's total; only a side already below zero that keeps giving up sinks further, one ante
// per deal, and it would take over four million deals to reach the limit.
static_assert(stakeLevels[4].playerScore + stakeLevels[4].computerScore < 1'000'000);

const std::string youWon = "恭喜，你赢了！";
const std::string youLost = "很不幸，你输了！";
const std::string notice = "提示";

// The end of a deal as a listener hears it: the result and the points the player has now.
std::string resultWords(const std::string& result, std::int32_t playerScore) {
    return result + "你的分数" + numberText(playerScore) + "。";
}

} // namespace

Match::Match(TablePort& port, RandomSource& random) : port_(port), random_(random) {}

void Match::setSoundFolder(std::string folder) {
    soundFolder_ = std::move(folder);
}

std::string Match::soundPath(const char* fileName) const {
    return soundFolder_ + fileName;
}

void Match::setLabel(TableLabel label, const std::string& text) {
    port_.setLabel(label, text);
}

// The deal and the computer's moves show the stake with its unit; the player's moves do not.
void Match::showStakeWithUnit() {
    setLabel(TableLabel::Stake, numberText(state_.currentStake) + "  分");
}

int Match::drawNumber(int count) {
    const int n = static_cast<int>(random_.next() * count) + 1;
    return std::clamp(n, 1, count);
}

void Match::revealComputerCard() {
    port_.showCardFace(Side::Computer, 0, cards_.hands[ComputerHand].cards[0].imageIndex);
}

// The end of a showdown: the pot goes to the winner, the computer's hidden card is shown, and
// the winner acts first in the next deal. Only the computer's open is written as its action.
void Match::settleShowdown(bool playerWins, Side opener) {
    (playerWins ? state_.playerScore : state_.computerScore) += state_.pot;
    state_.pot = 0;
    revealComputerCard();
    if (opener == Side::Computer) {
        setLabel(TableLabel::ComputerAction, "开牌");
    }
    setLabel(TableLabel::Outcome, playerWins ? youWon : youLost);
    // Why the deal went as it did: both hands' kinds, under their rows.
    const Hand& player = cards_.hands[PlayerHand];
    const Hand& computer = cards_.hands[ComputerHand];
    setLabel(TableLabel::PlayerKind, handKindName(classifyHand(player)));
    setLabel(TableLabel::ComputerKind, handKindName(classifyHand(computer)));
    port_.announce(std::string(opener == Side::Computer ? "电脑开牌。" : "") + "你的牌：" +
                   handWords(player) + "；电脑的牌：" + handWords(computer) + "。");
    state_.playerTurn = playerWins ? 1 : 0;
    state_.actionCount = 1;
}

void Match::endDeal(const std::string& result) {
    port_.backToBetweenDeals(state_.playerScore);
    port_.announce(resultWords(result, state_.playerScore));
}

void Match::describeRaiseChips() {
    std::array<std::string, 6> hints;
    const std::int32_t room = state_.capStake - (state_.currentStake + state_.raiseAmount);
    for (std::size_t i = 0; i < hints.size(); ++i) {
        if (!chipFits(room, int(i)))
            continue;
        const std::int32_t raise = state_.raiseAmount + chipValues[i];
        hints[i] =
            "加注" + numberText(raise) + "，本局底分" + numberText(state_.currentStake + raise);
    }
    port_.describeRaiseChips(hints);
}

// ---- Setting up a match -------------------------------------------------------------------

void Match::newMatch() {
    state_.pot = 0;
    state_.capStake = 0;
    state_.playerScore = 0;
    state_.anteStake = 0;
    state_.difficulty = 0;
}

void Match::openSettings() {
    // Opening the settings twice keeps what stood before the first.
    if (!beforeSettings_)
        beforeSettings_.emplace(state_, cards_);
    newMatch();
}

void Match::applyStakeLevel(int index) {
    if (index < 0 || index > 4) {
        return;
    }
    const StakeLevel& level = stakeLevels[index];
    state_.playerScore = level.playerScore;
    state_.computerScore = level.computerScore;
    state_.anteStake = level.anteStake;
    state_.capStake = level.capStake;
}

void Match::applyDifficulty(int index) {
    if (index < 0 || index > 2) {
        return;
    }
    state_.difficulty = static_cast<std::int16_t>(index);
}

void Match::settingsConfirmed(bool accepted, const std::string& playerName) {
    if (accepted) {
        port_.setDealEnabled(true);
        setLabel(TableLabel::PlayerName, playerName);
        setLabel(TableLabel::Score, numberText(state_.playerScore));
        setLabel(TableLabel::Cap, numberText(state_.capStake));
        // The pot is empty between deals and never during one.
        const bool dealUnderWay = beforeSettings_ && beforeSettings_->first.pot != 0;
        beforeSettings_.reset();
        resetDeck(cards_);
        if (dealUnderWay) {
            dropDeal();
        }
    }
    state_.playerTurn = 0;
    state_.actionCount = 1;
}

bool Match::settingsClosed() {
    if (!beforeSettings_) {
        return false;
    }
    std::tie(state_, cards_) = *beforeSettings_;
    beforeSettings_.reset();
    return true;
}

// A new match replaces the deal under way: its cards, chips and buttons leave the table and
// the table stands between deals.
void Match::dropDeal() {
    state_.pot = 0;
    state_.raiseAmount = 0;
    state_.currentStake = 0;
    for (int slot = 0; slot < 3; ++slot) {
        port_.clearCard(Side::Player, slot);
        port_.clearCard(Side::Computer, slot);
    }
    port_.clearRaisePile();
    port_.chipVisible(0);
    port_.setRaiseCommandsVisible(false);
    setLabel(TableLabel::RaiseAmount, "");
    setLabel(TableLabel::ComputerAction, "");
    setLabel(TableLabel::PlayerKind, "");
    setLabel(TableLabel::ComputerKind, "");
    port_.backToBetweenDeals(state_.playerScore);
}

void Match::setPosition(const MatchState& state, const Table& cards) {
    state_ = state;
    cards_ = cards;
}

// ---- The deal -----------------------------------------------------------------------------

void Match::deal() {
    // The pile takes no press from the deal's first effect on: nothing offers a deal button
    // while the cards are flying.
    port_.setDealEnabled(false);
    for (int slot = 0; slot < 3; ++slot) {
        port_.clearCard(Side::Player, slot);
        port_.clearCard(Side::Computer, slot);
    }
    state_.soundFile = soundPath("card.wav");
    resetDeck(cards_);
    setLabel(TableLabel::ComputerAction, "");
    setLabel(TableLabel::Outcome, "");
    setLabel(TableLabel::PlayerKind, "");
    setLabel(TableLabel::ComputerKind, "");

    state_.pot = 2 * state_.anteStake;
    state_.currentStake = state_.anteStake;
    port_.sendChip(state_.anteStake, Side::Computer, state_.pot);
    port_.sendChip(state_.anteStake, Side::Player, state_.pot);

    // The ante is taken whatever the score: a side short of points finds out at its next
    // payment.
    state_.raiseAmount = 0;
    state_.actionCount = 1;
    state_.playerScore -= state_.anteStake;
    state_.computerScore -= state_.anteStake;

    setLabel(TableLabel::Cap, numberText(state_.capStake));
    setLabel(TableLabel::Stake, numberText(state_.anteStake) + "  分");
    setLabel(TableLabel::Pot, numberText(state_.pot));
    setLabel(TableLabel::Score, numberText(state_.playerScore));

    drawSixCards();

    DealtFaces faces;
    for (std::size_t slot = 0; slot < 3; ++slot) {
        faces.player[slot] = cards_.hands[PlayerHand].cards[slot].imageIndex;
        faces.computer[slot] = cards_.hands[ComputerHand].cards[slot].imageIndex;
    }
    port_.sendCard(faces, state_.soundFile);
    // The computer's first card is face down: only that it is there is said.
    const Hand& computer = cards_.hands[ComputerHand];
    port_.announce("你的牌：" + cardNames(cards_.hands[PlayerHand]) + "；电脑的牌：一张扣着，" +
                   cardName(computer.cards[1]) + "、" + cardName(computer.cards[2]) + "。");
    nextTurn();
}

void Match::drawSixCards() {
    random_.reseedFromClock();
    int slot = -1;
    int hand = PlayerHand;
    int taken = 0;
    while (taken < 6) {
        // Suit before rank; a card already dealt does not count and is drawn again.
        const int suit = drawNumber(4);
        const int rank = drawNumber(7);
        Card& card = cards_.at(suit, rank);
        if (card.dealt != 0) {
            continue;
        }
        card.dealt = -1;
        ++slot;
        if (slot > 2) {
            slot = 0;
            hand = ComputerHand;
        }
        Card copy = card;
        copy.dealt = -1;
        cards_.hands[static_cast<std::size_t>(hand)].cards[static_cast<std::size_t>(slot)] = copy;
        ++taken;
    }
}

// ---- The turn hand-over and the computer's choice -----------------------------------------

void Match::nextTurn() {
    state_.raiseAmount = 0;
    if (state_.playerTurn == 0) {
        if (state_.actionCount == 1) {
            computerOpening();
        } else {
            computerDecide();
        }
        return;
    }
    port_.setButtonVisible(ActionButton::Raise, true);
    port_.setButtonVisible(ActionButton::Follow, true);
    port_.setButtonVisible(ActionButton::GiveUp, true);
    // Opening is never the first move of a deal.
    port_.setButtonVisible(ActionButton::Open, state_.actionCount != 1);
}

void Match::computerOpening() {
    follow();
}

void Match::computerDecide() {
    // The computer sees both hands; a complete tie counts as the player's.
    const bool playerAhead = handBeats(cards_, PlayerHand, ComputerHand, 0);
    random_.reseedFromClock();
    const int roll = drawNumber(20);
    switch (computerMoveFor(playerAhead, state_.difficulty, roll)) {
    case ComputerMove::Giveup:
        Giveup();
        break;
    case ComputerMove::Raise:
        addchips();
        break;
    case ComputerMove::Follow:
        follow();
        break;
    case ComputerMove::Open:
        OpenCards();
        break;
    case ComputerMove::None:
        break;
    }
}

// ---- The computer's moves -----------------------------------------------------------------

void Match::follow() {
    state_.soundFile = soundPath("gen.wav");
    state_.computerScore -= state_.currentStake;
    if (state_.computerScore < 0) {
        over();
        return;
    }
    port_.playSound(state_.soundFile);
    setLabel(TableLabel::ComputerAction, "跟牌");
    state_.pot += state_.currentStake;
    showStakeWithUnit();
    // Told as the move begins, while its chips fly: a screen reader has it before the player's
    // turn takes the focus anywhere.
    port_.announce("电脑跟牌，底池" + numberText(state_.pot) + "。");
    port_.sendChip(state_.currentStake, Side::Computer, state_.pot);
    setLabel(TableLabel::Pot, numberText(state_.pot));
    state_.actionCount += 1;
    state_.playerTurn = 1;
    nextTurn();
}

void Match::addchips() {
    state_.soundFile = soundPath("add.wav");
    const std::int32_t room = state_.capStake - state_.currentStake;
    // Raises come in hundreds: with less than 100 left under the cap (the player's chips can
    // leave such a gap) no raise fits, so the computer follows as it does at the cap.
    if (room < 100) {
        follow();
        return;
    }
    port_.playSound(state_.soundFile);
    std::int32_t raise = 0;
    do {
        raise = 100 * drawNumber(49);
    } while (raise > room);
    state_.raiseAmount = raise;

    state_.computerScore -= raise;
    if (state_.computerScore < 0) {
        over();
        return;
    }
    // The computer pays only its raise; the player's raise pays the whole new stake.
    state_.currentStake += raise;
    state_.pot += raise;
    port_.announce("电脑加押" + numberText(raise) + "，本局底分" + numberText(state_.currentStake) +
                   "，底池" + numberText(state_.pot) + "。");
    port_.sendChip(raise, Side::Computer, state_.pot);
    setLabel(TableLabel::Pot, numberText(state_.pot));
    setLabel(TableLabel::ComputerAction, "加押");
    showStakeWithUnit();
    state_.playerTurn = 1;
    state_.actionCount += 1;
    nextTurn();
}

void Match::OpenCards() {
    state_.soundFile = soundPath("open.wav");
    state_.computerScore -= state_.currentStake;
    if (state_.computerScore < 0) {
        over();
        return;
    }
    state_.pot += state_.currentStake;
    port_.sendChip(state_.currentStake, Side::Computer, state_.pot);
    port_.playSound(state_.soundFile);

    // The computer opened, so a complete tie goes to the player.
    const bool playerWins = handBeats(cards_, PlayerHand, ComputerHand, 0);
    settleShowdown(playerWins, Side::Computer);
    endDeal(playerWins ? youWon : youLost);
}

void Match::Giveup() {
    state_.soundFile = soundPath("GiveUP.wav");
    port_.playSound(state_.soundFile);
    setLabel(TableLabel::ComputerAction, "放弃");
    port_.announce("电脑放弃。");
    setLabel(TableLabel::Outcome, youWon);
    state_.playerTurn = 1;
    state_.actionCount = 1;
    state_.playerScore += state_.pot;
    state_.pot = 0;
    port_.showCardBack(Side::Computer, 1);
    port_.showCardBack(Side::Computer, 2);
    endDeal(youWon);
}

void Match::over() {
    port_.showMessage("厉害，我认输了！请重新开始!", notice, MessageIcon::Exclamation);
    port_.backToBetweenDeals(state_.playerScore);
    // The table's last effect: the farewell follows it.
    port_.closeTable();
}

// ---- The player's moves -------------------------------------------------------------------

void Match::playerOpen() {
    port_.setButtonPressed(ActionButton::Open, true);
    state_.playerScore -= state_.currentStake;
    if (state_.playerScore < 0) {
        port_.showMessage("你已经没有分可以开牌了,请点确定退出!", notice, MessageIcon::Exclamation);
        port_.endProgram();
        return;
    }
    port_.sendChip(state_.currentStake, Side::Player, state_.pot);
    port_.beep();
    state_.pot += state_.currentStake;
    // The player opened, so a complete tie goes to the computer.
    const bool playerWins = handBeats(cards_, PlayerHand, ComputerHand, 1);
    port_.beep();
    settleShowdown(playerWins, Side::Player);
    endDeal(playerWins ? youWon : youLost);
}

void Match::playerRaise() {
    if (state_.raiseAmount + state_.currentStake < state_.capStake) {
        port_.chipVisible(state_.capStake - state_.currentStake);
        describeRaiseChips();
        port_.setButtonVisible(ActionButton::Open, false);
        port_.setButtonVisible(ActionButton::Raise, false);
        port_.setButtonVisible(ActionButton::Follow, false);
        port_.setButtonVisible(ActionButton::GiveUp, false);
        return;
    }
    port_.setButtonVisible(ActionButton::Raise, false);
    port_.showMessage("已经达到封顶分数了，不能加押！", notice, MessageIcon::Exclamation);
}

void Match::playerFollow() {
    state_.playerScore -= state_.currentStake;
    // Following down to exactly 0 points ends the match too.
    if (state_.playerScore <= 0) {
        port_.showMessage("你已经没有分可以跟了，请点确定退出!", notice, MessageIcon::Stop);
        port_.closeTable();
        return;
    }
    port_.clear();
    port_.sendChip(state_.currentStake, Side::Player, state_.pot);
    port_.beep();
    state_.pot += state_.currentStake;
    setLabel(TableLabel::Stake, numberText(state_.currentStake));
    setLabel(TableLabel::Pot, numberText(state_.pot));
    setLabel(TableLabel::Score, numberText(state_.playerScore));
    state_.actionCount += 1;
    state_.playerTurn = 0;
    nextTurn();
}

void Match::playerGiveUp() {
    port_.setButtonPressed(ActionButton::GiveUp, true);
    setLabel(TableLabel::Outcome, youLost);
    state_.computerScore += state_.pot;
    state_.playerTurn = 0;
    state_.actionCount = 1;
    state_.pot = 0;
    for (int slot = 0; slot < 3; ++slot) {
        port_.showCardBack(Side::Player, slot);
    }
    endDeal(youLost);
}

// ---- The raise panel ----------------------------------------------------------------------

void Match::addRaiseChip(int index) {
    if (index < 0 || index > 5) {
        return;
    }
    if (state_.raiseAmount + state_.currentStake > state_.capStake) {
        port_.showMessage("不能这么多！请注意", notice, MessageIcon::Exclamation);
        return;
    }
    state_.raiseAmount += chipValues[index];
    port_.moveChipToRaisePile(index);
    setLabel(TableLabel::RaiseAmount, numberText(state_.raiseAmount));
    port_.chipVisible(state_.capStake - (state_.raiseAmount + state_.currentStake));
    describeRaiseChips();
    port_.setRaiseCommandsVisible(true);
    port_.announce("加注" + numberText(state_.raiseAmount) + "。");
}

void Match::confirmRaise() {
    const std::int32_t previousStake = state_.currentStake;
    const std::int32_t newStake = state_.currentStake + state_.raiseAmount;
    state_.currentStake = newStake;
    // The player pays the whole new stake and must keep at least one point.
    if (state_.playerScore - newStake >= 1) {
        state_.playerScore -= newStake;
        state_.pot += newStake;
        port_.clearRaisePile();
        port_.chipVisible(0);
        setLabel(TableLabel::RaiseAmount, "");
        setLabel(TableLabel::Pot, numberText(state_.pot));
        setLabel(TableLabel::Score, numberText(state_.playerScore));
        setLabel(TableLabel::Stake, numberText(state_.currentStake));
        state_.playerTurn = 0;
        state_.actionCount += 1;
        port_.setRaiseCommandsVisible(false);
        nextTurn();
        return;
    }
    port_.showMessage("对不起，,你没有这么多分了!", " 警告", MessageIcon::Exclamation);
    state_.currentStake = previousStake;
    state_.raiseAmount = 0;
    port_.clearRaisePile();
    setLabel(TableLabel::RaiseAmount, "");
    port_.chipVisible(state_.capStake - state_.currentStake);
    describeRaiseChips();
}

void Match::cancelRaise() {
    port_.clearRaisePile();
    port_.chipVisible(0);
    setLabel(TableLabel::RaiseAmount, "");
    port_.setRaiseCommandsVisible(false);
    state_.raiseAmount = 0;
    port_.setButtonVisible(ActionButton::Open, state_.actionCount >= 2);
    port_.setButtonVisible(ActionButton::Raise, true);
    port_.setButtonVisible(ActionButton::Follow, true);
    port_.setButtonVisible(ActionButton::GiveUp, true);
}

} // namespace cuiling
