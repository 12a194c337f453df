#include "guide.h"

#include "basics/timings.h"
#include "help_window.h"
#include "window_parts.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDebug>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace cuiling {

namespace {

// The most of an opener's output shown when it fails: it may have tried many browsers, and each
// may have said a great deal.
constexpr qint64 reportedOutputBytes = 8192;

QByteArray tailOf(QTemporaryFile* file) {
    if (!file || !file->isOpen())
        return {};
    file->seek(std::max<qint64>(0, file->size() - reportedOutputBytes));
    return file->readAll();
}

} // namespace

Guide::Guide() : Guide(timings::guideOpenerSoonMs) {}

Guide::Guide(int soonMs) : soonMs_(soonMs) {}

Guide::~Guide() {
    // Only the shell between the game and each opener ends here (see handOver): the opener and
    // the browser it started are the player's and go on; the shell is waited for, so it leaves
    // no zombie, and QProcess finds nothing running to warn about or to kill.
    for (QProcess* process : findChildren<QProcess*>()) {
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
    delete window_.data();
}

void Guide::open(const QString& path, QWidget* over) {
    over_ = over;
    if (window_ && window_->isVisible()) {
        showOwnWindow(path);
        return;
    }
    // The desktop's list of programs for HTML is not the last word: the opener also tries
    // $BROWSER and the usual browsers. Only its outcome tells.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        showOwnWindow(path);
        return;
    }
    handOver(opener, path);
}

void Guide::handOver(const QString& opener, const QString& path) {
    // Under a plain window manager the opener lasts as long as the browser it started, so the
    // game waits on no opener: each F1 starts one of its own.
    auto* process = new QProcess(this);
    process->setStandardInputFile(QProcess::nullDevice());
    // What the opener and the browser say goes to a file, not to the player's terminal, and is
    // shown only when the opener fails. A file, not a pipe: a browser that outlives the game
    // must not die writing to a pipe nobody reads.
    auto* said = new QTemporaryFile(process);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(said->open() ? said->fileName() : QProcess::nullDevice());
    // An opener that fails soon after F1 found no browser, and the player still waits for the
    // guide; a failure after that is the browser's own end, long after it showed the guide.
    // An opener that ends well brought the guide up, whenever it ends.
    const QDeadlineTimer soon(soonMs_);
    connect(process, &QProcess::finished, this,
            [this, process, said, opener, path, soon](int status, QProcess::ExitStatus how) {
                process->deleteLater();
                if ((how == QProcess::NormalExit && status == 0) || soon.hasExpired())
                    return;
                report(QStringLiteral("no browser took the guide"), opener, process, tailOf(said));
                showOwnWindow(path);
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, opener, path](QProcess::ProcessError e) {
                if (e != QProcess::FailedToStart)
                    return;
                process->deleteLater();
                report(QStringLiteral("the desktop's opener did not start"), opener, process, {});
                showOwnWindow(path);
            });
    // The opener runs under a shell of its own, which the game can end at quit without
    // touching the opener; the exit after it keeps the shell from turning into the opener. The
    // opener and the guide's address are arguments, never part of the command.
    process->start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("\"$@\"; exit \"$?\""),
                    QStringLiteral("sh"), opener, QUrl::fromLocalFile(path).toString()});
}

void Guide::shareKeys(const QList<QAction*>& actions) {
    sharedKeys_.clear();
    for (QAction* action : actions)
        sharedKeys_.append(action);
}

void Guide::showOwnWindow(const QString& path) {
    if (!window_) {
        window_ = new HelpWindow(path);
        for (QAction* action : std::as_const(sharedKeys_)) {
            if (action)
                window_->addAction(action);
        }
    }
    // Above the table like the game's other windows, also when the table fills the screen.
    if (over_ && over_->isVisible())
        keepAbove(window_, over_);
    if (!window_->isVisible())
        showCentred(window_);
    takeFocus(window_);
}

void Guide::report(const QString& what, const QString& opener, QProcess* process,
                   const QByteArray& said) const {
    QString how;
    if (process->error() == QProcess::FailedToStart)
        how = process->errorString();
    else if (process->exitStatus() == QProcess::CrashExit)
        how = QStringLiteral("it crashed");
    else
        how = QStringLiteral("status %1").arg(process->exitCode());
    qWarning().noquote() << QStringLiteral("cuiling: %1 (%2 %3); the game shows its own guide "
                                           "window instead.")
                                .arg(what, opener, how);
    const QByteArray text = said.trimmed();
    if (!text.isEmpty())
        qWarning().noquote() << QString::fromLocal8Bit(text);
}

} // namespace cuiling
