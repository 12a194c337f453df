#include "shell/app.h"
#include "shell/end_frm.h"
#include "shell/set_frm.h"
#include "shell/start_frm.h"
#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/text_label.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

#include "fill_settings.h"
#include "top_level.h"
#include "type_text.h"

using namespace cuiling;

namespace {

// Notes what the player sees happen, in order: the player's turn (the follow button shows),
// the give-up, the settings and the farewell.
class Witness : public QObject {
public:
    QStringList seen;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            const QString name = watched->objectName();
            if (name == QLatin1String("Image9"))
                seen << "turn";
            else if (name == QLatin1String("SetFrm"))
                seen << "settings";
            else if (name == QLatin1String("EndFrm"))
                seen << "farewell";
        }
        return false;
    }
};

void pressAccessibly(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

// Whatever the player does while a deal is played out, by mouse, key, shortcut, menu, screen
// reader or the window manager, is carried out when the deal is over, in the order it was done.
class TestMoveInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void inputWaitsForTheDeal_data();
    void inputWaitsForTheDeal();

private:
    GameFrm* table_ = nullptr;
    std::unique_ptr<App> app_;
    Witness witness_;

    ImageView* view(const char* name) {
        return table_->findChild<ImageView*>(QString::fromLatin1(name));
    }
    QAction* action(const char* name) {
        return table_->findChild<QAction*>(QString::fromLatin1(name));
    }
};

void TestMoveInput::init() {
    witness_.seen.clear();
    app_ = std::make_unique<App>();
    app_->start();
    window<StartFrm>()->close();
    table_ = window<GameFrm>();
    QVERIFY(table_);
    table_->setFlightTimeScale(0.5); // a deal of about a second, with room for the inputs

    action("Mud_GStart")->trigger();
    auto* settings = window<SetFrm>();
    QVERIFY(settings);
    fillSettings(settings, QStringLiteral("玩家"), 0);
    QVERIFY(table_->isVisible());
    QVERIFY(view("Image4")->isEnabled());
    QVERIFY(QTest::qWaitForWindowActive(table_));
    qApp->installEventFilter(&witness_);
}

void TestMoveInput::cleanup() {
    qApp->removeEventFilter(&witness_);
    app_.reset();
    QTest::qWait(0); // let windows closed with delete-on-close go
}

void TestMoveInput::inputWaitsForTheDeal_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("seen");
    const QStringList gaveUpThenSettings{"turn", "gave up", "settings"};
    const QStringList settingsOnly{"turn", "settings"};
    const QStringList farewellOnly{"turn", "farewell"};
    // A give-up comes first, then Ctrl+N; a settings or a close comes first and the give-up
    // that follows finds the table gone.
    QTest::newRow("key X, then Ctrl+N") << "key X"
                                        << "Ctrl+N" << gaveUpThenSettings;
    QTest::newRow("screen reader presses 放弃, then Ctrl+N") << "press Image10"
                                                             << "Ctrl+N" << gaveUpThenSettings;
    QTest::newRow("Ctrl+N, then key X") << "Ctrl+N"
                                        << "key X" << settingsOnly;
    QTest::newRow("mouse on the menu, then key X") << "mouse menu"
                                                   << "key X" << settingsOnly;
    QTest::newRow("menu item triggered, then key X") << "trigger"
                                                     << "key X" << settingsOnly;
    QTest::newRow("screen reader presses 开始游戏, then key X") << "press menu"
                                                                << "key X" << settingsOnly;
    QTest::newRow("window manager's close, then key X") << "close"
                                                        << "key X" << farewellOnly;
    QTest::newRow("Ctrl+Q, then Ctrl+N") << "Ctrl+Q"
                                         << "Ctrl+N" << farewellOnly;
    // Once the settings have hidden the table, what was meant for the table is dropped.
    QTest::newRow("Ctrl+N, then Ctrl+Q") << "Ctrl+N"
                                         << "Ctrl+Q" << settingsOnly;
    QTest::newRow("Ctrl+N, then close") << "Ctrl+N"
                                        << "close" << settingsOnly;
}

void TestMoveInput::inputWaitsForTheDeal() {
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(QStringList, seen);
    connect(table_->findChild<TextLabel*>(QStringLiteral("Label5")), &TextLabel::written, this,
            [this](const QString& text) {
                if (!text.isEmpty())
                    witness_.seen << "gave up";
            });
    const std::map<QString, std::function<void()>> inputs = {
        {"key X", [this] { QTest::keyClick(table_, Qt::Key_X); }},
        {"Ctrl+N", [this] { QTest::keyClick(table_, Qt::Key_N, Qt::ControlModifier); }},
        {"Ctrl+Q", [this] { QTest::keyClick(table_, Qt::Key_Q, Qt::ControlModifier); }},
        {"press Image10", [this] { pressAccessibly(view("Image10")); }},
        {"trigger", [this] { action("Mud_GStart")->trigger(); }},
        {"press menu",
         [this] {
             // The menu item as the accessibility bus reaches it: a child of its menu.
             auto* menu = table_->findChild<QMenu*>(QStringLiteral("Mud_G"));
             QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
             QVERIFY(items && items->childCount() > 0);
             QAccessibleInterface* item = items->child(0);
             QCOMPARE(item->text(QAccessible::Name).trimmed(), QStringLiteral("开始游戏"));
             item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
        {"mouse menu",
         [this] {
             // The menu opens and answers while the deal plays on: a popup is never held.
             // The pointer goes to each place before it presses there, as a hand does: Qt 6.8
             // takes a press at the spot where the pointer stood when the menu opened for the
             // end of the click that opened it, and closes the menu instead.
             QMenuBar* bar = table_->menuBar();
             auto* menu = table_->findChild<QMenu*>(QStringLiteral("Mud_G"));
             const QPoint title = bar->actionGeometry(menu->menuAction()).center();
             QTest::mouseMove(bar, title);
             QTest::mouseClick(bar, Qt::LeftButton, {}, title);
             QTRY_VERIFY(menu->isVisible());
             QVERIFY(table_->busy());
             const QPoint item = menu->actionGeometry(action("Mud_GStart")).center();
             QTest::mouseMove(menu, item);
             QTest::mouseClick(menu, Qt::LeftButton, {}, item);
             QTRY_VERIFY(!menu->isVisible());
         }},
        {"close", [this] { table_->close(); }},
    };

    QTest::mouseClick(view("Image4"), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(table_->busy());
    QTest::qWait(80); // the antes are on their way to the pot
    QVERIFY(table_->busy());
    inputs.at(first)();
    QTest::qWait(20); // what the first input posted reaches the game before the second
    inputs.at(then)();
    QVERIFY2(table_->busy(), "the deal was over before its input could be given");
    QVERIFY(witness_.seen.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(witness_.seen, seen, 10000);
    QTest::qWait(200); // nothing more comes
    QCOMPARE(witness_.seen, seen);
    QVERIFY(!table_->busy());
    if (seen.last() == QLatin1String("settings")) {
        QVERIFY(!table_->isVisible());
        auto* settings = window<SetFrm>();
        QVERIFY(settings && settings->isVisible());
        // 取消 brings back the table, and it plays on.
        QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("Command2")),
                          Qt::LeftButton);
        QVERIFY(table_->isVisible());
        QTest::qWait(100);
        QVERIFY(table_->isVisible());
        QVERIFY(!window<EndFrm>());
    }
}

QTEST_MAIN(TestMoveInput)
#include "tst_move_input.moc"
