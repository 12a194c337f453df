#pragma once

#include <QStringList>

namespace cuiling {

// Proper Chinese sans faces for menus, message boxes, text fields and the table's plain labels,
// best first. Left to itself, fontconfig may rank a calligraphic Kai face first for Chinese
// once one is installed.
QStringList interfaceFamilies();

// The first of interfaceFamilies() that is installed; empty when none is.
QString interfaceFamily();

} // namespace cuiling
