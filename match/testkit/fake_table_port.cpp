#include "match/testkit/fake_table_port.h"

#include "match/match_state.h"

namespace cuiling {

const char* labelName(TableLabel label) {
    static const char* const names[] = {"Label1",  "Label4",  "Label5",  "Label7",  "Label10",
                                        "Label11", "Label13", "Label16", "Label15", "Label14"};
    return names[static_cast<int>(label)];
}

const char* buttonName(ActionButton button) {
    static const char* const names[] = {"Image7", "Image8", "Image9", "Image10"};
    return names[static_cast<int>(button)];
}

namespace {

const char* sideName(Side side) {
    return side == Side::Player ? "player" : "computer";
}

const char* iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Exclamation:
        return "exclamation";
    case MessageIcon::Stop:
        return "stop";
    case MessageIcon::None:
        break;
    }
    return "none";
}

} // namespace

void FakeTablePort::record(std::string line) {
    if (recording) {
        log.push_back(std::move(line));
    }
}

bool FakeTablePort::chipOffered(int index) const {
    return index >= 0 && index < 6 && chipFits(chipRoom, index);
}

void FakeTablePort::clearCard(Side side, int slot) {
    if (recording) {
        record(std::string("clearCard ") + sideName(side) + ' ' + std::to_string(slot));
    }
}

void FakeTablePort::showCardFace(Side side, int slot, int imageIndex) {
    if (recording) {
        record(std::string("face ") + sideName(side) + ' ' + std::to_string(slot) + ' ' +
               std::to_string(imageIndex));
    }
}

void FakeTablePort::showCardBack(Side side, int slot) {
    if (recording) {
        record(std::string("back ") + sideName(side) + ' ' + std::to_string(slot));
    }
}

void FakeTablePort::sendCard(const DealtFaces& faces, const std::string& soundFile) {
    if (recording) {
        std::string line = "sendCard";
        for (int face : faces.player) {
            line += ' ' + std::to_string(face);
        }
        line += " |";
        for (int face : faces.computer) {
            line += ' ' + std::to_string(face);
        }
        record(line + ' ' + soundFile);
    }
}

void FakeTablePort::sendChip(int amount, Side side, int pot) {
    if (recording) {
        record("sendChip " + std::to_string(amount) + ' ' + sideName(side) + ' ' +
               std::to_string(pot));
    }
}

void FakeTablePort::chipVisible(int room) {
    chipRoom = room;
    if (recording) {
        record("chipVisible " + std::to_string(room));
    }
}

void FakeTablePort::moveChipToRaisePile(int index) {
    if (recording) {
        record("raisePile " + std::to_string(index));
    }
}

void FakeTablePort::clearRaisePile() {
    record("clearRaisePile");
}

void FakeTablePort::setRaiseCommandsVisible(bool visible) {
    raiseCommandsVisible = visible;
    record(visible ? "commands on" : "commands off");
}

void FakeTablePort::describeRaiseChips(const std::array<std::string, 6>& hints) {
    chipHints = hints;
}

void FakeTablePort::setLabel(TableLabel label, const std::string& text) {
    labels[static_cast<int>(label)] = text;
    if (recording) {
        record(std::string(labelName(label)) + '=' + text);
    }
}

void FakeTablePort::setButtonVisible(ActionButton button, bool visible) {
    buttonVisible[static_cast<int>(button)] = visible;
    if (recording) {
        record(std::string(visible ? "show " : "hide ") + buttonName(button));
    }
}

void FakeTablePort::setButtonPressed(ActionButton button, bool pressed) {
    if (recording) {
        record(std::string(pressed ? "press " : "release ") + buttonName(button));
    }
}

void FakeTablePort::setDealEnabled(bool enabled) {
    dealEnabled = enabled;
    record(enabled ? "deal on" : "deal off");
}

void FakeTablePort::backToBetweenDeals(int playerScore) {
    labels[static_cast<int>(TableLabel::Pot)].clear();
    labels[static_cast<int>(TableLabel::Stake)].clear();
    labels[static_cast<int>(TableLabel::Score)] = numberText(playerScore);
    buttonVisible.fill(false);
    dealEnabled = true;
    if (recording) {
        record("backToBetweenDeals " + std::to_string(playerScore));
    }
}

void FakeTablePort::clear() {
    buttonVisible.fill(false);
    record("clear");
}

void FakeTablePort::showMessage(const std::string& text, const std::string& title,
                                MessageIcon icon) {
    lastMessage = text;
    if (recording) {
        record("message " + title + '|' + text + '|' + iconName(icon));
    }
}

void FakeTablePort::announce(const std::string& text) {
    if (recording) {
        record("say " + text);
    }
}

void FakeTablePort::playSound(const std::string& path) {
    if (recording) {
        record("sound " + path);
    }
}

void FakeTablePort::beep() {
    record("beep");
}

void FakeTablePort::closeTable() {
    closed = true;
    record("closeTable");
}

void FakeTablePort::endProgram() {
    ended = true;
    record("endProgram");
}

} // namespace cuiling
