#pragma once

class QWidget;

namespace cuiling {

// Screen readers present the window as a dialog, whatever its window type.
void presentAsDialog(QWidget* window);

} // namespace cuiling
