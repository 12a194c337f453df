#pragma once

#include <array>

class QPushButton;
class QWidget;

namespace cuiling {

class ImageView;
class PictureStore;
class TextLabel;

// The controls on the table surface Picture1, by their names in the layout.
struct TableControls {
    QWidget* surface = nullptr;                // Picture1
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
    QPushButton* confirm = nullptr;            // Command1
    QPushButton* cancel = nullptr;             // Command2
};

// Builds Picture1 and every control on it in the window's client area, in the stacking order
// of the layout (the first control of the layout in front), with the state at creation.
TableControls buildTable(QWidget* clientArea, PictureStore& pictures);

// Lets the Song and Kai faces of the layout's fonts resolve to the free faces installed here.
void installFontSubstitutes();

} // namespace cuiling
