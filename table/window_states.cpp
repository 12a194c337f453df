#include "table/window_states.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace cuiling {

namespace {

// The one state of the three that counts: full screen over maximised over normal. A window
// manager may leave the maximised flags on under full screen, or report a state it passes
// through on its way (it changes one property at a time).
Qt::WindowStates effective(Qt::WindowStates states) {
    if (states & Qt::WindowFullScreen)
        return Qt::WindowFullScreen;
    if (states & Qt::WindowMaximized)
        return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

} // namespace

WindowStates::WindowStates(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

void WindowStates::toggleFullScreen() {
    setWanted(!wantFullScreen_);
    advance();
}

void WindowStates::setWanted(bool fullScreen) {
    if (wantFullScreen_ == fullScreen)
        return;
    wantFullScreen_ = fullScreen;
    emit fullScreenWantedChanged(fullScreen);
}

bool WindowStates::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        if (event->type() == QEvent::Show)
            shown();
        else if (event->type() == QEvent::Hide)
            asked_.reset(); // a hidden window's answers are nobody's business
    } else if (watched == handle_ && event->type() == QEvent::WindowStateChange) {
        // Only the window system's reports arrive here: a state asked through the widget
        // changes its window without an event.
        reported(handle_->windowStates());
    }
    return QObject::eventFilter(watched, event);
}

void WindowStates::shown() {
    if (QWindow* handle = window_->windowHandle(); handle != handle_) {
        if (handle_)
            handle_->removeEventFilter(this);
        handle_ = handle;
        handle_->installEventFilter(this);
    }
    // The window is mapped with the state it was last given; the window system answers that.
    reported_ = effective(window_->windowState());
    advance();
}

void WindowStates::reported(Qt::WindowStates states) {
    const Qt::WindowStates before = std::exchange(reported_, effective(states));
    if (asked_) {
        // A state on the way, or the answer to an older change: the window is still moving.
        if (*asked_ != reported_)
            return;
        asked_.reset();
    } else if (reported_ != before) {
        // Not asked by the game: the player used the window manager (its title bar, a key of
        // its own). That is the new goal. The same state told again changes nothing.
        if (wantFullScreen_ != bool(reported_ & Qt::WindowFullScreen)) {
            returning_ = false;
            setWanted(reported_ & Qt::WindowFullScreen);
        }
    }
    // After the window system's events of the same answer (a compositor reports the state
    // before the size that comes with it), so the next change finds the window settled.
    QMetaObject::invokeMethod(this, &WindowStates::advance, Qt::QueuedConnection);
}

void WindowStates::advance() {
    if (!window_->isVisible() || asked_)
        return;
    const bool fullScreen = reported_ & Qt::WindowFullScreen;
    if (wantFullScreen_) {
        if (fullScreen)
            return;
        if (!returning_)
            maximisedUnder_ = reported_ & Qt::WindowMaximized;
        returning_ = false;
        ask(Qt::WindowFullScreen);
    } else if (fullScreen) {
        // Back to normal first, maximised once the window system has shown the normal state: a
        // compositor refuses a maximised window whose size still comes from the full screen.
        returning_ = maximisedUnder_;
        ask(Qt::WindowNoState);
    } else if (returning_) {
        returning_ = false;
        ask(Qt::WindowMaximized);
    }
}

void WindowStates::ask(Qt::WindowStates states) {
    asked_ = states;
    // setWindowState, not show…(): it never shows a window the game has hidden.
    window_->setWindowState((window_->windowState() & Qt::WindowActive) | states);
}

} // namespace cuiling
