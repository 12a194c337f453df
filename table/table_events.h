#pragma once

#include <functional>

namespace cuiling {

// What the table's controls ask of the match. An empty function ignores the event.
struct TableEvents {
    std::function<void()> deal;            // click on Image4
    std::function<void()> open;            // mouse-down on Image7
    std::function<void()> raise;           // mouse-down on Image8
    std::function<void()> follow;          // mouse-down on Image9
    std::function<void()> giveUp;          // mouse-down on Image10
    std::function<void(int)> addRaiseChip; // click on Image5(index)
    std::function<void()> confirmRaise;    // click on Command1
    std::function<void()> cancelRaise;     // click on Command2
};

} // namespace cuiling
