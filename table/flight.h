#pragma once

#include "table/flight_path.h"

#include <QAbstractAnimation>

#include <functional>

namespace cuiling {

// A step along a path in a given time: at each displayed frame it is at the step that the
// elapsed share of the time has reached, and at the end on the path's last step.
class Flight : public QAbstractAnimation {
    Q_OBJECT
public:
    using Place = std::function<void(Twips)>;
    // place puts the flying control at a place of the table's design space.
    Flight(const FlightPath& path, int durationMs, Place place, QObject* parent = nullptr);

    int duration() const override { return durationMs_; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    FlightPath path_;
    int durationMs_;
    Place place_;
};

} // namespace cuiling
