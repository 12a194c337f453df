#pragma once

#include "match/table_port.h"

#include <array>
#include <string>
#include <vector>

namespace cuiling {

// A table that returns at once. It keeps what a player could see (labels, buttons, the raise
// panel) and, when recording, writes every call as one line of log, e.g. "sendChip 100 computer
// 200", "Label11=跟牌", "sound wav/gen.wav", "message 提示|厉害…|exclamation", "say 电脑放弃。".
class FakeTablePort : public TablePort {
public:
    bool recording = true;
    std::vector<std::string> log;

    std::array<std::string, tableLabelCount> labels{}; // by TableLabel
    std::array<bool, 4> buttonVisible{};               // Image7..Image10
    bool dealEnabled = false;
    bool raiseCommandsVisible = false;
    int chipRoom = 0;                       // the last room given to chipVisible
    std::array<std::string, 6> chipHints{}; // the last given to describeRaiseChips
    bool closed = false;                    // closeTable was called
    bool ended = false;                     // endProgram was called
    std::string lastMessage;

    bool visible(ActionButton button) const { return buttonVisible[static_cast<int>(button)]; }
    const std::string& label(TableLabel l) const { return labels[static_cast<int>(l)]; }
    // Chip i of the player's row is offered.
    bool chipOffered(int index) const;

    void clearCard(Side side, int slot) override;
    void showCardFace(Side side, int slot, int imageIndex) override;
    void showCardBack(Side side, int slot) override;
    void sendCard(const DealtFaces& faces, const std::string& soundFile) override;
    void sendChip(int amount, Side side, int pot) override;
    void chipVisible(int room) override;
    void moveChipToRaisePile(int index) override;
    void clearRaisePile() override;
    void setRaiseCommandsVisible(bool visible) override;
    void describeRaiseChips(const std::array<std::string, 6>& hints) override;
    void setLabel(TableLabel label, const std::string& text) override;
    void setButtonVisible(ActionButton button, bool visible) override;
    void setButtonPressed(ActionButton button, bool pressed) override;
    void setDealEnabled(bool enabled) override;
    void backToBetweenDeals(int playerScore) override;
    void clear() override;
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void announce(const std::string& text) override;
    void playSound(const std::string& path) override;
    void beep() override;
    void closeTable() override;
    void endProgram() override;

private:
    void record(std::string line);
};

const char* labelName(TableLabel label);
const char* buttonName(ActionButton button);

} // namespace cuiling
