#pragma once

#include "table/flight_path.h"

#include <QAbstractAnimation>

class QWidget;

namespace cuiling {

// A widget moving along a path in a given time: at each displayed frame it stands at the step
// that the elapsed share of the time has reached, and at the end on the path's last step.
class Flight : public QAbstractAnimation {
    Q_OBJECT
public:
    // Made as a child of the widget, so the flight goes with it.
    Flight(QWidget* widget, const FlightPath& path, int durationMs);

    int duration() const override { return durationMs_; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    QWidget* widget_;
    FlightPath path_;
    int durationMs_;
};

// Puts a widget on a twip position of its parent.
void placeAt(QWidget* widget, Twips position);

Twips twipsOf(const QWidget* widget);

} // namespace cuiling
