#include "shell/about_frm.h"
#include "shell/app.h"
#include "shell/end_frm.h"
#include "shell/set_frm.h"
#include "shell/start_frm.h"
#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/text_label.h"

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

#include "fill_settings.h"
#include "top_level.h"
#include "type_text.h"

using namespace cuiling;

namespace {

template <typename T> T* visibleWindow() {
    T* found = window<T>();
    return found && found->isVisible() ? found : nullptr;
}

// What the player can see of the table: every picture and label, shown or not, with its
// picture or text, and whether it answers.
QStringList tableAsSeen(const GameFrm* table) {
    QStringList seen;
    for (const ImageView* view : table->findChildren<ImageView*>())
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(view->objectName())
                    .arg(view->isVisible())
                    .arg(view->isEnabled())
                    .arg(view->picture().cacheKey());
    for (const TextLabel* label : table->findChildren<TextLabel*>())
        seen << label->objectName() + QLatin1Char(' ') + label->text();
    for (const QPushButton* button : table->findChildren<QPushButton*>())
        seen << QStringLiteral("%1 %2").arg(button->objectName()).arg(button->isVisible());
    return seen;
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
    void settingsLeftUnacceptedChangeNothing_data();
    void settingsLeftUnacceptedChangeNothing();
    void newMatchDropsTheDealUnderWay();
    void aboutDisablesTableUntilTick();
    void aboutTimerRestsOnceHidden();
    void exitShowsFarewellWithAboutStillThere();
    void farewellCloseEndsProgram();
    void endingAtOnceSkipsFarewell();

private:
    GameFrm* openTable();
    // Sets up a match of the given stake level through the settings window and shows the table.
    void setUpMatch(GameFrm* table, int level);
    // Deals, and waits for the player's turn.
    void dealToThePlayer(GameFrm* table);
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

void TestAppFlow::setUpMatch(GameFrm* table, int level) {
    trigger("Mud_GStart");
    SetFrm* settings = window<SetFrm>();
    QVERIFY(settings);
    fillSettings(settings, QStringLiteral("玩家"), level);
    QVERIFY(table->isVisible());
    QTRY_VERIFY(!window<SetFrm>()); // the closed window has gone
}

void TestAppFlow::dealToThePlayer(GameFrm* table) {
    table->setFlightTimeScale(0);
    QTest::mouseClick(table->findChild<ImageView*>(QStringLiteral("Image4")), Qt::LeftButton, {},
                      QPoint(5, 5));
    QTRY_VERIFY(!table->busy());
    QVERIFY(table->findChild<ImageView*>(QStringLiteral("Image9"))->isVisible());
}

// The settings closed without an accepted OK, by 取消 or by the platform, after a refused OK
// or not: the match plays on as it was before 开始游戏.
void TestAppFlow::settingsLeftUnacceptedChangeNothing_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("refusedOkFirst");
    for (const char* when : {"before any match", "between deals", "in a deal", "in the raise"}) {
        QTest::addRow("%s, 取消", when) << when << "cancel" << false;
        QTest::addRow("%s, closed", when) << when << "close" << false;
    }
    QTest::addRow("in a deal, a refused OK, then 取消") << "in a deal"
                                                        << "cancel" << true;
}

void TestAppFlow::settingsLeftUnacceptedChangeNothing() {
    QFETCH(QString, when);
    QFETCH(QString, how);
    QFETCH(bool, refusedOkFirst);
    GameFrm* table = openTable();
    QVERIFY(table);
    if (when != QLatin1String("before any match"))
        setUpMatch(table, 0);
    if (when == QLatin1String("in a deal") || when == QLatin1String("in the raise"))
        dealToThePlayer(table);
    if (when == QLatin1String("in the raise")) {
        QTest::keyClick(table, Qt::Key_R);
        QTest::keyClick(table, Qt::Key_2);
        QTRY_VERIFY(table->findChild<QPushButton*>(QStringLiteral("Command1"))->isVisible());
    }
    const QStringList before = tableAsSeen(table);

    trigger("Mud_GStart");
    SetFrm* settings = window<SetFrm>();
    QVERIFY(settings);
    auto* levels = settings->findChild<QComboBox*>(QStringLiteral("Combo1"));
    levels->setCurrentIndex(4);
    emit levels->activated(4);
    if (refusedOkFirst) {
        // A name but no difficulty: refused with a message.
        typeText(settings->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("x"));
        QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        QTRY_VERIFY(QApplication::activeModalWidget());
        QApplication::activeModalWidget()->close();
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("Command2")),
                          Qt::LeftButton);
    else
        settings->close();
    QVERIFY(table->isVisible());
    QCOMPARE(tableAsSeen(table), before);

