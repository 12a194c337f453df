#include "shell/about_frm.h"
#include "shell/end_frm.h"
#include "shell/guide.h"
#include "shell/messages.h"
#include "shell/plain_button_style.h"
#include "shell/start_frm.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <signal.h>

using namespace cuiling;

class TestWindows : public QObject {
    Q_OBJECT

private slots:
    void splashClosesOnTick33();
    void splashClosedEarlyStillLeadsOn();
    void farewellClosesOnThirdTick();
    void farewellClosedEarlyEndsAtOnce();
    void aboutReleasesTable_data();
    void aboutReleasesTable();
    void realMessageBoxHasBareOkOnly_data();
    void realMessageBoxHasBareOkOnly();
    void guideOpener_data();
    void guideOpener();
};

void TestWindows::splashClosesOnTick33() {
    QPointer<StartFrm> splash = new StartFrm;
    splash->show();
    QSignalSpy closed(splash.data(), &StartFrm::closed);
    auto* bar = splash->findChild<QLabel*>(QStringLiteral("Label4"));
    auto* trough = splash->findChild<QLabel*>(QStringLiteral("Label3"));
    QVERIFY(bar && trough);
    QCOMPARE(bar->width(), 9);
    const int left = bar->x();

    for (int tick = 1; tick <= 32; ++tick)
        splash->tick();
    QCOMPARE(splash->barWidthTwips(), 4135);
    QCOMPARE(closed.count(), 0);
    QVERIFY(splash->isVisible());

    splash->tick();
    QCOMPARE(splash->barWidthTwips(), 4260);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!splash->isVisible());
    // The bar grew to the right only and stops short of the trough's right edge.
    QCOMPARE(bar->x(), left);
    QCOMPARE(bar->width(), 284);
    QVERIFY(bar->geometry().right() < trough->geometry().right());
    // Closing destroys the splash.
    QTRY_VERIFY(splash.isNull());
}

void TestWindows::splashClosedEarlyStillLeadsOn() {
    auto* splash = new StartFrm;
    splash->show();
    QSignalSpy closed(splash, &StartFrm::closed);
    auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 100);
    splash->tick();
    splash->close();
    QCOMPARE(closed.count(), 1);
}

void TestWindows::farewellClosesOnThirdTick() {
    QPointer<EndFrm> farewell = new EndFrm;
    farewell->show();
    QSignalSpy closed(farewell.data(), &EndFrm::closed);
    QCOMPARE(farewell->findChild<QTimer*>(QStringLiteral("Timer1"))->interval(), 1000);
    farewell->tick();
    farewell->tick();
    QCOMPARE(closed.count(), 0);
    QVERIFY(farewell->isVisible());
    farewell->tick();
    QCOMPARE(farewell->tickCount(), 3);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!farewell->isVisible());
    QTRY_VERIFY(farewell.isNull());
}

void TestWindows::farewellClosedEarlyEndsAtOnce() {
    auto* farewell = new EndFrm;
    farewell->show();
    QSignalSpy closed(farewell, &EndFrm::closed);
    farewell->tick();
    farewell->close();
    QCOMPARE(closed.count(), 1);
}

void TestWindows::aboutReleasesTable_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("hides");
    QTest::newRow("timer tick") << "tick" << false;
    QTest::newRow("double-click") << "double-click" << true;
    QTest::newRow("Esc") << "Esc" << true;
    QTest::newRow("Enter") << "Enter" << true;
    QTest::newRow("keypad Enter") << "keypad Enter" << true;
    QTest::newRow("screen reader's press") << "press" << true;
    QTest::newRow("closed by the platform") << "close" << true;
}

