#pragma once

#include "match/table_port.h"

#include <QString>

#include <functional>

class QWidget;

namespace cuiling {

// How every window tells the player something: text, title, icon, OK only. Tests pass a
// recorder.
using MessageFunction =
    std::function<void(const QString& text, const QString& title, MessageIcon icon)>;

// The application's title, shown by the name message in its title bar.
QString applicationTitle();

// Opens a modal box with an OK button only and returns at once; dismissed is called when the
// player has answered it (not if the box goes with its parent first).
void showMessageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                    std::function<void()> dismissed = {});

} // namespace cuiling
