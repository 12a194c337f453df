#include "table/flight.h"

namespace cuiling {

Flight::Flight(const FlightPath& path, int durationMs, Place place, QObject* parent)
    : QAbstractAnimation(parent), path_(path), durationMs_(durationMs), place_(std::move(place)) {}

void Flight::updateCurrentTime(int currentTime) {
    const int step = currentTime >= durationMs_
                         ? path_.steps
                         : static_cast<int>(qint64(path_.steps) * currentTime / durationMs_);
    place_(path_.at(step));
}

} // namespace cuiling
