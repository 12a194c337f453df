#pragma once

#include "table/flight_path.h"

class QWidget;

namespace cuiling {

// Moves a widget along a path in durationMs, one position per displayed frame: at each frame it
// stands at the step that the elapsed share of the time has reached. It blocks in a nested event
// loop that keeps painting but holds user input back until the flight is over. A duration of 0
// or less puts the widget on the last step at once. Returns false when the widget was destroyed
// during the flight.
bool fly(QWidget* widget, const FlightPath& path, int durationMs);

// Puts a widget on a twip position of its parent.
void placeAt(QWidget* widget, Twips position);

Twips twipsOf(const QWidget* widget);

} // namespace cuiling
