#include "table/announcer.h"
#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/picture_button.h"
#include "table/table_access.h"
#include "table/table_layout.h"
#include "table/text_label.h"

#include <QAccessible>
#include <QPushButton>
#include <QtTest>

using namespace cuiling;

// The table without a mouse: keys press the controls as clicks do, and screen readers learn
// what each control is and shows, never the computer's hidden card.
class TableAccessTest : public QObject {
    Q_OBJECT

private:
    GameFrm* window_ = nullptr;
    QStringList calls_;
    std::function<void()> duringFollow_;

    QWidget* control(const QString& name) { return window_->findChild<QWidget*>(name); }
    ImageView* view(const QString& name) { return window_->findChild<ImageView*>(name); }
    QAccessibleInterface* accessible(const QString& name) {
        return QAccessible::queryAccessibleInterface(control(name));
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window_, Qt::Key(key), modifiers);
    }

private slots:
    void init() {
        calls_.clear();
        duringFollow_ = {};
        window_ = new GameFrm;
        window_->setFlightTimeScale(0);
        const auto record = [this](const QString& what) {
            return [this, what] { calls_.append(what); };
        };
        window_->setEvents(
            {.deal = record("deal"),
             .open = record("open"),
             .raise = record("raise"),
             .follow =
                 [this] {
                     calls_.append("follow");
                     if (duringFollow_)
                         duringFollow_();
                 },
             .giveUp = record("giveUp"),
             .addRaiseChip = [this](int i) { calls_.append(QString("chip %1").arg(i)); },
             .confirmRaise = record("confirm"),
             .cancelRaise = record("cancel")});
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_));
    }
    void cleanup() { delete window_; }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("action");
        QTest::newRow("D deals") << int(Qt::Key_D) << 0 << "Image4"
                                 << "deal";
        QTest::newRow("F follows") << int(Qt::Key_F) << 0 << "Image9"
                                   << "follow";
        QTest::newRow("R raises") << int(Qt::Key_R) << 0 << "Image8"
                                  << "raise";
        QTest::newRow("O opens") << int(Qt::Key_O) << 0 << "Image7"
                                 << "open";
        QTest::newRow("X gives up") << int(Qt::Key_X) << 0 << "Image10"
                                    << "giveUp";
        QTest::newRow("1 chip 1") << int(Qt::Key_1) << 0 << "Image5(0)"
                                  << "chip 0";
        QTest::newRow("6 chip 500") << int(Qt::Key_6) << 0 << "Image5(5)"
                                    << "chip 5";
        QTest::newRow("keypad 4 chip 50")
            << int(Qt::Key_4) << int(Qt::KeypadModifier) << "Image5(3)"
            << "chip 3";
        QTest::newRow("Enter confirms") << int(Qt::Key_Return) << 0 << "Command1"
                                        << "confirm";
        QTest::newRow("keypad Enter confirms")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Command1"
            << "confirm";
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << 0 << "Command2"
                                        << "cancel";
    }

    // A key does what a click does, and only while its control is shown and enabled.
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, control);
        QFETCH(QString, action);
        QWidget* target = this->control(control);
        target->hide();
        this->key(key, Qt::KeyboardModifiers(modifiers));
        QVERIFY2(calls_.isEmpty(), "a hidden control was pressed");
        target->show();
        target->setEnabled(false);
        this->key(key, Qt::KeyboardModifiers(modifiers));
        QVERIFY2(calls_.isEmpty(), "a disabled control was pressed");
        target->setEnabled(true);
        this->key(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(calls_, QStringList{action});
        QVERIFY(target->toolTip().contains(QStringLiteral("按键")));
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("action");
        QTest::newRow("取消 focused") << "Command2" << int(Qt::Key_Return) << 0 << "cancel";
        QTest::newRow("取消 focused, keypad Enter")
            << "Command2" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "cancel";
        QTest::newRow("确定 focused") << "Command1" << int(Qt::Key_Return) << 0 << "confirm";
        QTest::newRow("a chip focused") << "Image5(2)" << int(Qt::Key_Return) << 0 << "confirm";
        QTest::newRow("nothing focused") << "" << int(Qt::Key_Return) << 0 << "confirm";
    }

    // Tab to 取消 and Enter cancels the raise, as in a dialog; otherwise Enter confirms it.
    void enterPressesTheFocusedButton() {
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, action);
        for (const char* name : {"Command1", "Command2", "Image5(2)"})
            control(name)->show();
        if (focused.isEmpty()) {
            if (QWidget* any = QApplication::focusWidget())
                any->clearFocus();
        } else {
            control(focused)->setFocus(Qt::TabFocusReason);
        }
        QCOMPARE(QApplication::focusWidget(), focused.isEmpty() ? nullptr : control(focused));
        this->key(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(calls_, QStringList{action});
    }

    // Open and Give up show the pressed look while they act; a key lets go of it afterwards,
    // as the mouse button's release does.
    void keyLetsGoOfThePressedLook() {
        TableEvents events;
        events.open = [this] { window_->port().setButtonPressed(ActionButton::Open, true); };
        window_->setEvents(events);
        view("Image7")->show();
        key(Qt::Key_O);
        QCOMPARE(window_->findChild<PictureButton*>("Image7")->borderStyle(), 0);
    }

    // A screen reader's press made while the table plays a move waits for its end, as a key
    // or a click does.
    void pressDuringAMoveWaits() {
        view("Image9")->show();
        view("Image10")->show();
        window_->setFlightTimeScale(2); // half a second: time enough for a crowded processor
        duringFollow_ = [this] { window_->imagesMove(view("Image11(0)"), view("Image6(0)")); };
        key(Qt::Key_F);
        QVERIFY(window_->busy());
        accessible("Image10")->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QTest::qWait(20);
        QVERIFY(window_->busy());
        QCOMPARE(calls_, QStringList{"follow"});
        QTRY_COMPARE(calls_, (QStringList{"follow", "giveUp"}));
        QVERIFY(!window_->busy());
    }

    // Tab walks the shown controls in the table's order; the mark appears only then, so the
    // table looks as before to a player with a mouse.
    void focusOrderAndMark() {
        window_->port().setDealEnabled(true);
        for (const char* name : {"Image9", "Image8", "Image10", "Image5(0)"})
            control(name)->show();
        control("Image4")->setFocus(Qt::ActiveWindowFocusReason);
        const QImage quiet = window_->centralWidget()->grab().toImage();
        view("Image4")->clearFocus();
        QCOMPARE(quiet, window_->centralWidget()->grab().toImage());

        QStringList order;
        for (int i = 0; i < 6; ++i) {
            key(Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order,
                 (QStringList{"Image4", "Image9", "Image8", "Image10", "Image5(0)", "Image4"}));
        QVERIFY(window_->centralWidget()->grab().toImage() != quiet);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(calls_, QStringList{"deal"});
    }

    void rolesAndNames_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("pile") << "Image4" << int(QAccessible::Button) << "发牌";
        QTest::newRow("follow") << "Image9" << int(QAccessible::Button) << "跟牌";
        QTest::newRow("raise") << "Image8" << int(QAccessible::Button) << "加注";
        QTest::newRow("open") << "Image7" << int(QAccessible::Button) << "开牌";
        QTest::newRow("give up") << "Image10" << int(QAccessible::Button) << "放弃";
        QTest::newRow("chip 100") << "Image5(4)" << int(QAccessible::Button) << "筹码 100";
        QTest::newRow("confirm") << "Command1" << int(QAccessible::Button) << "确定";
        QTest::newRow("empty card place") << "Image2(0)" << int(QAccessible::Graphic) << "空位";
        QTest::newRow("pile back") << "Image1(0)" << int(QAccessible::Graphic) << "背面";
        QTest::newRow("cap") << "Label4" << int(QAccessible::StaticText) << "封顶分数";
        QTest::newRow("score") << "Label7" << int(QAccessible::StaticText) << "你总共的分数";
        QTest::newRow("stake") << "Label16" << int(QAccessible::StaticText) << "本局底分";
        QTest::newRow("pot") << "Label10" << int(QAccessible::StaticText) << "底池";
        QTest::newRow("name") << "Label13" << int(QAccessible::StaticText) << "玩家姓名";
        QTest::newRow("player's kind") << "Label15" << int(QAccessible::StaticText) << "你的牌型";
        QTest::newRow("computer's kind")
            << "Label14" << int(QAccessible::StaticText) << "电脑的牌型";
    }

    void rolesAndNames() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QAccessibleInterface* iface = accessible(control);
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        if (role == QAccessible::Button && control.startsWith("Image")) {
            QAccessibleActionInterface* actions = iface->actionInterface();
            QVERIFY(actions);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
    }

    // The number is the label's text; the heading beside it labels it.
    void labelsReadTheirNumbers() {
        window_->port().setLabel(TableLabel::Score, " 9900");
        QAccessibleInterface* score = accessible("Label7");
        QCOMPARE(score->textInterface()->text(0, score->textInterface()->characterCount()),
                 QString(" 9900"));
        const auto labelledBy = score->relations(QAccessible::Label);
        QCOMPARE(labelledBy.size(), 1);
        QCOMPARE(labelledBy.first().first->text(QAccessible::Name), QString("你总共的分数:"));
    }

    // The press action acts later, from the event loop, as a click would.
    void pressActionActsLikeAClick() {
        view("Image8")->show();
        accessible("Image8")->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QVERIFY(calls_.isEmpty());
        QTRY_COMPARE(calls_, QStringList{"raise"});
    }

    // Every text a screen reader can get from the computer's first card, while it lies face
    // down and once the showdown shows it.
    void hiddenCardTellsNothing() {
        window_->port().sendCard({.player = {2, 10, 17}, .computer = {28, 1, 8}}, "card.wav");
        const auto texts = [this] {
            QAccessibleInterface* iface = accessible("Image3(0)");
            QStringList all;
            for (auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                           QAccessible::Help, QAccessible::Accelerator})
                all << iface->text(t);
            return all.join('|') + control("Image3(0)")->toolTip();
        };
        QCOMPARE(accessible("Image2(1)")->text(QAccessible::Name), QString("红桃 10"));
        QCOMPARE(accessible("Image3(1)")->text(QAccessible::Name), QString("黑桃 8"));
        QCOMPARE(accessible("Image3(0)")->text(QAccessible::Name), QString("背面"));
        QVERIFY2(!texts().contains("方块 A") && !texts().contains("方块"), qPrintable(texts()));
        window_->port().showCardFace(Side::Computer, 0, 28);
        QCOMPARE(accessible("Image3(0)")->text(QAccessible::Name), QString("方块 A"));
    }

    // What happened is told as a notice that appears once the effects before it have played:
    // the words are its name, whatever has the focus. Each notice keeps its words while the
    // next few appear, since a screen reader reads them only after the event that one showed.
    void noticesTellWhatHappened() {
        const auto notices = [this] { return window_->findChildren<Announcement*>(); };
        const auto shown = [&notices] {
            QStringList words;
            for (Announcement* notice : notices())
                if (notice->isVisible())
                    words << QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name);
            return words;
        };
        window_->setFlightTimeScale(1);
        window_->port().sendCard({.player = {2, 10, 17}, .computer = {28, 1, 8}}, "card.wav");
        window_->port().announce("你的牌：黑桃 9");
        QVERIFY(window_->busy());
        QVERIFY(shown().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!window_->busy(), 10000);
        QCOMPARE(shown(), QStringList{"你的牌：黑桃 9"});

        const QStringList later = {"一", "二", "三", "四", "五"};
        QHash<QString, QAccessibleInterface*> noticeOf;
        for (const QString& words : later) {
            const QStringList before = shown();
            window_->port().announce(words.toStdString());
            const QStringList now = shown();
            QCOMPARE(now.size(), std::min<qsizetype>(before.size() + 1, 4));
            QVERIFY(now.contains(words));
            for (Announcement* notice : notices())
                if (notice->isVisible() && notice->text() == words)
                    noticeOf.insert(words, QAccessible::queryAccessibleInterface(notice));
        }
        // The four last are still there, shown, each with its own words.
        for (const QString& words : later.mid(1)) {
            QCOMPARE(noticeOf[words]->role(), QAccessible::Notification);
            QCOMPARE(noticeOf[words]->text(QAccessible::Name), words);
            QVERIFY(!noticeOf[words]->state().invisible);
            QVERIFY(!noticeOf[words]->state().focusable);
        }
    }

    // A chip of the raise panel says what it would make of the raise, with its key.
    void chipSaysWhatItMakesOfTheRaise() {
        std::array<std::string, 6> hints{"加注 1，本局底分 101", "", "", "加注 50，本局底分 150"};
        window_->port().describeRaiseChips(hints);
        QCOMPARE(accessible("Image5(0)")->text(QAccessible::Description),
                 QString("加注 1，本局底分 101（按键 1）"));
        QCOMPARE(accessible("Image5(3)")->text(QAccessible::Description),
                 QString("加注 50，本局底分 150（按键 4）"));
        // Without a hint the chip says what its tooltip says.
        QCOMPARE(accessible("Image5(4)")->text(QAccessible::Description),
                 QString("筹码 100（按键 5）"));
    }

    // The deal pile deals by flying itself: to a screen reader it stays at home the while.
    void flyingPileStaysHome() {
        const QRect home = accessible("Image4")->rect();
        const QPoint homeInWindow = control("Image4")->pos();
        window_->setFlightTimeScale(2);
        window_->port().sendCard({.player = {2, 10, 17}, .computer = {28, 1, 8}}, "card.wav");
        QTRY_VERIFY(control("Image4")->pos() != homeInWindow);
        QCOMPARE(accessible("Image4")->rect(), home);
        QTRY_VERIFY_WITH_TIMEOUT(!window_->busy(), 15000);
        QCOMPARE(control("Image4")->pos(), homeInWindow);
        // The surface under them all is where it stands, at its whole size.
        QWidget* surface = control("Picture1");
        QCOMPARE(accessible("Picture1")->rect(),
                 QRect(surface->mapToGlobal(QPoint(0, 0)), surface->size()));
    }
};

QTEST_MAIN(TableAccessTest)
#include "tst_table_access.moc"
