#include "table/flight.h"

#include "table/table_space.h"

#include <QWidget>

namespace cuiling {

Flight::Flight(QWidget* widget, TableSpace& space, const FlightPath& path, int durationMs)
    : QAbstractAnimation(widget), widget_(widget), space_(space), path_(path),
      durationMs_(durationMs) {}

void Flight::updateCurrentTime(int currentTime) {
    const int step = currentTime >= durationMs_
                         ? path_.steps
                         : static_cast<int>(qint64(path_.steps) * currentTime / durationMs_);
    space_.placeAt(widget_, path_.at(step));
}

} // namespace cuiling
