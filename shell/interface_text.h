#pragma once

#include "basics/interface_font.h"

class QFont;

namespace cuiling {

// The first of interfaceFamilies() that is installed, at the application font's size; the
// application font unchanged when none is.
QFont interfaceFont();

// Qt's own Chinese texts (确定, 取消 on standard buttons) and the interface font, for the
// whole application. Call once, after the application object exists.
void installInterfaceText();

} // namespace cuiling
