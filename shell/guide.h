#pragma once

#include "help_window.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QProcess;
class QWidget;

namespace cuiling {

// Opens the guide for F1: in a browser through the desktop's opener, or in the game's own guide
// window when no opener can work or the opener fails soon after F1. A failure long after F1 is
// a browser that showed the guide and then ended badly: it brings nothing up.
class Guide : public QObject {
    Q_OBJECT
public:
    Guide();
    // A failure more than soonMs after F1 counts as long after.
    explicit Guide(int soonMs);
    // Lets go of the openers still at work, and of their browsers, without a word.
    ~Guide() override;

    // Returns at once; the browser runs on its own, and the game goes on. Every call starts an
    // opener of its own, whatever earlier ones are still doing, unless the game's own window is
    // already open: then it comes to the front. The own window stands over the given window.
    void open(const QString& path, QWidget* over = nullptr);

    // Actions of the window the guide stands over whose keys work in the guide window too.
    void shareKeys(const QList<QAction*>& actions);

    // The game's own window, once it has been needed.
    HelpWindow* window() const { return window_; }

private:
    void handOver(const QString& opener, const QString& path);
    void showOwnWindow(const QString& path);
    // Says on the error output what went wrong, with what the opener said.
    void report(const QString& what, const QString& opener, QProcess* process,
                const QByteArray& said) const;

    int soonMs_;
    QPointer<HelpWindow> window_;
    QPointer<QWidget> over_;
    QList<QPointer<QAction>> sharedKeys_;
};

} // namespace cuiling
