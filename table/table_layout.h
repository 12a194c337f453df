#pragma once

#include "match/table_port.h"
#include "table/table_design.h"

#include <QSize>
#include <QString>

#include <array>
#include <cstddef>

class QPushButton;
class QWidget;

namespace cuiling {

class ImageView;
class PictureButton;
class PictureStore;
class TableSpace;
class TextLabel;

// The controls on the table surface Picture1, by their names in the layout.
struct TableControls {
    ImageView* surface = nullptr;                  // Picture1
    std::array<ImageView*, 2> pileBacks{};         // Image1
    std::array<ImageView*, 3> playerCards{};       // Image2
    std::array<ImageView*, 3> computerCards{};     // Image3
    std::array<PictureButton*, 6> playerChips{};   // Image5
    std::array<ImageView*, 6> pot{};               // Image6
    std::array<PictureButton*, 4> actionButtons{}; // by ActionButton: Image7 to Image10
    std::array<ImageView*, 6> computerChips{};     // Image11
    std::array<ImageView*, 6> raisePile{};         // Image12
    PictureButton* dealPile = nullptr;             // Image4
    // The labels the match writes, by TableLabel: Label1, Label4, Label5, Label7, Label10,
    // Label11, Label13, Label16, Label15 and Label14.
    std::array<TextLabel*, tableLabelCount> labels{};
    // The headings printed beside the cap, the score, the stake and the name.
    TextLabel* capHeading = nullptr;   // Label3
    TextLabel* scoreHeading = nullptr; // Label6
    TextLabel* stakeHeading = nullptr; // Label9
    TextLabel* nameHeading = nullptr;  // Label12
    QPushButton* confirm = nullptr;    // Command1
    QPushButton* cancel = nullptr;     // Command2

    PictureButton* actionButton(ActionButton button) const {
        return actionButtons[static_cast<std::size_t>(button)];
    }
    TextLabel* label(TableLabel label) const { return labels[static_cast<std::size_t>(label)]; }
};

// Builds Picture1 and every control on it in the window's client area, in the stacking order
// of the layout (the first control of the layout in front), with the state at creation; every
// control is placed through the table's space.
TableControls buildTable(QWidget* clientArea, PictureStore& pictures, TableSpace& space);

} // namespace cuiling
