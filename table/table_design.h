#pragma once

#include "match/table_port.h"

#include <QSize>
#include <QString>

#include <array>

namespace cuiling {

// The table's design facts, which every part of the table window builds on and which know
// nothing of its widgets.

// The table's design space: its client area under the menu bar, in pixels. The layout, the
// flights and every position on the table are given in it.
inline constexpr QSize tableClientSize{511, 514};
// The surface picture Picture1 reaches a little past the client area, to the right and below.
inline constexpr QSize tableSurfaceSize{513, 521};
// The felt drawn when the table's picture cannot be read.
inline constexpr QSize drawnTableSize{512, 516};

inline constexpr std::array<ActionButton, 4> allActionButtons{
    ActionButton::Open, ActionButton::Raise, ActionButton::Follow, ActionButton::GiveUp};
// What an action button says: "开牌", "加注", "跟牌", "放弃".
QString actionCaption(ActionButton button);
// The file name of its picture without the extension: "btn_open" and so on.
QString actionPictureName(ActionButton button);

} // namespace cuiling
