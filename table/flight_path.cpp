#include "table/flight_path.h"

#include <algorithm>
#include <cstdlib>

namespace cuiling {

FlightPath flightPath(Twips from, Twips to) {
    FlightPath path;
    path.from = from;
    path.end = from;
    if (from.top == to.top || from.left == to.left)
        return path;

    path.steps = std::abs(to.top - from.top);
    path.stepUp = to.top > from.top ? 1 : -1;
    path.stepSide = to.left > from.left ? 2 : -2;
    // The left keeps moving in the direction of the start until it meets the target's left; it
    // can only meet it on an even distance reached before the tops agree.
    const int sideways = std::abs(to.left - from.left);
    path.sidewaysSteps =
        sideways % 2 == 0 && sideways / 2 <= path.steps ? sideways / 2 : path.steps;
    path.end = path.at(path.steps);
    return path;
}

Twips FlightPath::at(int step) const {
    step = std::clamp(step, 0, steps);
    return {from.left + stepSide * std::min(step, sidewaysSteps), from.top + stepUp * step};
}

} // namespace cuiling
