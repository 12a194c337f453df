#pragma once

#include "match/table_port.h"

#include <QString>

#include <functional>

namespace cuiling {

// What the table window needs from the application: sound, messages and the program's end.
// The application fills these in; tests record them. A sound or a message calls done when it
// is over (heard, dismissed), which may be at once.
struct TableServices {
    using Done = std::function<void()>;
    std::function<void(const QString& path, const Done& done)> playSound;
    std::function<void(const Done& done)> beep;
    std::function<void(const QString& text, const QString& title, MessageIcon icon,
                       const Done& done)>
        showMessage;
    std::function<void()> endProgram;
};

} // namespace cuiling
