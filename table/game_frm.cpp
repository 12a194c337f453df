#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/pictures/picture_store.h"
#include "table/table_layout.h"
#include "table/table_services.h"

#include "basics/timings.h"
#include "table/input_rule.h"
#include "table/picture_button.h"
#include "table/port_player.h"
#include "table/script.h"
#include "table/table_access.h"
#include "table/table_keys.h"
#include "table/table_motion.h"
#include "table/table_view.h"
#include "table/window_states.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace cuiling {

namespace {

// An event the table has not been given a handler for does nothing.
template <typename Handler, typename... Args> void call(const Handler& handler, Args&&... args) {
    if (handler)
        handler(std::forward<Args>(args)...);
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
    view_ = new TableView(this);
    setWindowIcon(view_->pictures().windowIcon());
    setCentralWidget(view_);
    motion_ = new TableMotion(*view_, *script_, this);
    port_ = new PortPlayer(*view_, *motion_, *script_, this);
    connect(port_, &PortPlayer::closing, this, &GameFrm::shut);
    connect(view_, &TableView::picturesRefined, this, &GameFrm::picturesRefined);
    windowStates_ = new WindowStates(this);
    buildMenus();
    // At first the client area has the table's design size, under the menu bar.
    resize(tableClientSize.width(), tableClientSize.height() + menuBar()->sizeHint().height());
    connectEvents();
    installTableKeys(this, view_->controls());
    makeTableAccessible(view_->controls(), view_->pictures());
}

GameFrm::~GameFrm() = default;

TablePort& GameFrm::port() {
    return *port_;
}

void GameFrm::setServices(TableServices services) {
    port_->setServices(std::move(services));
}

bool GameFrm::setFlightTimeScale(double scale) {
    return motion_->setFlightTimeScale(scale);
}

double GameFrm::flightTimeScale() const {
    return motion_->flightTimeScale();
}

PictureStore& GameFrm::pictures() {
    return view_->pictures();
}

const TableControls& GameFrm::controls() const {
    return view_->controls();
}

void GameFrm::imagesMove(ImageView* source, ImageView* target) {
    motion_->imagesMove(source, target);
}

void GameFrm::buildMenus() {
    const auto item = [](QMenu* menu, const char* name, const QString& caption,
                         const QKeySequence& shortcut) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        // A key held down asks once: F11 held toggles full screen once, F1 opens one guide.
        action->setAutoRepeat(false);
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
    connect(windowStates_, &WindowStates::fullScreenWantedChanged, menu_.fullScreen,
            &QAction::setChecked);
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
    const TableControls& c = view_->controls();
    // Clicks count with the primary button; the picture buttons act on any button's press.
    connect(c.dealPile, &PictureButton::clicked, this,
            [this, pile = c.dealPile](Qt::MouseButton b) {
                if (b == Qt::LeftButton)
                    act(pile, [this] { call(events_.deal); });
            });
    const auto onPress = [this, &c](ActionButton button, std::function<void()> TableEvents::* run) {
        PictureButton* view = c.actionButton(button);
        connect(view, &PictureButton::pressed, this,
                [this, view, run] { act(view, [this, run] { call(events_.*run); }); });
    };
    onPress(ActionButton::Open, &TableEvents::open);
    // The raise panel takes the keyboard focus to its chips when it opens, and gives it back to
    // the player's next action when it closes, each once its move is over.
    connect(c.actionButton(ActionButton::Raise), &PictureButton::pressed, this,
            [this, view = c.actionButton(ActionButton::Raise)] {
                act(view, [this] {
                    call(events_.raise);
                    afterMove(focusRaisePanel);
                });
            });
    onPress(ActionButton::Follow, &TableEvents::follow);
    onPress(ActionButton::GiveUp, &TableEvents::giveUp);
    // Releasing Open, Follow or Give up takes the pressed look away; Raise has no pressed look.
    // A release waits like any input, so it never comes before the press it ends.
    for (ActionButton button : {ActionButton::Open, ActionButton::Follow, ActionButton::GiveUp}) {
        PictureButton* view = c.actionButton(button);
        connect(view, &PictureButton::released, this,
                [this, view] { input_->whenIdle({}, [view] { view->setBorderStyle(0); }); });
    }
    for (std::size_t i = 0; i < c.playerChips.size(); ++i) {
        PictureButton* chip = c.playerChips[i];
        connect(chip, &PictureButton::clicked, this, [this, chip, i](Qt::MouseButton b) {
            if (b == Qt::LeftButton)
                act(chip, [this, i] {
                    call(events_.addRaiseChip, int(i));
                    afterMove(keepFocusInRaisePanel);
                });
        });
    }
    connect(c.confirm, &QPushButton::clicked, this, [this, b = c.confirm] {
        act(b, [this] {
            call(events_.confirmRaise);
            afterMove(focusAfterRaisePanel);
        });
    });
    connect(c.cancel, &QPushButton::clicked, this, [this, b = c.cancel] {
        act(b, [this] {
            call(events_.cancelRaise);
            afterMove(focusAfterRaisePanel);
        });
    });
    connect(script_, &Script::finished, this, &GameFrm::scriptFinished);
}

void GameFrm::act(const QWidget* control, std::function<void()> run) {
    input_->whenIdle([control] { return control->isVisible() && control->isEnabled(); },
                     std::move(run));
}

void GameFrm::afterMove(void (*focus)(const TableControls&)) {
    script_->thenRun([this, focus] { focus(view_->controls()); });
}

bool GameFrm::busy() const {
    return input_->busy();
}

void GameFrm::whenIdle(std::function<void()> action) {
    // Meant for the window as it was: once hidden (the settings took its place, or it closed)
    // it takes nothing. A minimised window is still there.
    input_->whenIdle([this] { return isVisible(); }, std::move(action));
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

void GameFrm::fitInto(const QSize& room) {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const int menu = menuBar()->sizeHint().height();
    if (width() <= room.width() && height() <= room.height())
        return;
    const double factor = std::min(double(room.width()) / tableClientSize.width(),
                                   double(room.height() - menu) / tableClientSize.height());
    if (factor <= 0)
        return;
    resize(int(tableClientSize.width() * factor), int(tableClientSize.height() * factor) + menu);
}

void GameFrm::toggleFullScreen() {
    windowStates_->toggleFullScreen();
}

} // namespace cuiling
