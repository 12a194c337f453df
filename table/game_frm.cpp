#include "table/game_frm.h"

#include "match/match_state.h"
#include "table/flight.h"
#include "table/image_view.h"
#include "table/input_rule.h"
#include "table/script.h"
#include "table/table_access.h"
#include "table/table_keys.h"
#include "table/text_label.h"
#include "table/timings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

GameFrm::GameFrm(QWidget* parent)
    : QMainWindow(parent), script_(new Script(this)), input_(new InputRule(*script_, this)) {
    installTableAccessibility();
    setObjectName(QStringLiteral("GameFrm"));
    setWindowTitle(QStringLiteral("翠岭对局"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowIcon(pictures_.windowIcon());

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    // The table can be made smaller down to what a 640 × 480 screen holds with its menu bar
    // and a title bar, and as large as the screen.
    clientArea_->setMinimumSize(QSizeF(QSizeF(tableClientSize) * minimumFactor).toSize());
    setCentralWidget(clientArea_);
    controls_ = buildTable(clientArea_, pictures_, space_);
    paintCloth();
    clientArea_->installEventFilter(this);
    refineTimer_.setSingleShot(true);
    refineTimer_.setInterval(timings::refineAfterResizeMs);
    connect(&refineTimer_, &QTimer::timeout, this, &GameFrm::refinePictures);
    // Presses and hides are looked at where they arrive, on whichever control of the table.
    qApp->installEventFilter(this);
    buildMenus();
    // At first the client area has the table's design size, under the menu bar.
    clientArea_->resize(tableClientSize);
    space_.fit(controls_.surface, tableClientSize);
    resize(tableClientSize.width(), tableClientSize.height() + menuBar()->sizeHint().height());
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
    menu_.startMatch =
        item(game, "Mud_GStart", QStringLiteral(" 开始游戏"), QKeySequence(Qt::CTRL | Qt::Key_N));
    menu_.fullScreen = item(game, "Mud_GFull", QStringLiteral(" 全屏"), QKeySequence(Qt::Key_F11));
    // The desktop's own full-screen key too, where it has another.
    if (const QKeySequence desktop(QKeySequence::FullScreen);
        !desktop.isEmpty() && desktop != QKeySequence(Qt::Key_F11))
        menu_.fullScreen->setShortcuts({QKeySequence(Qt::Key_F11), desktop});
    menu_.fullScreen->setCheckable(true);
    // The window's size changes at once, even in the middle of a move: nothing of the game
    // waits on it, and a flight lands where the new size puts it.
    connect(menu_.fullScreen, &QAction::triggered, this, &GameFrm::toggleFullScreen);
    game->addSeparator()->setObjectName(QStringLiteral("bln"));
    menu_.quit =
        item(game, "Mud_GEnd", QStringLiteral(" 退出"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("Mud_help"));
    menu_.help = item(help, "Mud_Chelp", QStringLiteral(" 帮助"), QKeySequence(Qt::Key_F1));
    help->addSeparator()->setObjectName(QStringLiteral("bln1"));
    menu_.about = item(help, "Mud_about", QStringLiteral(" 关于作者"), QKeySequence());
}

void GameFrm::connectEvents() {
    const TableControls& c = controls_;
    // Clicks count with the primary button; the picture buttons act on any button's press.
    connect(c.dealPile, &ImageView::clicked, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            act(controls_.dealPile, [this] { call(events_.deal); });
    });
    const auto onPress = [this](ActionButton button, void (*run)(const TableEvents&)) {
        ImageView* view = controls_.actionButton(button);
        connect(view, &ImageView::pressed, this,
                [this, view, run] { act(view, [this, run] { run(events_); }); });
    };
    onPress(ActionButton::Open, [](const TableEvents& e) { call(e.open); });
    onPress(ActionButton::Raise, [](const TableEvents& e) { call(e.raise); });
    onPress(ActionButton::Follow, [](const TableEvents& e) { call(e.follow); });
    onPress(ActionButton::GiveUp, [](const TableEvents& e) { call(e.giveUp); });
    // Releasing Open, Follow or Give up takes the pressed look away; Raise has no pressed look.
    // A release waits like any input, so it never comes before the press it ends.
    for (ActionButton button : {ActionButton::Open, ActionButton::Follow, ActionButton::GiveUp}) {
        ImageView* view = controls_.actionButton(button);
        connect(view, &ImageView::released, this,
                [this, view] { input_->whenIdle({}, [view] { view->setBorderStyle(0); }); });
    }
    for (std::size_t i = 0; i < 6; ++i)
        connect(c.playerChips[i], &ImageView::clicked, this, [this, i](Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                act(controls_.playerChips[i], [this, i] { call(events_.addRaiseChip, int(i)); });
        });
    connect(c.confirm, &QPushButton::clicked, this,
            [this] { act(controls_.confirm, [this] { call(events_.confirmRaise); }); });
    connect(c.cancel, &QPushButton::clicked, this,
            [this] { act(controls_.cancel, [this] { call(events_.cancelRaise); }); });
    connect(script_, &Script::finished, this, &GameFrm::scriptFinished);
}

void GameFrm::act(const QWidget* control, std::function<void()> run) {
    input_->whenIdle([control] { return control->isVisible() && control->isEnabled(); },
                     std::move(run));
}

bool GameFrm::busy() const {
    return input_->busy();
}

void GameFrm::whenIdle(std::function<void()> action) {
    // Meant for the window as it was: once hidden (the settings took its place, or it closed)
    // it takes nothing. A minimised window is still there.
    input_->whenIdle([this] { return isVisible(); }, std::move(action));
}

bool GameFrm::setFlightTimeScale(double scale) {
    // NaN fails both comparisons.
    if (!(scale >= 0 && scale <= maxFlightTimeScale))
        return false;
    flightTimeScale_ = scale;
    return true;
}

bool GameFrm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == clientArea_ && type == QEvent::Resize) {
        relayout();
        if (remaximise_ && !isFullScreen()) {
            remaximise_ = false;
            QMetaObject::invokeMethod(this, &QWidget::showMaximized, Qt::QueuedConnection);
        }
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::Hide)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* surface = controls_.surface;
    if (!widget || forwarding_ || (widget != surface && !surface->isAncestorOf(widget)))
        return false;
    if (type == QEvent::Hide) {
        // A control that goes takes the keyboard focus with it. Handed on by Qt, the focus
        // would land on whatever comes next in the chain, 取消 among them, and Enter would
        // press that instead of 确定: only the player moves the focus between controls.
        if (widget->hasFocus())
            widget->clearFocus();
        return false;
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const QPoint onSurface = widget->mapTo(surface, mouse->position().toPoint());
    if (type != QEvent::MouseButtonRelease && flier_ &&
        space_.toWindow(flierHome_).contains(onSurface)) {
        pressedFlier_ = flier_;
        pressedHome_ = flierHome_;
    }
    // The release goes where its press went, the flight over or not.
    ImageView* target =
        type == QEvent::MouseButtonRelease ? std::exchange(pressedFlier_, nullptr) : pressedFlier_;
    if (!target)
        return false;
    QMouseEvent atHome(type, QPointF(onSurface - space_.toWindow(pressedHome_).topLeft()),
                       mouse->globalPosition(), mouse->button(), mouse->buttons(),
                       mouse->modifiers());
    forwarding_ = true;
    QCoreApplication::sendEvent(target, &atHome);
    forwarding_ = false;
    return true;
}

void GameFrm::closeEvent(QCloseEvent* event) {
    // The window manager's close and Quit wait like any input: a deal is seen and heard whole
    // before the farewell.
    event->ignore();
    whenIdle([this] { shut(); });
}

void GameFrm::shut() {
    input_->dropWaiting();
    hide();
    emit closed();
}

void GameFrm::relayout() {
    space_.fit(controls_.surface, clientArea_->size());
    // Quick stand-ins show at once; the fine pictures follow once the size has settled.
    refineTimer_.start();
}

void GameFrm::refinePictures() {
    bool madeAnew = controls_.surface->refine();
    for (auto* view : controls_.surface->findChildren<ImageView*>(Qt::FindDirectChildrenOnly))
        madeAnew = view->refine() || madeAnew;
#ifdef __GLIBC__
    // The pictures of the last size were large and are gone: the memory goes back to the
    // system rather than staying with the allocator for the next size.
    if (madeAnew)
        malloc_trim(0);
#endif
    emit picturesRefined();
}

void GameFrm::paintCloth() {
    // The dark cloth around the round table, to the window's edges.
    QPalette palette = clientArea_->palette();
    palette.setColor(QPalette::Window, pictures_.clothColour());
    clientArea_->setPalette(palette);
    clientArea_->setAutoFillBackground(true);
}

void GameFrm::toggleFullScreen() {
    if (isFullScreen()) {
        // Back to the normal size first, and maximised once the window has that size: a
        // Wayland compositor refuses a maximised window whose size still comes from the full
        // screen, and ends the connection.
        remaximise_ = maximisedBeforeFullScreen_;
        showNormal();
    } else {
        maximisedBeforeFullScreen_ = isMaximized();
        showFullScreen();
    }
}

void GameFrm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && menu_.fullScreen)
        menu_.fullScreen->setChecked(isFullScreen());
}

