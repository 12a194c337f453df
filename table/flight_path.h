#pragma once

#include "basics/design_units.h"

namespace cuiling {

// The path a picture takes from its place to another: one twip up or down per step, and two
// sideways while the lefts still differ, until the tops agree. The direction is chosen once, at
// the start; a path whose tops or lefts are equal at the start does not move at all.
struct FlightPath {
    Twips from;
    Twips end;             // where the last step lands
    int steps = 0;         // one per twip of vertical distance
    int sidewaysSteps = 0; // the first steps, which also move two twips sideways
    int stepUp = 0;        // -1 up, +1 down
    int stepSide = 0;      // -2 left, +2 right

    Twips at(int step) const;
};

FlightPath flightPath(Twips from, Twips to);

} // namespace cuiling
