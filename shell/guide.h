#pragma once

#include "help_window.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QProcess;
class QWidget;

namespace cuiling {

// Opens the guide for F1: in the desktop's browser where the desktop has one for HTML, otherwise
// in the game's own guide window. Every press ends in the guide on the screen, in one or the
// other, however long the desktop takes to answer.
class Guide : public QObject {
    Q_OBJECT
public:
    Guide();
    ~Guide() override;

    // Returns at once; the browser runs on its own, and the game goes on. Every call asks the
    // desktop again, whatever earlier calls are still doing, unless the game's own window is
    // already open: then it comes to the front. The own window stands over the given window.
    void open(const QString& path, QWidget* over = nullptr);

    // The game's own window, once it has been needed.
    HelpWindow* window() const { return window_; }

private:
    void handOver(const QString& opener, const QString& path);
    void showOwnWindow(const QString& path);
    // Says on the error output what went wrong, with what the program said.
    void report(const QString& what, QProcess* process, const QByteArray& said) const;

    QPointer<HelpWindow> window_;
    QPointer<QWidget> over_;
};

} // namespace cuiling
