#pragma once

#include <QFont>
#include <QStringList>

namespace cuiling {

// Proper Chinese sans faces for menus, message boxes, text fields and the table's plain labels,
// best first. Left to itself, fontconfig may rank a calligraphic Kai face first for Chinese
// once one is installed.
QStringList interfaceFamilies();

// The first of interfaceFamilies() that is installed; empty when none is.
QString interfaceFamily();

// The game's own faces, by the names its windows give them: "宋体" 9.75 pt and "楷体_GB2312".
// The first use maps those names to the free Song and Kai faces installed here.
QFont songFont(qreal pointSize = 9.75);
QFont kaiFont(qreal pointSize, bool bold = false);

} // namespace cuiling
