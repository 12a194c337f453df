#pragma once

#include <QStringList>

class QFont;

namespace cuiling {

// Proper Chinese sans faces for menus, message boxes and text fields, best first. Left to
// itself, fontconfig may rank a calligraphic Kai face first for Chinese once one is installed.
QStringList interfaceFamilies();

// The first of interfaceFamilies() that is installed, at the application font's size; the
// application font unchanged when none is.
QFont interfaceFont();

// Qt's own Chinese texts (确定, 取消 on standard buttons) and the interface font, for the
// whole application. Call once, after the application object exists.
void installInterfaceText();

} // namespace cuiling