void TestWindows::aboutReleasesTable() {
    QFETCH(QString, how);
    QFETCH(bool, hides);
    QWidget table;
    table.setEnabled(false);
    AboutFrm about;
    connect(&about, &AboutFrm::releaseTable, &table, [&table] { table.setEnabled(true); });
    auto* timer = about.findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(!timer->isActive()); // nothing runs before the window first shows
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QVERIFY(!table.isEnabled());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);

    if (how == QStringLiteral("tick")) {
        about.tick();
    } else if (how == QStringLiteral("double-click")) {
        // On a label, as a player would: the labels pass the click to the window.
        QTest::mouseDClick(about.findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
    } else if (how == QStringLiteral("Esc")) {
        QTest::keyClick(&about, Qt::Key_Escape);
    } else if (how == QStringLiteral("Enter")) {
        QTest::keyClick(&about, Qt::Key_Return);
    } else if (how == QStringLiteral("keypad Enter")) {
        QTest::keyClick(&about, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (how == QStringLiteral("press")) {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&about);
        QCOMPARE(window->role(), QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("翠岭对局 关于作者"));
        QAccessibleActionInterface* actions = window->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Carried out from the event loop, as a click would be.
        QTRY_VERIFY(!about.isVisible());
    } else {
        about.close();
    }
    QCOMPARE(about.isVisible(), !hides);
    QVERIFY(table.isEnabled());
    // The timer runs while the window shows and not a moment longer: hidden, it wakes nothing.
    QCOMPARE(timer->isActive(), !hides);
    if (hides) {
        about.show();
        QVERIFY(timer->isActive());
    }
}

void TestWindows::realMessageBoxHasBareOkOnly_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("boxIcon");
    QTest::addColumn<QString>("title");
    QTest::newRow("none") << int(MessageIcon::None) << int(QMessageBox::NoIcon)
                          << applicationTitle();
    QTest::newRow("exclamation") << int(MessageIcon::Exclamation) << int(QMessageBox::Warning)
                                 << "警告";
    QTest::newRow("stop") << int(MessageIcon::Stop) << int(QMessageBox::Critical) << "提示";
}

void TestWindows::realMessageBoxHasBareOkOnly() {
    QFETCH(int, icon);
    QFETCH(int, boxIcon);
    QFETCH(QString, title);
    QApplication::setStyle(new PlainButtonStyle);

    // The call returns at once with the box open and modal; the answer is reported once.
    int dismissed = 0;
    showMessageBox(nullptr, QStringLiteral("<b>文字</b>"), title, MessageIcon(icon),
                   [&dismissed] { ++dismissed; });
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(box->text(), QStringLiteral("<b>文字</b>"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(int(box->icon()), boxIcon);
    QCOMPARE(box->buttons().size(), 1);
    QAbstractButton* ok = box->buttons().constFirst();
    QCOMPARE(box->standardButton(ok), QMessageBox::Ok);
    QVERIFY(ok->icon().isNull());
    QCOMPARE(dismissed, 0);
    // Wide enough for its whole title beside a title bar's buttons, in the interface face made
    // bold, however short its text.
    QFont bold = QApplication::font();
    bold.setBold(true);
    QVERIFY2(box->width() >= QFontMetrics(bold).horizontalAdvance(title) + 100,
             qPrintable(QString::number(box->width())));
    // Minimised by the window manager, it comes straight back.
    box->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!box->isMinimized());
    QVERIFY(box->isVisible());

    QPointer<QMessageBox> gone(box);
    QTest::keyClick(box, Qt::Key_Escape); // Esc answers a box that has OK only
    QCOMPARE(dismissed, 1);
    QTRY_VERIFY(gone.isNull()); // and the box goes
    QCOMPARE(dismissed, 1);
}

namespace {

struct ProcessState {
    char state = 0; // the letter /proc gives (Z for a zombie); none once the process is gone
    qint64 parent = 0;
};

ProcessState processState(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // After the program's name, which may hold spaces and parentheses itself.
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 2 || fields[0].isEmpty())
        return {};
    return {fields[0][0], fields[1].toLongLong()};
}

QList<qint64> zombieChildren() {
    QList<qint64> zombies;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        const ProcessState process = processState(pid);
        if (process.state == 'Z' && process.parent == QCoreApplication::applicationPid())
            zombies << pid;
    }
    return zombies;
}

} // namespace

