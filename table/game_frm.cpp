#include "table/game_frm.h"

#include "match/match_state.h"
#include "table/flight.h"
#include "table/image_view.h"
#include "table/move_hold.h"
#include "table/table_access.h"
#include "table/table_keys.h"
#include "table/text_label.h"
#include "table/timings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

namespace cuiling {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

template <typename Handler, typename... Args> void call(const Handler& handler, Args&&... args) {
    // A copy, so that the match may replace the handlers while one of them runs.
    if (auto run = handler)
        run(std::forward<Args>(args)...);
}

} // namespace

GameFrm::GameFrm(QWidget* parent) : QMainWindow(parent), hold_(new MoveHold(this)) {
    installTableAccessibility();
    setObjectName(QStringLiteral("GameFrm"));
    setWindowTitle(QStringLiteral("翠岭对局"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowIcon(pictures_.windowIcon());

    auto* clientArea = new QWidget(this);
    clientArea->setObjectName(QStringLiteral("clientArea"));
    clientArea->setFixedSize(511, 514);
    setCentralWidget(clientArea);
    controls_ = buildTable(clientArea, pictures_);
    buildMenus();
    // The window takes the size of the client area plus the menu bar, and keeps it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connectEvents();
    installTableKeys(this, controls_);
    makeTableAccessible(controls_, pictures_);
}

void GameFrm::buildMenus() {
    const auto item = [](QMenu* menu, const char* name, const QString& caption,
                         const QKeySequence& shortcut) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };
    QMenu* game = menuBar()->addMenu(QStringLiteral("游戏(&G)"));
    game->setObjectName(QStringLiteral("Mud_G"));
    item(game, "Mud_GStart", QStringLiteral(" 开始游戏"), QKeySequence(Qt::CTRL | Qt::Key_N));
    game->addSeparator()->setObjectName(QStringLiteral("bln"));
    item(game, "Mud_GEnd", QStringLiteral(" 退出"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("Mud_help"));
    item(help, "Mud_Chelp", QStringLiteral(" 帮助"), QKeySequence(Qt::Key_F1));
    help->addSeparator()->setObjectName(QStringLiteral("bln1"));
    item(help, "Mud_about", QStringLiteral(" 关于作者"), QKeySequence());
}

void GameFrm::connectEvents() {
    const TableControls& c = controls_;
    // Clicks count with the primary button; the picture buttons act on any button's press.
    connect(c.deal, &ImageView::clicked, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            act(controls_.deal, [this] { call(events_.deal); });
    });
    connect(c.actions[0], &ImageView::pressed, this,
            [this] { act(controls_.actions[0], [this] { call(events_.open); }); });
    connect(c.actions[1], &ImageView::pressed, this,
            [this] { act(controls_.actions[1], [this] { call(events_.raise); }); });
    connect(c.actions[2], &ImageView::pressed, this,
            [this] { act(controls_.actions[2], [this] { call(events_.follow); }); });
    connect(c.actions[3], &ImageView::pressed, this,
            [this] { act(controls_.actions[3], [this] { call(events_.giveUp); }); });
    // Releasing Open, Follow or Give up takes the pressed look away; Raise has no pressed look.
    for (ImageView* button : {c.actions[0], c.actions[2], c.actions[3]})
        connect(button, &ImageView::released, button, [button] { button->setBorderStyle(0); });
    for (std::size_t i = 0; i < 6; ++i)
        connect(c.playerChips[i], &ImageView::clicked, this, [this, i](Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                act(controls_.playerChips[i], [this, i] { call(events_.addRaiseChip, int(i)); });
        });
    connect(c.confirm, &QPushButton::clicked, this,
            [this] { act(controls_.confirm, [this] { call(events_.confirmRaise); }); });
    connect(c.cancel, &QPushButton::clicked, this,
            [this] { act(controls_.cancel, [this] { call(events_.cancelRaise); }); });
    // What had to wait for the move: a close asked for meanwhile.
    connect(hold_, &MoveHold::finished, this, [this] {
        if (std::exchange(closePending_, false))
            closeTable();
    });
}

void GameFrm::act(const QWidget* control, const std::function<void()>& run) {
    // Input made during a move waits until it is over (the hold replays it); a screen reader's
    // press or a button's own timer is not input, and is refused rather than enter the match a
    // second time.
    if (moveRunning() || !control->isVisible() || !control->isEnabled())
        return;
    const MoveHold::Scope move(*hold_);
    run();
}

bool GameFrm::setFlightTimeScale(double scale) {
    // NaN fails both comparisons.
    if (!(scale >= 0 && scale <= maxFlightTimeScale))
        return false;
    flightTimeScale_ = scale;
    return true;
}

bool GameFrm::moveRunning() const {
    return hold_->running();
}

bool GameFrm::event(QEvent* event) {
    // The window and everything on it stay until the move that uses them is over.
    if (event->type() == QEvent::DeferredDelete && moveRunning()) {
        // Deleted from the event loop once the move is over (deleteLater() only ever posts once).
        connect(
            hold_, &MoveHold::finished, this,
            [this] { QTimer::singleShot(0, this, [this] { delete this; }); },
            Qt::SingleShotConnection);
        return true;
    }
    return QMainWindow::event(event);
}

void GameFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (centred_ || !screen())
        return;
    centred_ = true;
    // On a screen smaller than the table the menu bar, and a title bar, must stay on it.
    const QRect area = screen()->availableGeometry();
    const QPoint centred = area.center() - rect().center();
    move(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
}

void GameFrm::closeEvent(QCloseEvent* event) {
    // The match's own close comes at the end of its move: the farewell follows the move.
    if (moveRunning()) {
        closePending_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

ImageView* GameFrm::cardPlace(Side side, int slot) const {
    const auto& row = side == Side::Player ? controls_.playerCards : controls_.computerCards;
    return row[static_cast<std::size_t>(std::clamp(slot, 0, 2))];
}

int GameFrm::flightDuration(const ImageView* source, const ImageView* target) const {
    int ms = timings::chipFlightMs;
    if (source == controls_.deal)
        ms = timings::cardFlightMs;
    else if (std::find(controls_.raisePile.begin(), controls_.raisePile.end(), target) !=
             controls_.raisePile.end())
        ms = timings::raiseChipFlightMs;
    return static_cast<int>(ms * flightTimeScale_);
}

bool GameFrm::imagesMove(ImageView* source, ImageView* target) {
    const Twips home = twipsOf(source);
    const FlightPath path = flightPath(home, twipsOf(target));
    QPointer<GameFrm> self(this);
    if (!fly(source, path, flightDuration(source, target)) || !self)
        return false;
    placeAt(source, home);
    return true;
}

void GameFrm::clearCard(Side side, int slot) {
    cardPlace(side, slot)->clearPicture();
}

void GameFrm::showCardFace(Side side, int slot, int imageIndex) {
    cardPlace(side, slot)->setPicture(pictures_.face(imageIndex));
}

void GameFrm::showCardBack(Side side, int slot) {
    cardPlace(side, slot)->setPicture(controls_.deal->picture());
}

void GameFrm::sendCard(const DealtFaces& faces, const std::string& soundFile) {
    QPointer<GameFrm> self(this);
    for (std::size_t i = 0; i < 3; ++i) {
        if (!imagesMove(controls_.deal, controls_.playerCards[i]))
            return;
        playSound(soundFile);
        if (!self)
            return;
        controls_.playerCards[i]->setPicture(pictures_.face(faces.player[i]));
        if (!imagesMove(controls_.deal, controls_.computerCards[i]))
            return;
        // The computer's first card lands face down; its face is never put on the table.
        controls_.computerCards[i]->setPicture(i == 0 ? controls_.deal->picture()
                                                      : pictures_.face(faces.computer[i]));
        playSound(soundFile);
        if (!self)
            return;
    }
}

void GameFrm::sendChip(int amount, Side side, int pot) {
    std::array<int, 6> counts{};
    int rest = amount;
    for (std::size_t i = std::size(chipValues); i-- > 0;) {
        counts[i] = rest / chipValues[i];
        rest -= counts[i] * chipValues[i];
    }
    const auto& row = side == Side::Computer ? controls_.computerChips : controls_.playerChips;
    for (std::size_t i = 0; i < std::size(chipValues); ++i) {
        if (counts[i] < 1)
            continue;
        row[i]->show();
        if (!imagesMove(row[i], controls_.pot[i]))
            return;
        row[i]->hide();
        controls_.pot[i]->setPicture(row[i]->picture());
        controls_.potLabel->write(qs(numberText(pot)));
    }
}

void GameFrm::chipVisible(int room) {
    for (std::size_t i = 0; i < std::size(chipValues); ++i)
        controls_.playerChips[i]->setVisible(room / chipValues[i] >= 1);
}

void GameFrm::moveChipToRaisePile(int index) {
    const auto i = static_cast<std::size_t>(std::clamp(index, 0, 5));
    if (!imagesMove(controls_.playerChips[i], controls_.raisePile[i]))
        return;
    controls_.raisePile[i]->setPicture(controls_.playerChips[i]->picture());
}

void GameFrm::clearRaisePile() {
    for (ImageView* place : controls_.raisePile)
        place->clearPicture();
}

void GameFrm::setRaiseCommandsVisible(bool visible) {
    controls_.confirm->setVisible(visible);
    controls_.cancel->setVisible(visible);
}

void GameFrm::setLabel(TableLabel label, const std::string& text) {
    TextLabel* target = nullptr;
    switch (label) {
    case TableLabel::Label1:
        target = controls_.raiseAmount;
        break;
    case TableLabel::Label4:
        target = controls_.cap;
        break;
    case TableLabel::Label5:
        target = controls_.outcome;
        break;
    case TableLabel::Label7:
        target = controls_.score;
        break;
    case TableLabel::Label10:
        target = controls_.potLabel;
        break;
    case TableLabel::Label11:
        target = controls_.action;
        break;
    case TableLabel::Label13:
        target = controls_.name;
        break;
    case TableLabel::Label16:
        target = controls_.stake;
        break;
    }
    if (target)
        target->write(qs(text));
}

void GameFrm::setButtonVisible(ActionButton button, bool visible) {
    controls_.actions[static_cast<std::size_t>(button)]->setVisible(visible);
}

void GameFrm::setButtonPressed(ActionButton button, bool pressed) {
    controls_.actions[static_cast<std::size_t>(button)]->setBorderStyle(pressed ? 1 : 0);
}

void GameFrm::setDealEnabled(bool enabled) {
    controls_.deal->setEnabled(enabled);
}

void GameFrm::GobackInit(int playerScore) {
    controls_.potLabel->write(QString());
    controls_.deal->setEnabled(true);
    controls_.stake->write(QString());
    for (ImageView* place : controls_.pot)
        place->clearPicture();
    controls_.score->write(qs(numberText(playerScore)));
    clear();
}

void GameFrm::clear() {
    for (ImageView* button : controls_.actions)
        button->hide();
}

void GameFrm::showMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    call(services_.showMessage, qs(text), qs(title), icon);
}

void GameFrm::playSound(const std::string& path) {
    call(services_.playSound, qs(path));
}

void GameFrm::beep() {
    call(services_.beep);
}

void GameFrm::closeTable() {
    const MoveHold::Own own(*hold_);
    close();
}

void GameFrm::endProgram() {
    if (services_.endProgram)
        call(services_.endProgram);
    else
        QCoreApplication::exit(0);
}

} // namespace cuiling
