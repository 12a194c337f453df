#pragma once

#include "match/table_port.h"

#include <QSize>

#include <array>
#include <cstddef>

class QPushButton;
class QWidget;

namespace cuiling {

class ImageView;
class PictureStore;
class TableSpace;
class TextLabel;

// The table's design space: its client area under the menu bar, in pixels. The layout, the
// flights and every position on the table are given in it.
inline constexpr QSize tableClientSize{511, 514};
// The surface picture Picture1 reaches a little past the client area, to the right and below.
inline constexpr QSize tableSurfaceSize{513, 521};
// The felt drawn when the table's picture cannot be read.
inline constexpr QSize drawnTableSize{512, 516};

// The controls on the table surface Picture1, by their names in the layout.
struct TableControls {
    ImageView* surface = nullptr;              // Picture1
    std::array<ImageView*, 2> pileBacks{};     // Image1
    std::array<ImageView*, 3> playerCards{};   // Image2
    std::array<ImageView*, 3> computerCards{}; // Image3
    ImageView* dealPile = nullptr;             // Image4
    std::array<ImageView*, 6> playerChips{};   // Image5
    std::array<ImageView*, 6> pot{};           // Image6
    std::array<ImageView*, 4> actionButtons{}; // by ActionButton: Image7 to Image10
    std::array<ImageView*, 6> computerChips{}; // Image11
    std::array<ImageView*, 6> raisePile{};     // Image12
    TextLabel* raiseAmount = nullptr;          // Label1
    TextLabel* cap = nullptr;                  // Label4
    TextLabel* outcome = nullptr;              // Label5
    TextLabel* score = nullptr;                // Label7
    TextLabel* potLabel = nullptr;             // Label10
    TextLabel* computerAction = nullptr;       // Label11
    TextLabel* playerName = nullptr;           // Label13
    TextLabel* stake = nullptr;                // Label16
    // The headings printed beside the cap, the score, the stake and the name.
    TextLabel* capHeading = nullptr;   // Label3
    TextLabel* scoreHeading = nullptr; // Label6
    TextLabel* stakeHeading = nullptr; // Label9
    TextLabel* nameHeading = nullptr;  // Label12
    QPushButton* confirm = nullptr;    // Command1
    QPushButton* cancel = nullptr;     // Command2

    ImageView* actionButton(ActionButton button) const {
        return actionButtons[static_cast<std::size_t>(button)];
    }
};

// Builds Picture1 and every control on it in the window's client area, in the stacking order
// of the layout (the first control of the layout in front), with the state at creation; every
// control is placed through the table's space.
TableControls buildTable(QWidget* clientArea, PictureStore& pictures, TableSpace& space);

} // namespace cuiling
