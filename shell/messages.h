#pragma once

#include "match/table_port.h"

#include <QString>

#include <functional>

class QWidget;

namespace cuiling {

// How every window asks the player something: text, title, icon, OK only. Tests pass a recorder.
using MessageFunction =
    std::function<void(const QString& text, const QString& title, MessageIcon icon)>;

// The application's title, shown by the name message in its title bar.
QString applicationTitle();

// A modal box with an OK button only; returns when it has been dismissed.
void showMessageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon);

} // namespace cuiling
