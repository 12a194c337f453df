#include "table/flight.h"

#include <QWidget>

namespace cuiling {

void placeAt(QWidget* widget, Twips position) {
    widget->move(twipsToPixels(position.left), twipsToPixels(position.top));
}

Twips twipsOf(const QWidget* widget) {
    return {widget->x() * twipsPerPixel, widget->y() * twipsPerPixel};
}

Flight::Flight(QWidget* widget, const FlightPath& path, int durationMs)
    : QAbstractAnimation(widget), widget_(widget), path_(path), durationMs_(durationMs) {}

void Flight::updateCurrentTime(int currentTime) {
    const int step = currentTime >= durationMs_
                         ? path_.steps
                         : static_cast<int>(qint64(path_.steps) * currentTime / durationMs_);
    placeAt(widget_, path_.at(step));
}

} // namespace cuiling
