#pragma once

#include "help_window.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace cuiling {

// Opens the guide for F1: in the desktop's browser where the desktop's opener works, otherwise
// in the game's own guide window, so F1 always shows something.
class Guide : public QObject {
    Q_OBJECT
public:
    Guide();
    ~Guide() override;

    // Returns at once; the browser runs on its own, and the game goes on. Every call starts an
    // opener of its own, whatever earlier ones are still doing.
    void open(const QString& path);

    // The game's own window, once it has been needed.
    HelpWindow* window() const { return window_; }

private:
    void showOwnWindow(const QString& path);

    QPointer<HelpWindow> window_;
};

} // namespace cuiling
