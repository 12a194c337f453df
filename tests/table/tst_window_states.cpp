// The table window's states follow what the window system reports: the same presses end in the
// same state whether it answers at once, late or twice, and a hidden table stays hidden.
#include "table/game_frm.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <vector>

using namespace cuiling;

namespace {

// Stands between the window system and the table: passes its reports on at once, holds them
// until asked (a window manager that answers late), or passes each on twice.
class WindowSystem : public QObject {
public:
    enum Answers { AtOnce, Late, Twice };
    WindowSystem(QWindow* window, Answers answers) : window_(window), answers_(answers) {
        window->installEventFilter(this); // after the table's own: it sees the reports first
    }
    bool holding() const { return !held_.empty(); }
    void answer() {
        const std::vector<Qt::WindowStates> held = std::exchange(held_, {});
        for (const Qt::WindowStates old : held)
            pass(old);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (passing_ || event->type() != QEvent::WindowStateChange)
            return false;
        const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (answers_ == Late) {
            held_.push_back(old);
            return true;
        }
        if (answers_ == Twice)
            QMetaObject::invokeMethod(this, [this, old] { pass(old); }, Qt::QueuedConnection);
        return false;
    }

private:
    void pass(Qt::WindowStates old) {
        passing_ = true;
        QWindowStateChangeEvent again(old);
        QCoreApplication::sendEvent(window_, &again);
        passing_ = false;
    }

    QWindow* window_;
    Answers answers_;
    std::vector<Qt::WindowStates> held_;
    bool passing_ = false;
};

QString stateName(Qt::WindowStates states) {
    if (states & Qt::WindowFullScreen)
        return QStringLiteral("full screen");
    if (states & Qt::WindowMaximized)
        return QStringLiteral("maximised");
    return QStringLiteral("normal");
}

// Lets everything the window system and the table have queued run: reports, the table's next
// change, its answer. Waits for no time.
void settle(WindowSystem& windowSystem) {
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (!windowSystem.holding())
            continue;
        windowSystem.answer();
    }
}

} // namespace

class TstWindowStates : public QObject {
    Q_OBJECT
private slots:
    void presses_data();
    void presses();
    void startsWithinTheScreen_data();
    void startsWithinTheScreen();
};

void TstWindowStates::presses_data() {
    QTest::addColumn<int>("answers");
    // F11, and what the player does through the window manager: max, unmax. "|" lets the window
    // system answer everything asked so far; the rest of a group comes in one turn.
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("visible");
    const int atOnce = WindowSystem::AtOnce, late = WindowSystem::Late, twice = WindowSystem::Twice;
    QTest::newRow("F11") << atOnce << "F11" << "full screen" << true;
    QTest::newRow("F11 and back") << atOnce << "F11 | F11" << "normal" << true;
    QTest::newRow("maximised, F11 and back") << atOnce << "max | F11 | F11" << "maximised" << true;
    QTest::newRow("back and again in one turn")
        << atOnce << "max | F11 | F11 F11" << "full screen" << true;
    QTest::newRow("three in one turn") << atOnce << "max | F11 F11 F11" << "full screen" << true;
    QTest::newRow("late: back") << late << "max | F11 | F11" << "maximised" << true;
    QTest::newRow("late: three in one turn")
        << late << "max | F11 F11 F11" << "full screen" << true;
    QTest::newRow("late: back and again") << late << "max | F11 | F11 F11" << "full screen" << true;
    QTest::newRow("twice: back") << twice << "max | F11 | F11" << "maximised" << true;
    QTest::newRow("twice: back and again")
        << twice << "max | F11 | F11 F11" << "full screen" << true;
    QTest::newRow("un-maximised, then full screen and back")
        << atOnce << "max | unmax | F11 | F11" << "normal" << true;
    QTest::newRow("the window manager ends full screen")
        << atOnce << "F11 | unmax" << "normal" << true;
    // Hidden (the settings or the farewell took the table's place): it stays hidden.
    QTest::newRow("hidden on the way back") << atOnce << "max | F11 | F11 hide" << "" << false;
    QTest::newRow("late: hidden on the way back") << late << "max | F11 | F11 hide" << "" << false;
    QTest::newRow("hidden after a folded toggle")
        << atOnce << "max | F11 | F11 F11 hide" << "" << false;
    // Shown again, it goes on to what was asked.
    QTest::newRow("shown again") << late << "max | F11 | F11 hide | show" << "maximised" << true;
}

void TstWindowStates::presses() {
    QFETCH(int, answers);
    QFETCH(QString, presses);
    QFETCH(QString, state);
    QFETCH(bool, visible);
    GameFrm table;
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    WindowSystem windowSystem(table.windowHandle(), WindowSystem::Answers(answers));
    for (const QString& press : presses.split(u' ', Qt::SkipEmptyParts)) {
        if (press == u"F11")
            table.menu().fullScreen->trigger();
        else if (press == u"max")
            table.setWindowState(Qt::WindowMaximized); // as the window manager does it
        else if (press == u"unmax")
            table.setWindowState(Qt::WindowNoState);
        else if (press == u"hide")
            table.hide();
        else if (press == u"show")
            table.show();
        else if (press == u"|")
            settle(windowSystem);
    }
    settle(windowSystem);
    QCOMPARE(table.isVisible(), visible);
    if (!visible)
        return;
    QCOMPARE(stateName(table.windowHandle()->windowStates()), state);
    QCOMPARE(stateName(table.windowState()), state);
    QCOMPARE(table.menu().fullScreen->isChecked(), state == u"full screen");
}

void TstWindowStates::startsWithinTheScreen_data() {
    // The room: the screen's free area in logical pixels, the window manager's frame taken off.
    QTest::addColumn<QSize>("room");
    QTest::addColumn<bool>("designSize");
    QTest::newRow("a screen that holds it") << QSize(1200, 800) << true;
    QTest::newRow("1920x1080 at scale 2, panel and title bar") << QSize(960, 489) << false;
    QTest::newRow("a narrow screen") << QSize(400, 900) << false;
}

void TstWindowStates::startsWithinTheScreen() {
    QFETCH(QSize, room);
    QFETCH(bool, designSize);
    GameFrm table;
    const QSize design = table.size();
    table.fitInto(room);
    if (designSize) {
        QCOMPARE(table.size(), design);
        return;
    }
    QVERIFY2(table.width() <= room.width() && table.height() <= room.height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(table.width())
                            .arg(table.height())
                            .arg(room.width())
                            .arg(room.height())));
    // As large as the room holds: one side meets it, and the table keeps its proportions.
    const QSize client = table.centralWidget()->size();
    QVERIFY(table.width() >= room.width() - 1 || table.height() >= room.height() - 1);
    QVERIFY(qAbs(double(client.width()) / client.height() - 511.0 / 514.0) < 0.01);
}

QTEST_MAIN(TstWindowStates)
#include "tst_window_states.moc"
