// The game on a Wayland compositor, natively: the splash, the table, the settings with a
// message box, and the farewell all come up (the compositor maps and places them) and take
// input. wayland_smoke.sh runs it under a headless compositor.
#include "shell/app.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <dlfcn.h>
#include <link.h>

using namespace cuiling;

namespace {

QWidget* shownWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return window;
    return nullptr;
}

} // namespace

class TstWaylandSmoke : public QObject {
    Q_OBJECT
private slots:
    void windowsShowAndAnswer();
    void cleanupTestCase();
};

void TstWaylandSmoke::windowsShowAndAnswer() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    App app;
    app.start();
    QTRY_VERIFY_WITH_TIMEOUT(shownWindow("StartFrm"), 5000);
    QVERIFY(QTest::qWaitForWindowExposed(shownWindow("StartFrm")));
    QTRY_VERIFY_WITH_TIMEOUT(shownWindow("GameFrm"), 10000);
    QWidget* table = shownWindow("GameFrm");
    QVERIFY(QTest::qWaitForWindowExposed(table));

    table->findChild<QAction*>(QStringLiteral("Mud_GStart"))->trigger();
    QTRY_VERIFY(shownWindow("SetFrm"));
    QWidget* settings = shownWindow("SetFrm");
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    QVERIFY(!table->isVisible());

    // OK with no name: the message box comes up over the settings and answers its button.
    auto* ok = settings->findChild<QPushButton*>(QStringLiteral("Command1"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), 5000);
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QCOMPARE(box->text(), QStringLiteral("请输入姓名!"));
    QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QTest::keyClicks(settings->findChild<QLineEdit*>(QStringLiteral("Text1")),
                     QStringLiteral("Li Lei"));
    QTest::mouseClick(settings->findChild<QRadioButton*>(QStringLiteral("Option1(1)")),
                      Qt::LeftButton);
    QTest::keyClick(settings->findChild<QComboBox*>(QStringLiteral("Combo1")), Qt::Key_Down);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(table->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(table));
    QTRY_VERIFY(!shownWindow("SetFrm"));

    // The compositor maximises the table and makes it full screen; the table fills it.
    auto* frm = static_cast<QMainWindow*>(table);
    QWidget* client = frm->centralWidget();
    frm->showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(client->width() > 800, 5000);
    const QSize maximised = client->size();
    QWidget* surface = table->findChild<QWidget*>(QStringLiteral("Picture1"));
    // The table grows with it, at one factor: taller than at its design size.
    QTRY_VERIFY(surface->height() > 521);
    auto* fullScreen = table->findChild<QAction*>(QStringLiteral("Mud_GFull"));
    fullScreen->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(table->isFullScreen(), 5000);
    QTRY_VERIFY(client->height() > maximised.height());
    QCOMPARE(client->width(), table->screen()->geometry().width());
    fullScreen->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!table->isFullScreen() && table->isMaximized(), 5000);
    QTRY_COMPARE(client->size(), maximised);
    // Two toggles in one turn of the event loop: the second waits until the compositor has
    // shown the first, and the window ends maximised as it began.
    fullScreen->trigger();
    fullScreen->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(table->isFullScreen(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!table->isFullScreen() && table->isMaximized(), 5000);
    QTRY_COMPARE(client->size(), maximised);

    table->close();
    QTRY_VERIFY(shownWindow("EndFrm"));
    QVERIFY(QTest::qWaitForWindowExposed(shownWindow("EndFrm")));
}

// The Wayland plugin brings in the graphics stack at run time: the EGL vendor library, its
// driver and their libraries. At exit these unload themselves (the EGL loader closes its vendor,
// the vendor its driver) before LeakSanitizer looks for leaks, so a block that only they still
// point to is reported as leaked, from "<unknown module>", which no suppression can name. Every
// library loaded by now stays loaded to the end, as the check needs; the game's own code is
// linked in and checked as before.
void TstWaylandSmoke::cleanupTestCase() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

QTEST_MAIN(TstWaylandSmoke)
#include "tst_wayland_smoke.moc"
