#include "shell/about_frm.h"
#include "shell/app.h"
#include "shell/end_frm.h"
#include "shell/set_frm.h"
#include "shell/start_frm.h"
#include "table/game_frm.h"
#include "table/image_view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include "top_level.h"
#include "type_text.h"

using namespace cuiling;

namespace {

template <typename T> T* visibleWindow() {
    T* found = window<T>();
    return found && found->isVisible() ? found : nullptr;
}

} // namespace

// The whole program from the splash to the farewell, driven through its menus and windows.
class TestAppFlow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void splashLeadsToTable();
    void settingsHideTableUntilClosed();
    void acceptedSettingsEnableDeal();
    void aboutDisablesTableUntilTick();
    void aboutTimerRestsOnceHidden();
    void exitShowsFarewellWithAboutStillThere();
    void farewellCloseEndsProgram();
    void endingAtOnceSkipsFarewell();

private:
    GameFrm* openTable();
    void trigger(const char* action);

    std::unique_ptr<App> app_;
};

void TestAppFlow::init() {
    app_ = std::make_unique<App>();
    app_->start();
}

void TestAppFlow::cleanup() {
    app_.reset();
    QTest::qWait(0); // let windows closed with delete-on-close go
}

GameFrm* TestAppFlow::openTable() {
    auto* splash = visibleWindow<StartFrm>();
    if (!splash)
        return nullptr;
    splash->close(); // as the platform's close would, before the bar is full
    return visibleWindow<GameFrm>();
}

void TestAppFlow::trigger(const char* action) {
    auto* item = window<GameFrm>()->findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(item, action);
    item->trigger();
}

void TestAppFlow::splashLeadsToTable() {
    QVERIFY(visibleWindow<StartFrm>());
    QVERIFY(!window<GameFrm>());
    GameFrm* table = openTable();
    QVERIFY(table);
    QVERIFY(!table->findChild<QWidget*>(QStringLiteral("Image4"))->isEnabled());
    QTRY_VERIFY(!window<StartFrm>());
}

void TestAppFlow::settingsHideTableUntilClosed() {
    GameFrm* table = openTable();
    QVERIFY(table);
    trigger("Mud_GStart");
    QVERIFY(visibleWindow<SetFrm>());
    QVERIFY(!table->isVisible());
    // Closed by the platform: the table comes back, with no deal possible.
    window<SetFrm>()->close();
    QVERIFY(table->isVisible());
    QVERIFY(!table->findChild<QWidget*>(QStringLiteral("Image4"))->isEnabled());
    // The next opening starts from scratch.
    QTRY_VERIFY(!window<SetFrm>());
    trigger("Mud_GStart");
    QCOMPARE(window<SetFrm>()->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QString());
}

void TestAppFlow::acceptedSettingsEnableDeal() {
    GameFrm* table = openTable();
    QVERIFY(table);
    trigger("Mud_GStart");
    SetFrm* settings = window<SetFrm>();
    QVERIFY(QTest::qWaitForWindowActive(settings));
    typeText(settings->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("玩家 one"));
    QTest::mouseClick(settings->findChild<QRadioButton*>(QStringLiteral("Option1(1)")),
                      Qt::LeftButton);
    auto* levels = settings->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QTest::keyClick(levels, Qt::Key_Down);
    QTest::keyClick(levels, Qt::Key_Down);
    QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("Command1")),
                      Qt::LeftButton);

    QVERIFY(table->isVisible());
    QVERIFY(table->findChild<QWidget*>(QStringLiteral("Image4"))->isEnabled());
    QCOMPARE(table->findChild<QLabel*>(QStringLiteral("Label13"))->text(),
             QStringLiteral("玩家 one"));
    QCOMPARE(table->findChild<QLabel*>(QStringLiteral("Label7"))->text(), QStringLiteral(" 20000"));
    QCOMPARE(table->findChild<QLabel*>(QStringLiteral("Label4"))->text(), QStringLiteral(" 2000"));
}