ImageView* GameFrm::cardPlace(Side side, int slot) const {
    const auto& row = side == Side::Player ? controls_.playerCards : controls_.computerCards;
    return row[static_cast<std::size_t>(std::clamp(slot, 0, 2))];
}

int GameFrm::flightDuration(const ImageView* source, const ImageView* target) const {
    int ms = timings::chipFlightMs;
    if (source == controls_.dealPile)
        ms = timings::cardFlightMs;
    else if (std::find(controls_.raisePile.begin(), controls_.raisePile.end(), target) !=
             controls_.raisePile.end())
        ms = timings::raiseChipFlightMs;
    return static_cast<int>(ms * flightTimeScale_);
}

void GameFrm::imagesMove(ImageView* source, ImageView* target) {
    script_->then([this, source, target](const Script::Done& done) {
        const Twips home = space_.twipsOf(source);
        const FlightPath path = flightPath(home, space_.twipsOf(target));
        const int ms = flightDuration(source, target);
        if (path.steps == 0 || ms <= 0) {
            space_.placeAt(source, path.at(path.steps));
            space_.placeAt(source, home);
            return done();
        }
        // In the air, the control lets clicks through to what lies beneath it.
        flier_ = source;
        flierHome_ = space_.designRect(source);
        source->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* flight = new Flight(source, space_, path, ms);
        connect(flight, &QAbstractAnimation::finished, script_, [this, source, home, done] {
            space_.placeAt(source, home);
            source->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            flier_ = nullptr;
            done();
        });
        flight->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void GameFrm::clearCard(Side side, int slot) {
    ImageView* place = cardPlace(side, slot);
    script_->thenRun([place] { place->clearPicture(); });
}

void GameFrm::showCardFace(Side side, int slot, int imageIndex) {
    ImageView* place = cardPlace(side, slot);
    script_->thenRun([this, place, imageIndex] { place->setPicture(pictures_.face(imageIndex)); });
}

void GameFrm::showCardBack(Side side, int slot) {
    ImageView* place = cardPlace(side, slot);
    script_->thenRun([this, place] { place->setPicture(controls_.dealPile->picture()); });
}

void GameFrm::sendCard(const DealtFaces& faces, const std::string& soundFile) {
    for (std::size_t i = 0; i < 3; ++i) {
        ImageView* player = controls_.playerCards[i];
        ImageView* computer = controls_.computerCards[i];
        imagesMove(controls_.dealPile, player);
        playSound(soundFile);
        script_->thenRun(
            [this, player, face = faces.player[i]] { player->setPicture(pictures_.face(face)); });
        imagesMove(controls_.dealPile, computer);
        // The computer's first card lands face down; its face is never put on the table.
        script_->thenRun([this, computer, faceDown = i == 0, face = faces.computer[i]] {
            computer->setPicture(faceDown ? controls_.dealPile->picture() : pictures_.face(face));
        });
        playSound(soundFile);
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
        ImageView* chip = row[i];
        ImageView* place = controls_.pot[i];
        script_->thenRun([chip] { chip->show(); });
        imagesMove(chip, place);
        script_->thenRun([this, chip, place, pot] {
            chip->hide();
            place->setPicture(chip->picture());
            controls_.potLabel->write(qs(numberText(pot)));
        });
    }
}

void GameFrm::chipVisible(int room) {
    script_->thenRun([this, room] {
        for (std::size_t i = 0; i < std::size(chipValues); ++i)
            controls_.playerChips[i]->setVisible(room / chipValues[i] >= 1);
    });
}

void GameFrm::moveChipToRaisePile(int index) {
    const auto i = static_cast<std::size_t>(std::clamp(index, 0, 5));
    ImageView* chip = controls_.playerChips[i];
    ImageView* place = controls_.raisePile[i];
    imagesMove(chip, place);
    script_->thenRun([chip, place] { place->setPicture(chip->picture()); });
}

void GameFrm::clearRaisePile() {
    script_->thenRun([this] {
        for (ImageView* place : controls_.raisePile)
            place->clearPicture();
    });
}

void GameFrm::setRaiseCommandsVisible(bool visible) {
    script_->thenRun([this, visible] {
        controls_.confirm->setVisible(visible);
        controls_.cancel->setVisible(visible);
    });
}

void GameFrm::setLabel(TableLabel label, const std::string& text) {
    TextLabel* target = nullptr;
    switch (label) {
    case TableLabel::RaiseAmount:
        target = controls_.raiseAmount;
        break;
    case TableLabel::Cap:
        target = controls_.cap;
        break;
    case TableLabel::Outcome:
        target = controls_.outcome;
        break;
    case TableLabel::Score:
        target = controls_.score;
        break;
    case TableLabel::Pot:
        target = controls_.potLabel;
        break;
    case TableLabel::ComputerAction:
        target = controls_.computerAction;
        break;
    case TableLabel::PlayerName:
        target = controls_.playerName;
        break;
    case TableLabel::Stake:
        target = controls_.stake;
        break;
    }
    if (target)
        script_->thenRun([target, text = qs(text)] { target->write(text); });
}

void GameFrm::setButtonVisible(ActionButton button, bool visible) {
    ImageView* view = controls_.actionButton(button);
    script_->thenRun([view, visible] { view->setVisible(visible); });
}

void GameFrm::setButtonPressed(ActionButton button, bool pressed) {
    ImageView* view = controls_.actionButton(button);
    script_->thenRun([view, pressed] { view->setBorderStyle(pressed ? 1 : 0); });
}

void GameFrm::setDealEnabled(bool enabled) {
    script_->thenRun([this, enabled] { controls_.dealPile->setEnabled(enabled); });
}

void GameFrm::backToBetweenDeals(int playerScore) {
    script_->thenRun([this, playerScore] {
        controls_.potLabel->write(QString());
        controls_.dealPile->setEnabled(true);
        controls_.stake->write(QString());
        for (ImageView* place : controls_.pot)
            place->clearPicture();
        controls_.score->write(qs(numberText(playerScore)));
        hideActions();
    });
}

void GameFrm::clear() {
    script_->thenRun([this] { hideActions(); });
}

void GameFrm::hideActions() {
    for (ImageView* button : controls_.actionButtons)
        button->hide();
}

void GameFrm::showMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    script_->then([this, text = qs(text), title = qs(title), icon](const Script::Done& done) {
        callThen(services_.showMessage, done, text, title, icon);
    });
}

void GameFrm::playSound(const std::string& path) {
    script_->then([this, path = qs(path)](const Script::Done& done) {
        callThen(services_.playSound, done, path);
    });
}

void GameFrm::beep() {
    script_->then([this](const Script::Done& done) { callThen(services_.beep, done); });
}

void GameFrm::closeTable() {
    script_->thenRun([this] { shut(); });
}

void GameFrm::endProgram() {
    script_->thenRun([this] {
        if (services_.endProgram)
            call(services_.endProgram);
        else
            QCoreApplication::exit(0);
    });
}

} // namespace cuiling
