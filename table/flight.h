#pragma once

#include "table/flight_path.h"

#include <QAbstractAnimation>

class QWidget;

namespace cuiling {

class TableSpace;

// A widget moving along a path in a given time: at each displayed frame it stands at the step
// that the elapsed share of the time has reached, and at the end on the path's last step.
class Flight : public QAbstractAnimation {
    Q_OBJECT
public:
    // Made as a child of the widget, so the flight goes with it. The path is in the table's
    // design space, which puts each step where the window's size puts it.
    Flight(QWidget* widget, TableSpace& space, const FlightPath& path, int durationMs);

    int duration() const override { return durationMs_; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    QWidget* widget_;
    TableSpace& space_;
    FlightPath path_;
    int durationMs_;
};

} // namespace cuiling