void TestAppFlow::aboutDisablesTableUntilTick() {
    GameFrm* table = openTable();
    QVERIFY(table);
    trigger("Mud_about");
    AboutFrm* about = visibleWindow<AboutFrm>();
    QVERIFY(about);
    QVERIFY(!table->isEnabled());
    about->tick();
    QVERIFY(table->isEnabled());
    QVERIFY(about->isVisible());

    // Hidden by a double-click, then asked for again: the same window comes back.
    QTest::mouseDClick(about, Qt::LeftButton);
    QVERIFY(!about->isVisible());
    trigger("Mud_about");
    QCOMPARE(visibleWindow<AboutFrm>(), about);
    QVERIFY(!table->isEnabled());
    about->tick();
    QVERIFY(table->isEnabled());
}

// On its own timer: the table takes input again within a second while the About window stays;
// Esc hides the window and hands the table its input and the keyboard at once, and from then on
// nothing ticks.
void TestAppFlow::aboutTimerRestsOnceHidden() {
    GameFrm* table = openTable();
    QVERIFY(table);
    trigger("Mud_about");
    AboutFrm* about = visibleWindow<AboutFrm>();
    QVERIFY(about);
    QTRY_COMPARE(QApplication::activeWindow(), about);
    auto* timer = about->findChild<QTimer*>(QStringLiteral("Timer1"));
    QSignalSpy ticks(timer, &QTimer::timeout);
    QVERIFY(!table->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(table->isEnabled(), 5000);
    QVERIFY(about->isVisible());
    // About again while the window still shows: the next tick gives the table back again.
    trigger("Mud_about");
    QVERIFY(!table->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(table->isEnabled(), 5000);
    QVERIFY(ticks.count() >= 2);

    trigger("Mud_about");
    QVERIFY(!table->isEnabled());
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());
    QVERIFY(table->isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), table);
    QVERIFY(!timer->isActive());
    const qsizetype before = ticks.count();
    QTest::qWait(2 * timer->interval());
    QCOMPARE(ticks.count(), before);
}

void TestAppFlow::exitShowsFarewellWithAboutStillThere() {
    GameFrm* table = openTable();
    QVERIFY(table);
    trigger("Mud_about");
    trigger("Mud_GEnd");
    QVERIFY(!table->isVisible());
    QVERIFY(visibleWindow<EndFrm>());
    QVERIFY(visibleWindow<AboutFrm>());
}

// Runs the program's event loop until something ends it; a loop still running after 10 s
// is stopped with status 1, so a program that never ends fails instead of hanging.
int runEventLoop() {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    return QApplication::exec();
}

void TestAppFlow::farewellCloseEndsProgram() {
    GameFrm* table = openTable();
    QVERIFY(table);
    table->close(); // the platform's close box
    EndFrm* farewell = visibleWindow<EndFrm>();
    QVERIFY(farewell);
    farewell->tick();
    farewell->tick();
    QVERIFY(farewell->isVisible());
    QTimer::singleShot(0, farewell, &EndFrm::tick);
    QCOMPARE(runEventLoop(), 0);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestAppFlow::endingAtOnceSkipsFarewell() {
    GameFrm* table = openTable();
    QVERIFY(table);
    trigger("Mud_about");
    // The open the player cannot pay ends the program as the last effect of its move, after a
    // flight, with the About window still open.
    table->imagesMove(table->findChild<ImageView*>(QStringLiteral("Image4")),
                      table->findChild<ImageView*>(QStringLiteral("Image2(0)")));
    table->endProgram();
    QVERIFY(table->busy());
    QCOMPARE(runEventLoop(), 0);
    QVERIFY(!table->busy());
    QVERIFY(!window<EndFrm>());
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

QTEST_MAIN(TestAppFlow)
#include "tst_app_flow.moc"
