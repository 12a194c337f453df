#include "app.h"

#include "about_frm.h"
#include "data_files.h"
#include "end_frm.h"
#include "guide.h"
#include "interface_text.h"
#include "match/match.h"
#include "messages.h"
#include "plain_button_style.h"
#include "set_frm.h"
#include "start_frm.h"
#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/picture_button.h"
#include "table/table_layout.h"
#include "table/table_services.h"
#include "window_parts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace cuiling {

namespace {

std::uint64_t clockSeed() {
    return std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

App::App() : random_(clockSeed()), guide_(std::make_unique<Guide>()) {
    // No display name: on X11 it would be appended to every window title ("提示 — 翠岭对局"),
    // so the name message is given the application's title itself.
    QApplication::setApplicationName(QStringLiteral("cuiling"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cuiling"));
    QApplication::setStyle(new PlainButtonStyle);
    // The table is hidden while the settings are open and the farewell ends the run itself.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    installInterfaceText();
}

App::~App() {
    ending_ = true;
    delete settings_.data();
    delete splash_.data();
    delete about_.data();
    delete farewell_.data();
    match_.reset(); // the match drives the table, so it goes first
    delete table_.data();
}

void App::start() {
    splash_ = new StartFrm;
    connect(splash_, &StartFrm::closed, this, &App::splashClosed);
    showCentred(splash_);
}

void App::splashClosed() {
    if (ending_ || table_)
        return;
    table_ = new GameFrm;
    match_ = std::make_unique<Match>(table_->port(), random_);
    match_->setSoundFolder(
        QDir::toNativeSeparators(dataPath(QStringLiteral("wav")) + QStringLiteral("/"))
            .toStdString());
    table_->setMatch(match_.get());
    // F11 in the guide window makes the table it stands over full screen, and back.
    guide_->shareKeys({table_->menu().fullScreen});

    TableServices services;
    services.playSound = [this](const QString& path, const TableServices::Done& done) {
        sound_.play(path, [done](const SoundPlayer::Result&) { done(); });
    };
    services.beep = [this](const TableServices::Done& done) {
        sound_.beep([done](const SoundPlayer::Result&) { done(); });
    };
    services.showMessage = [this](const QString& text, const QString& title, MessageIcon icon,
                                  const TableServices::Done& done) {
        showMessageBox(table_, text, title, icon, done);
    };
    services.endProgram = [this] { endProgram(); };
    table_->setServices(std::move(services));

    connect(table_, &GameFrm::closed, this, &App::tableClosed);
    // Menu items, by mouse, shortcut or screen reader, wait for a move like any other input.
    const auto onItem = [this](QAction* item, void (App::*run)()) {
        connect(item, &QAction::triggered, this,
                [this, run] { table_->whenIdle([this, run] { (this->*run)(); }); });
    };
    const TableMenu& menu = table_->menu();
    onItem(menu.startMatch, &App::startMatch);
    onItem(menu.quit, &App::quit);
    onItem(menu.help, &App::openHelp);
    onItem(menu.about, &App::showAbout);

    showCentred(table_, [this](const QSize& room) { table_->fitInto(room); });
    // The line to the sound server is opened while the player sets up the match, so that the
    // first deal sounds as promptly as every other.
    sound_.prepare(dataPath(QStringLiteral("wav")) + QStringLiteral("/card.wav"));
}

void App::tableClosed() {
    if (ending_ || farewell_)
        return;
    farewell_ = new EndFrm;
    connect(farewell_, &EndFrm::closed, this, &App::endProgram);
    // Not transient for the table: it has closed, and asking for its native window again would
    // make a new, unmapped one that a Wayland compositor will not show the farewell over.
    showCentred(farewell_);
}

void App::startMatch() {
    if (ending_)
        return;
    // 取消 leaves the match and the table as they are now.
    if (!settings_)
        dealWasEnabled_ = table_->controls().dealPile->isEnabled();
    table_->port().setDealEnabled(false);
    match_->openSettings();
    if (!settings_) {
        settings_ = new SetFrm(
            *match_, [this](const QString& text, const QString& title, MessageIcon icon) {
                showMessageBox(settings_, text, title, icon, [this] { takeFocus(settings_); });
            });
        connect(settings_, &SetFrm::closed, this, &App::settingsClosed);
    }
    keepAbove(settings_, table_);
    showCentred(settings_);
    table_->hide();
    takeFocus(settings_);
}

void App::settingsClosed() {
    // The closed window deletes itself; the next opening makes a fresh one.
    settings_ = nullptr;
    // OK, Cancel and a close by the platform all lead back to the table; all but an accepted
    // OK to the match and the table as they were.
    if (ending_ || !table_)
        return;
    if (match_->settingsClosed())
        table_->port().setDealEnabled(dealWasEnabled_);
    table_->show();
    table_->activateWindow();
}

void App::quit() {
    if (!ending_ && table_)
        table_->close();
}

void App::openHelp() {
    const QString path = dataPath(QStringLiteral("help.html"));
    // No viewer is started and nothing is said when the guide is missing.
    if (QFileInfo(path).isFile())
        guide_->open(path, table_);
}

void App::showAbout() {
    if (ending_)
        return;
    table_->setEnabled(false);
    if (!about_) {
        about_ = new AboutFrm;
        connect(about_, &AboutFrm::releaseTable, this, &App::releaseTable);
    }
    keepAbove(about_, table_);
    showCentred(about_);
}

void App::releaseTable() {
    if (!ending_ && table_)
        table_->setEnabled(true);
}

void App::endProgram() {
    if (ending_)
        return;
    ending_ = true;
    // Hiding runs no close handler; the windows themselves go when the application object does.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    QCoreApplication::exit(0);
}

} // namespace cuiling
