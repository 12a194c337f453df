#include "guide.h"

#include "help_window.h"
#include "window_parts.h"

#include <QDebug>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace cuiling {

namespace {

// The most of an opener's output shown when it fails: a browser that ran for hours before it
// ended badly may have said a great deal.
constexpr qint64 reportedOutputBytes = 8192;

QByteArray tailOf(QTemporaryFile* file) {
    if (!file || !file->isOpen())
        return {};
    file->seek(std::max<qint64>(0, file->size() - reportedOutputBytes));
    return file->readAll();
}

} // namespace

Guide::Guide() = default;

Guide::~Guide() {
    // An opener still at work goes with the game; the browser it started is the player's and
    // stays.
    delete window_.data();
}

void Guide::open(const QString& path, QWidget* over) {
    over_ = over;
    if (window_ && window_->isVisible()) {
        showOwnWindow(path);
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        showOwnWindow(path);
        return;
    }
    // The opener can take seconds to find that there is no browser, and under a plain window
    // manager it lasts as long as the browser it started, so no time tells one from the other.
    // The desktop is asked first whether any program opens HTML: its answer is certain.
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) {
        handOver(opener, path);
        return;
    }
    auto* asking = new QProcess(this);
    asking->setStandardInputFile(QProcess::nullDevice());
    connect(asking, &QProcess::finished, this,
            [this, asking, opener, path](int status, QProcess::ExitStatus how) {
                asking->deleteLater();
                const QByteArray answer = asking->readAllStandardOutput().trimmed();
                if (how == QProcess::NormalExit && status == 0) {
                    if (answer.isEmpty())
                        showOwnWindow(path);
                    else
                        handOver(opener, path);
                    return;
                }
                report(QStringLiteral("the desktop could not say which program opens HTML"), asking,
                       answer + '\n' + asking->readAllStandardError());
                showOwnWindow(path);
            });
    connect(asking, &QProcess::errorOccurred, this, [this, asking, path](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        asking->deleteLater();
        report(QStringLiteral("the desktop could not be asked for a browser"), asking, {});
        showOwnWindow(path);
    });
    asking->start(
        query, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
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
    // The opener's status says whether a browser took the guide, however long it takes to
    // say so. A browser that the player closes later ends it well: no guide window then.
    connect(process, &QProcess::finished, this,
            [this, process, said, path](int status, QProcess::ExitStatus how) {
                process->deleteLater();
                if (how == QProcess::NormalExit && status == 0)
                    return;
                report(QStringLiteral("no browser took the guide"), process, tailOf(said));
                showOwnWindow(path);
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, process, path](QProcess::ProcessError e) {
                if (e != QProcess::FailedToStart)
                    return;
                process->deleteLater();
                report(QStringLiteral("the desktop's opener did not start"), process, {});
                showOwnWindow(path);
            });
    process->start(opener, {QUrl::fromLocalFile(path).toString()});
}

void Guide::showOwnWindow(const QString& path) {
    if (!window_)
        window_ = new HelpWindow(path);
    // Above the table like the game's other windows, also when the table fills the screen.
    if (over_ && over_->isVisible())
        keepAbove(window_, over_);
    if (!window_->isVisible())
        showCentred(window_);
    takeFocus(window_);
}

void Guide::report(const QString& what, QProcess* process, const QByteArray& said) const {
    QString how;
    if (process->error() == QProcess::FailedToStart)
        how = process->errorString();
    else if (process->exitStatus() == QProcess::CrashExit)
        how = QStringLiteral("it crashed");
    else
        how = QStringLiteral("status %1").arg(process->exitCode());
    qWarning().noquote() << QStringLiteral("cuiling: %1 (%2 %3); the game shows its own guide "
                                           "window instead.")
                                .arg(what, process->program(), how);
    const QByteArray text = said.trimmed();
    if (!text.isEmpty())
        qWarning().noquote() << QString::fromLocal8Bit(text);
}

} // namespace cuiling
