#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace cuiling {

enum class MessageIcon { None, Exclamation, Stop };

// The labels of the table that the match writes (in the layout: Label1, Label4, Label5, Label7,
// Label10, Label11, Label13, Label16, and Label15 and Label14 under the two rows of cards).
enum class TableLabel {
    RaiseAmount,    // the raise put together in the raise panel
    Cap,            // the stake level's cap
    Outcome,        // who won the deal
    Score,          // the player's points
    Pot,            // the points in the pot
    ComputerAction, // the computer's last move
    PlayerName,     // the player's name
    Stake,          // the current stake
    PlayerKind,     // the kind of the player's hand, after a showdown
    ComputerKind,   // the kind of the computer's hand, after a showdown
};

// The four picture buttons of the player's turn (Image7 to Image10 in the layout).
enum class ActionButton { Open, Raise, Follow, GiveUp };

// One side of the table: the player's card row (Image2) and chips (Image5), or the computer's
// card row (Image3) and chips (Image11).
enum class Side { Player, Computer };

// Face picture indexes (1..28) of the six cards of a deal, in the order of the hands' slots.
struct DealtFaces {
    std::array<int, 3> player{};
    std::array<int, 3> computer{};
};

inline constexpr std::size_t tableLabelCount = 10;

// Everything the match shows, plays or asks the player goes through this port. The calls of one
// action are its script: the table plays them in the order they were made, each effect over
// before the next begins (the card has landed, the sound has ended, the message has been
// dismissed), while the call itself may return at once. The table window implements it; tests
// use a recording fake.
class TablePort {
public:
    virtual ~TablePort() = default;

    virtual void clearCard(Side side, int slot) = 0;
    virtual void showCardFace(Side side, int slot, int imageIndex) = 0;
    virtual void showCardBack(Side side, int slot) = 0;

    // The six card flights from the deal button, with soundFile played after each; the
    // computer's first card lands face down and its face is never shown.
    virtual void sendCard(const DealtFaces& faces, const std::string& soundFile) = 0;
    // Pays amount into the pot as chips from one side's row; the pot label shows pot as each
    // chip arrives.
    virtual void sendChip(int amount, Side side, int pot) = 0;
    // Shows each player chip whose value is at most room and hides the others.
    virtual void chipVisible(int room) = 0;
    // The raise panel: player chip i slides onto the raise pile, which then shows it.
    virtual void moveChipToRaisePile(int index) = 0;
    virtual void clearRaisePile() = 0;
    virtual void setRaiseCommandsVisible(bool visible) = 0; // Command1 and Command2
    // What pressing each player chip would do to the raise, by chip index, as a screen reader
    // reads it out with the chip; empty for a chip that is not offered.
    virtual void describeRaiseChips(const std::array<std::string, 6>& hints) = 0;

    virtual void setLabel(TableLabel label, const std::string& text) = 0;
    virtual void setButtonVisible(ActionButton button, bool visible) = 0;
    virtual void setButtonPressed(ActionButton button, bool pressed) = 0; // single-line border
    virtual void setDealEnabled(bool enabled) = 0;                        // Image4

    // Between deals: pot and stake labels empty, pot chips gone, score shown, action buttons
    // hidden, deal button enabled.
    virtual void backToBetweenDeals(int playerScore) = 0;
    // Hides the four action buttons.
    virtual void clear() = 0;

    virtual void showMessage(const std::string& text, const std::string& title,
                             MessageIcon icon) = 0;
    // Tells a player who listens what has just happened on the table (the cards dealt, the
    // computer's move, a deal's result), once, at this point of the script.
    virtual void announce(const std::string& text) = 0;
    // Plays the WAV file at path to its end (the default sound when it cannot be played).
    virtual void playSound(const std::string& path) = 0;
    virtual void beep() = 0;

    // Closes the table window; the farewell follows.
    virtual void closeTable() = 0;
    // Ends the program at once, without the farewell.
    virtual void endProgram() = 0;
};

} // namespace cuiling
