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

// The keyboard focus goes where the player's next action is, after the raise panel's moves and
// nowhere else. The panel opened: the first chip offered.
void focusRaisePanel(const TableControls& controls);
// A chip was taken: a control of the panel that has the focus keeps it; when the focus went with
// a chip that no longer fits, it goes to the first chip offered, or 确定 once none fits.
void keepFocusInRaisePanel(const TableControls& controls);
// The panel closed (确定 or 取消): the first action button shown; none when the computer's answer
// ended the deal. A panel that stays open (a raise refused) keeps it.
void focusAfterRaisePanel(const TableControls& controls);

} // namespace cuiling
