#pragma once

#include "match/match_state.h"
#include "match/table_port.h"
#include "rules/cards.h"

#include <optional>
#include <string>
#include <utility>

namespace cuiling {

class RandomSource;

// One match between the player and the computer. The table window's events call the player's
// operations; each decides at once, the computer's reply included, and returns. Everything seen
// or heard goes through the port, in the order the player is to see and hear it.
class Match {
public:
    Match(TablePort& port, RandomSource& random);

    const MatchState& state() const { return state_; }
    const Table& cards() const { return cards_; } // deck and hands

    // Folder of the sound files, ending with a separator ("<program folder>/wav/").
    void setSoundFolder(std::string folder);

    // Setting up a match.
    void newMatch();
    // The settings window opens: the match as it stands is kept aside, then newMatch().
    void openSettings();
    void applyStakeLevel(int index);
    void applyDifficulty(int index);
    // The settings window's OK: playerTurn 0 and actionCount 1 on every path. Accepted
    // settings start the new match with a fresh deck and write the table's labels for it (the
    // player's name, score and cap) and enable the deal; a deal that was under way when the
    // settings opened is dropped from the table, its pot paid to neither side.
    void settingsConfirmed(bool accepted, const std::string& playerName = {});
    // The settings window closed. Without an accepted OK the match goes on exactly as it was
    // before the settings opened, and this returns true.
    bool settingsClosed();

    // Puts the match into a given position, as if play had led there; tests and the simulator
    // start from one.
    void setPosition(const MatchState& state, const Table& cards);

    // The table's events.
    void deal();                  // a click on the deal pile
    void playerOpen();            // a press of the Open button
    void playerRaise();           // a press of the Raise button
    void playerFollow();          // a press of the Follow button
    void playerGiveUp();          // a press of the Give up button
    void addRaiseChip(int index); // a click on the player's chip
    void confirmRaise();          // 确定 in the raise panel
    void cancelRaise();           // 取消 in the raise panel

    // The turn hand-over and the computer's moves; they run inside the player's moves.
    void nextTurn();
    void computerOpening();
    void computerDecide();
    void follow();
    void addchips();
    void OpenCards();
    void Giveup();
    void over();

private:
    std::string soundPath(const char* fileName) const;
    void setLabel(TableLabel label, const std::string& text);
    void showStakeWithUnit();
    void drawSixCards();
    int drawNumber(int count); // 1..count from one random number
    void revealComputerCard();
    void settleShowdown(bool playerWins, Side opener);
    // The table between deals, and the result and the new score said.
    void endDeal(const std::string& result);
    // What each chip the raise panel offers would make of the raise.
    void describeRaiseChips();
    void dropDeal();

    TablePort& port_;
    RandomSource& random_;
    MatchState state_;
    Table cards_;
    std::string soundFolder_;
    // The match as it stood when the settings opened, until they are accepted or closed.
    std::optional<std::pair<MatchState, Table>> beforeSettings_;
};

} // namespace cuiling
