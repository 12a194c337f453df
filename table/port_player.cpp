#include "table/port_player.h"

#include "match/match_state.h"
#include "table/announcer.h"
#include "table/image_view.h"
#include "table/picture_button.h"
#include "table/pictures/picture_store.h"
#include "table/script.h"
#include "table/table_layout.h"
#include "table/table_motion.h"
#include "table/table_view.h"
#include "table/text_label.h"

#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <utility>

namespace cuiling {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// An event the table has not been given a handler for does nothing.
template <typename Handler, typename... Args> void call(const Handler& handler, Args&&... args) {
    if (handler)
        handler(std::forward<Args>(args)...);
}

// A service that ends when it says so, or at once when there is none.
template <typename Service, typename... Args>
void callThen(const Service& service, const Script::Done& done, Args&&... args) {
    if (auto run = service)
        run(std::forward<Args>(args)..., done);
    else
        done();
}

} // namespace

PortPlayer::PortPlayer(TableView& view, TableMotion& motion, Script& script, QObject* parent)
    : QObject(parent), view_(view), controls_(view.controls()), pictures_(view.pictures()),
      motion_(motion), script_(script), announcer_(new Announcer(&view)) {}

ImageView* PortPlayer::cardPlace(Side side, int slot) const {
    const auto& row = side == Side::Player ? controls_.playerCards : controls_.computerCards;
    return row[static_cast<std::size_t>(std::clamp(slot, 0, 2))];
}

void PortPlayer::clearCard(Side side, int slot) {
    ImageView* place = cardPlace(side, slot);
    script_.thenRun([place] { place->clearPicture(); });
}

void PortPlayer::showCardFace(Side side, int slot, int imageIndex) {
    ImageView* place = cardPlace(side, slot);
    script_.thenRun([this, place, imageIndex] { place->setPicture(pictures_.face(imageIndex)); });
}

void PortPlayer::showCardBack(Side side, int slot) {
    ImageView* place = cardPlace(side, slot);
    script_.thenRun([this, place] { place->setPicture(controls_.dealPile->picture()); });
}

void PortPlayer::sendCard(const DealtFaces& faces, const std::string& soundFile) {
    // The faces are made for their places while the cards fly, so each shows finely as it lands.
    script_.thenRun([this, faces] {
        for (std::size_t i = 0; i < 3; ++i) {
            view_.prepare(controls_.playerCards[i], pictures_.face(faces.player[i]));
            view_.prepare(controls_.computerCards[i], i == 0 ? controls_.dealPile->picture()
                                                             : pictures_.face(faces.computer[i]));
        }
    });
    for (std::size_t i = 0; i < 3; ++i) {
        ImageView* player = controls_.playerCards[i];
        ImageView* computer = controls_.computerCards[i];
        motion_.imagesMove(controls_.dealPile, player);
        playSound(soundFile);
        script_.thenRun(
            [this, player, face = faces.player[i]] { player->setPicture(pictures_.face(face)); });
        motion_.imagesMove(controls_.dealPile, computer);
        // The computer's first card lands face down; its face is never put on the table.
        script_.thenRun([this, computer, faceDown = i == 0, face = faces.computer[i]] {
            computer->setPicture(faceDown ? controls_.dealPile->picture() : pictures_.face(face));
        });
        playSound(soundFile);
    }
}

void PortPlayer::sendChip(int amount, Side side, int pot) {
    const std::array<int, 6> counts = chipCounts(amount);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] < 1)
            continue;
        ImageView* chip = side == Side::Computer
                              ? controls_.computerChips[i]
                              : static_cast<ImageView*>(controls_.playerChips[i]);
        ImageView* place = controls_.pot[i];
        script_.thenRun([chip] { chip->show(); });
        motion_.imagesMove(chip, place);
        script_.thenRun([this, chip, place, pot] {
            chip->hide();
            place->setPicture(chip->picture());
            controls_.label(TableLabel::Pot)->write(qs(numberText(pot)));
        });
    }
}

void PortPlayer::chipVisible(int room) {
    script_.thenRun([this, room] {
        for (std::size_t i = 0; i < controls_.playerChips.size(); ++i)
            controls_.playerChips[i]->setVisible(chipFits(room, int(i)));
    });
}

void PortPlayer::moveChipToRaisePile(int index) {
    const auto i = static_cast<std::size_t>(std::clamp(index, 0, 5));
    ImageView* chip = controls_.playerChips[i];
    ImageView* place = controls_.raisePile[i];
    motion_.imagesMove(chip, place);
    script_.thenRun([chip, place] { place->setPicture(chip->picture()); });
}

void PortPlayer::clearRaisePile() {
    script_.thenRun([this] {
        for (ImageView* place : controls_.raisePile)
            place->clearPicture();
    });
}

void PortPlayer::setRaiseCommandsVisible(bool visible) {
    script_.thenRun([this, visible] {
        controls_.confirm->setVisible(visible);
        controls_.cancel->setVisible(visible);
    });
}

void PortPlayer::describeRaiseChips(const std::array<std::string, 6>& hints) {
    script_.thenRun([this, hints] {
        for (std::size_t i = 0; i < hints.size(); ++i)
            controls_.playerChips[i]->setHint(qs(hints[i]));
    });
}

void PortPlayer::setLabel(TableLabel label, const std::string& text) {
    TextLabel* target = controls_.label(label);
    script_.thenRun([target, text = qs(text)] { target->write(text); });
}

void PortPlayer::setButtonVisible(ActionButton button, bool visible) {
    ImageView* view = controls_.actionButton(button);
    script_.thenRun([view, visible] { view->setVisible(visible); });
}

void PortPlayer::setButtonPressed(ActionButton button, bool pressed) {
    PictureButton* view = controls_.actionButton(button);
    script_.thenRun([view, pressed] { view->setBorderStyle(pressed ? 1 : 0); });
}

void PortPlayer::setDealEnabled(bool enabled) {
    script_.thenRun([this, enabled] { controls_.dealPile->setEnabled(enabled); });
}

void PortPlayer::backToBetweenDeals(int playerScore) {
    script_.thenRun([this, playerScore] {
        controls_.label(TableLabel::Pot)->write(QString());
        controls_.dealPile->setEnabled(true);
        controls_.label(TableLabel::Stake)->write(QString());
        for (ImageView* place : controls_.pot)
            place->clearPicture();
        controls_.label(TableLabel::Score)->write(qs(numberText(playerScore)));
        hideActions();
    });
}

void PortPlayer::clear() {
    script_.thenRun([this] { hideActions(); });
}

void PortPlayer::hideActions() {
    for (PictureButton* button : controls_.actionButtons)
        button->hide();
}

void PortPlayer::showMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    script_.then([this, text = qs(text), title = qs(title), icon](const Script::Done& done) {
        callThen(services_.showMessage, done, text, title, icon);
    });
}

void PortPlayer::announce(const std::string& text) {
    script_.thenRun([this, text = qs(text)] { announcer_->announce(text); });
}

void PortPlayer::playSound(const std::string& path) {
    script_.then([this, path = qs(path)](const Script::Done& done) {
        callThen(services_.playSound, done, path);
    });
}

void PortPlayer::beep() {
    script_.then([this](const Script::Done& done) { callThen(services_.beep, done); });
}

void PortPlayer::closeTable() {
    script_.thenRun([this] { emit closing(); });
}

void PortPlayer::endProgram() {
    script_.thenRun([this] {
        if (services_.endProgram)
            call(services_.endProgram);
        else
            QCoreApplication::exit(0);
    });
}

} // namespace cuiling