    // And it plays on: the raise or the follow is paid from the points the player had, and
    // the next deal is dealt. A message box would hold the table busy.
    const auto* score = table->findChild<TextLabel*>(QStringLiteral("Label7"));
    if (when == QLatin1String("in the raise") || when == QLatin1String("in a deal")) {
        const QString points = score->text();
        QTest::keyClick(table, when == QLatin1String("in a deal") ? Qt::Key_F : Qt::Key_Return);
        QTRY_VERIFY(!table->busy());
        QVERIFY(table->isVisible());
        QVERIFY(score->text() != points);
    } else if (when == QLatin1String("between deals")) {
        dealToThePlayer(table);
        QCOMPARE(score->text(), QStringLiteral(" 9900"));
    } else {
        QVERIFY(!table->findChild<ImageView*>(QStringLiteral("Image4"))->isEnabled());
    }
}

// 确定 in the middle of a deal starts the new match between deals: the dropped deal leaves
// the table and pays neither side.
void TestAppFlow::newMatchDropsTheDealUnderWay() {
    GameFrm* table = openTable();
    QVERIFY(table);
    setUpMatch(table, 0);
    dealToThePlayer(table);
    QTest::keyClick(table, Qt::Key_R);
    QTest::keyClick(table, Qt::Key_3);
    QTRY_VERIFY(table->findChild<QPushButton*>(QStringLiteral("Command1"))->isVisible());

    setUpMatch(table, 1);
    QTRY_VERIFY(!table->busy());
    const auto view = [table](const QString& name) { return table->findChild<ImageView*>(name); };
    const auto text = [table](const char* name) {
        return table->findChild<TextLabel*>(QString::fromLatin1(name))->text();
    };
    for (int slot = 0; slot < 3; ++slot) {
        QVERIFY(!view(QStringLiteral("Image2(%1)").arg(slot))->hasPicture());
        QVERIFY(!view(QStringLiteral("Image3(%1)").arg(slot))->hasPicture());
    }
    for (int i = 0; i < 6; ++i) {
        QVERIFY(!view(QStringLiteral("Image6(%1)").arg(i))->hasPicture());
        QVERIFY(!view(QStringLiteral("Image12(%1)").arg(i))->hasPicture());
        QVERIFY(!view(QStringLiteral("Image5(%1)").arg(i))->isVisible());
    }
    for (const char* button : {"Image7", "Image8", "Image9", "Image10"})
        QVERIFY2(!view(QString::fromLatin1(button))->isVisible(), button);
    QVERIFY(!table->findChild<QPushButton*>(QStringLiteral("Command1"))->isVisible());
    QVERIFY(!table->findChild<QPushButton*>(QStringLiteral("Command2"))->isVisible());
    for (const char* label : {"Label1", "Label10", "Label11", "Label16"})
        QVERIFY2(text(label).isEmpty(), label);
    QCOMPARE(text("Label7"), QStringLiteral(" 20000"));
    QVERIFY(view(QStringLiteral("Image4"))->isEnabled());

    // The next deal is the new match's first: both antes from the new level's points.
    dealToThePlayer(table);
    QCOMPARE(text("Label7"), QStringLiteral(" 19800"));
    QCOMPARE(text("Label10"), QStringLiteral(" 600"));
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
    table->port().endProgram();
    QVERIFY(table->busy());
    QCOMPARE(runEventLoop(), 0);
    QVERIFY(!table->busy());
    QVERIFY(!window<EndFrm>());
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

QTEST_MAIN(TestAppFlow)
#include "tst_app_flow.moc"
