#include "guide.h"

#include "help_window.h"
#include "table/timings.h"
#include "window_parts.h"

#include <QElapsedTimer>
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
    // Under a plain window manager the opener lasts as long as the browser it started, so the
    // game waits on no opener: each F1 starts one of its own.
    auto* process = new QProcess(this);
    QElapsedTimer started;
    started.start();
    // xdg-open tells by its status whether a browser took the file, and says so at once when
    // there is none, no viewer for HTML or a desktop without one. How a browser ends later is
    // the player's business: no guide window pops up then.
    connect(process, &QProcess::finished, this,
            [this, process, path, started](int status, QProcess::ExitStatus how) {
                process->deleteLater();
                if ((how != QProcess::NormalExit || status != 0) &&
                    started.elapsed() < timings::guideOpenerFailsAtOnceMs)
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
