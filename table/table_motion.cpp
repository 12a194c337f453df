#include "table/table_motion.h"

#include "basics/timings.h"
#include "table/flight.h"
#include "table/image_view.h"
#include "table/picture_button.h"
#include "table/script.h"
#include "table/table_view.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace cuiling {

TableMotion::TableMotion(TableView& view, Script& script, QObject* parent)
    : QObject(parent), view_(view), script_(script) {
    // A new size puts every control in its own place; the one in the air goes back to where
    // its flight has got to.
    connect(&view_, &TableView::relaidOut, this, [this] {
        if (flier_)
            place(flierAt_);
    });
    // Presses are looked at where they arrive, on whichever control of the table.
    qApp->installEventFilter(this);
}

bool TableMotion::setFlightTimeScale(double scale) {
    // NaN fails both comparisons.
    if (!(scale >= 0 && scale <= maxFlightTimeScale))
        return false;
    flightTimeScale_ = scale;
    return true;
}

int TableMotion::flightDuration(const ImageView* source, const ImageView* target) const {
    const TableControls& c = view_.controls();
    int ms = timings::chipFlightMs;
    if (source == static_cast<const ImageView*>(c.dealPile))
        ms = timings::cardFlightMs;
    else if (std::find(c.raisePile.begin(), c.raisePile.end(), target) != c.raisePile.end())
        ms = timings::raiseChipFlightMs;
    return static_cast<int>(ms * flightTimeScale_);
}

void TableMotion::place(Twips at) {
    flierAt_ = at;
    view_.space().showAt(flier_, at);
}

void TableMotion::imagesMove(ImageView* source, ImageView* target) {
    script_.then([this, source, target](const Script::Done& done) {
        const TableSpace& space = view_.space();
        const FlightPath path = flightPath(space.twipsOf(source), space.twipsOf(target));
        const int ms = flightDuration(source, target);
        const auto land = [this, source, done] {
            flier_ = nullptr;
            source->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            source->move(view_.space().toWindow(view_.space().designRect(source)).topLeft());
            // Home, it shows the picture made for its size (asked for anew if a resize in
            // mid-air left it with a stand-in).
            source->refine();
            done();
        };
        flier_ = source;
        // A chip lands as itself on the pot or the raise pile: its picture is made for the
        // target's size while it is in the air, so that it shows finely as it lands, as a dealt
        // card's face is (the cards from the deal pile land as faces made ahead for them).
        if (source != static_cast<const ImageView*>(view_.controls().dealPile))
            view_.prepare(target, source->picture());
        if (path.steps == 0 || ms <= 0) {
            place(path.at(path.steps));
            return land();
        }
        // In the air, the control lets clicks through to what lies beneath it.
        source->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* flight = new Flight(path, ms, [this](Twips at) { place(at); }, source);
        connect(flight, &QAbstractAnimation::finished, &script_, land);
        flight->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

bool TableMotion::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && !forwarding_)
            return handOverPress(widget, event);
        return false;
    case QEvent::WindowBlocked:
        // A modal window took the mouse: the press held on a flier's home is never released
        // there, and the next press starts afresh.
        if (watched == view_.window())
            pressedFlier_ = nullptr;
        return false;
    default:
        return false;
    }
}

bool TableMotion::handOverPress(QWidget* widget, QEvent* event) {
    QWidget* surface = view_.controls().surface;
    if (widget != surface && !surface->isAncestorOf(widget))
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const QPoint onSurface = widget->mapTo(surface, mouse->position().toPoint());
    const TableSpace& space = view_.space();
    if (event->type() != QEvent::MouseButtonRelease) {
        // A press goes to the control in the air only when it lands on that control's home.
        const bool onHome = flier_ && space.toWindow(space.designRect(flier_)).contains(onSurface);
        pressedFlier_ = onHome ? flier_ : nullptr;
        if (onHome)
            pressedHome_ = space.designRect(flier_);
    }
    // The release goes where its press went, the flight over or not.
    ImageView* target = event->type() == QEvent::MouseButtonRelease
                            ? std::exchange(pressedFlier_, nullptr)
                            : pressedFlier_;
    if (!target)
        return false;
    QMouseEvent atHome(event->type(), QPointF(onSurface - space.toWindow(pressedHome_).topLeft()),
                       mouse->globalPosition(), mouse->button(), mouse->buttons(),
                       mouse->modifiers());
    forwarding_ = true;
    QCoreApplication::sendEvent(target, &atHome);
    forwarding_ = false;
    return true;
}

} // namespace cuiling
