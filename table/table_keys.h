#pragma once

#include <QString>

class QWidget;

namespace cuiling {

struct TableControls;

// The keys of the table: one for each thing the player can do, shown in the control's
// tooltip; Tab and Shift+Tab move the focus over the controls that are shown, and Space
// presses the one that has it. Enter confirms the raise, or presses the push button that has
// the focus (取消, say). A key presses its control exactly as a click does, so a key for a
// hidden or disabled control does nothing.
void installTableKeys(QWidget* window, const TableControls& controls);

// The key that presses the table control of this name, as the player reads it ("F",
// "Enter"); empty for a control that no key presses.
QString tableKeyText(const QString& controlName);

} // namespace cuiling
