#include "table/move_hold.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace cuiling {

MoveHold::MoveHold(QObject* parent) : QObject(parent) {
    // Application-wide: a shortcut goes to its action, a close to the window, a key to whichever
    // window has the focus, and the About window takes double-clicks.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

MoveHold::~MoveHold() = default;

MoveHold::Scope::Scope(MoveHold& hold) : hold_(&hold) {
    hold.begin();
}

MoveHold::Scope::~Scope() {
    if (hold_)
        hold_->end();
}

void MoveHold::begin() {
    ++depth_;
}

void MoveHold::end() {
    if (--depth_ > 0)
        return;
    emit finished();
    scheduleReplay();
}

void MoveHold::scheduleReplay() {
    if (replayScheduled_ || held_.empty())
        return;
    replayScheduled_ = true;
    // From the event loop, not from inside the handler whose move just ended.
    QMetaObject::invokeMethod(this, &MoveHold::replayNext, Qt::QueuedConnection);
}

void MoveHold::replayNext() {
    replayScheduled_ = false;
    while (!running() && !held_.empty()) {
        auto [receiver, event] = std::move(held_.front());
        held_.erase(held_.begin());
        if (!receiver)
            continue;
        // One event at a time: when it starts a move, whatever comes during that move queues
        // behind the events still waiting here.
        replaying_ = event.get();
        QCoreApplication::sendEvent(receiver, event.get());
        replaying_ = nullptr;
    }
}

bool MoveHold::isHeldKind(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return event->spontaneous();
    case QEvent::Close:
        // The window manager's close. (A top-level window's own close() comes this way too;
        // the program marks those as its own.)
        return event->spontaneous();
    case QEvent::Shortcut:
        // Key shortcuts and menu mnemonics reach their action this way, never spontaneously.
        return true;
    default:
        return false;
    }
}

bool MoveHold::belongsToActiveModal(const QObject* receiver) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (const QObject* o = receiver; o; o = o->parent()) {
        if (o->isWidgetType())
            return static_cast<const QWidget*>(o)->window() == modal;
        if (o->isWindowType())
            return o == modal->windowHandle();
    }
    return false;
}

bool MoveHold::eventFilter(QObject* receiver, QEvent* event) {
    if ((!running() && held_.empty()) || ownDepth_ > 0 || event == replaying_ || !isHeldKind(event))
        return false;
    // A message box that the move opened answers its own keys and clicks.
    if (belongsToActiveModal(receiver))
        return false;
    held_.emplace_back(receiver, event->clone());
    if (!running())
        scheduleReplay(); // input that came after the move but before what it held
    return true;
}

} // namespace cuiling
