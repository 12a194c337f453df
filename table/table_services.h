#pragma once

#include "match/table_port.h"

#include <QString>

#include <functional>

namespace cuiling {

// What the table window needs from the application: sound, messages and the program's end.
// The application fills these in; tests record them.
struct TableServices {
    std::function<void(const QString& path)> playSound;
    std::function<void()> beep;
    std::function<void(const QString& text, const QString& title, MessageIcon icon)> showMessage;
    std::function<void()> endProgram;
};

} // namespace cuiling
