#pragma once

#include <QString>

namespace cuiling {

class PictureStore;
struct TableControls;

// Lets screen readers see the table's pictures and labels as what they are. Called before the
// controls are made: an object keeps the first interface asked of it.
void installTableAccessibility();

// Names and roles of the table for screen readers: the picture buttons, the deal pile and the
// chips are buttons with a press action; each card place names what it shows; each number
// label is named by its heading. The computer's face-down card is named only as a back.
void makeTableAccessible(const TableControls& controls, PictureStore& pictures);

} // namespace cuiling