void TestWindows::guideOpener_data() {
    // The desktop's answer to which program opens HTML (xdg-mime) and its opener (xdg-open) are
    // scripts; the opener notes its process number and the guide's address in the file given as
    // $LOG and talks as the real one does when it looks for a browser. Neither is on the path
    // when both are empty.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("late");  // the opener ends long after F1
    QTest::addColumn<bool>("stays"); // the browser is still open when the game quits
    QTest::addColumn<int>("openerStarts");
    QTest::addColumn<bool>("ownWindow");
    QTest::addColumn<bool>("complains"); // says on the error output what went wrong
    const QString browser = QStringLiteral("echo browser.desktop\n");
    const QString none = QStringLiteral("exit 0\n");
    const QString noted = QStringLiteral("echo \"$$ $1\" >>\"$LOG\"\n"
                                         "echo \"xdg-open: 882: www-browser: not found\" >&2\n");
    QTest::newRow("no opener") << QString() << QString() << 1 << false << false << 0 << true
                               << false;
    QTest::newRow("no browser") << none << noted + "exit 3\n"
                                << 1 << false << false << 1 << true << true;
    QTest::newRow("no browser for the program named") << browser << noted + "exit 3\n"
                                                      << 1 << false << false << 1 << true << true;
    QTest::newRow("the opener crashed") << browser << noted + "kill -KILL $$\n"
                                        << 1 << false << false << 1 << true << true;
    // The desktop names no program for HTML, yet the opener finds a browser ($BROWSER, say).
    QTest::newRow("no program named, a browser all the same")
        << none << noted + "exit 0\n"
        << 1 << false << false << 1 << false << false;
    QTest::newRow("browser opened it") << browser << noted + "exit 0\n"
                                       << 2 << false << false << 2 << false << false;
    // Under a plain window manager the opener lasts as long as the browser.
    QTest::newRow("browser still open") << browser << noted + "exec sleep 30\n"
                                        << 2 << false << true << 2 << false << false;
    QTest::newRow("browser crashed long after F1") << browser << noted + "kill -KILL $$\n"
                                                   << 1 << true << false << 1 << false << false;
    QTest::newRow("browser closed by the player later")
        << browser << noted + "exit 0\n"
        << 1 << true << false << 1 << false << false;
}

// F1 ends in the guide in the desktop's browser, or in the game's own window when no opener can
// work or the opener fails soon after F1; a failure long after brings nothing up. Every F1 starts
// an opener of its own. What the opener says reaches the terminal only when the game shows its
// own window instead. At quit the game lets the openers go: no word of them, and a browser still
// open stays open.
void TestWindows::guideOpener() {
    QFETCH(QString, query);
    QFETCH(QString, opener);
    QFETCH(int, presses);
    QFETCH(bool, late);
    QFETCH(bool, stays);
    QFETCH(int, openerStarts);
    QFETCH(bool, ownWindow);
    QFETCH(bool, complains);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString guidePath = dir.filePath(QStringLiteral("help.html"));
    QFile guideFile(guidePath);
    QVERIFY(guideFile.open(QIODevice::WriteOnly));
    guideFile.write("<p>规则</p>");
    guideFile.close();
    const QString log = dir.filePath(QStringLiteral("opened"));
    const QByteArray path = qgetenv("PATH");
    for (const auto& [name, script] :
         {std::pair{"xdg-mime", query}, std::pair{"xdg-open", opener}}) {
        if (script.isEmpty())
            continue;
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script.toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH",
            opener.isEmpty() ? dir.path().toLocal8Bit() : dir.path().toLocal8Bit() + ':' + path);
    qputenv("LOG", log.toLocal8Bit());
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Destroyed while process")));
    if (complains) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cuiling: ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not found")));
    } else {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("cuiling:|not found")));
    }

    // "Long after" is the whole time for a late row and never otherwise.
    auto guide = std::make_unique<Guide>(late ? 0 : 24 * 3600 * 1000);
    for (int i = 0; i < presses; ++i)
        guide->open(guidePath);
    qputenv("PATH", path);
    const auto started = [&log] {
        QList<qint64> pids;
        QFile file(log);
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    pids << line.split(' ').value(0).toLongLong();
        return pids;
    };
    if (ownWindow)
        QTRY_VERIFY_WITH_TIMEOUT(guide->window() && guide->window()->isVisible(), 10000);
    else if (stays)
        QTRY_COMPARE_WITH_TIMEOUT(started().size(), openerStarts, 10000);
    else // every opener has ended and the game has heard of it
        QTRY_VERIFY_WITH_TIMEOUT(guide->findChildren<QProcess*>().isEmpty(), 10000);
    QCOMPARE(bool(guide->window()), ownWindow);
    const QList<qint64> pids = started();
    QCOMPARE(pids.size(), openerStarts);

    guide.reset();
    if (stays) {
        for (const qint64 pid : pids) {
            const ProcessState browser = processState(pid);
            QVERIFY2(browser.state && browser.state != 'Z', "the browser went with the game");
            QVERIFY(browser.parent != QCoreApplication::applicationPid());
            ::kill(pid_t(pid), SIGTERM);
        }
    }
    QCOMPARE(zombieChildren(), QList<qint64>());
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
