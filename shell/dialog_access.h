#pragma once

class QWidget;

namespace cuiling {

// Screen readers present the window as a dialog, whatever its window type, and the plain frames
// in it as groups of controls. Called before the frames are made.
void presentAsDialog(QWidget* window);

} // namespace cuiling
