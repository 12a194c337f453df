#include "guide.h"

#include "help_window.h"
#include "window_parts.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace cuiling {

Guide::Guide() = default;

Guide::~Guide() {
    // An opener still at work goes with the game; the browser it started is the player's and
    // stays.
    delete window_.data();
}

void Guide::open(const QString& path) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        showOwnWindow(path);
        return;
    }
    if (opener_) // the last F1's opener is still at work
        return;
    auto* process = new QProcess(this);
    opener_ = process;
    // xdg-open tells by its status whether a browser took the file: no browser, no viewer for
    // HTML, or a desktop without one all end in a status other than 0.
    connect(process, &QProcess::finished, this,
            [this, process, path](int status, QProcess::ExitStatus how) {
                process->deleteLater();
                if (how != QProcess::NormalExit || status != 0)
                    showOwnWindow(path);
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, path](QProcess::ProcessError e) {
                if (e == QProcess::FailedToStart) {
                    process->deleteLater();
                    showOwnWindow(path);
                }
            });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(opener, {QUrl::fromLocalFile(path).toString()});
}

void Guide::showOwnWindow(const QString& path) {
    if (!window_)
        window_ = new HelpWindow(path);
    if (!window_->isVisible())
        showCentred(window_);
    takeFocus(window_);
}

} // namespace cuiling
