#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/picture_button.h"
#include "table/pictures/picture_store.h"
#include "table/table_layout.h"
#include "table/table_services.h"
#include "table/text_label.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace cuiling;

// What the player's clicks ask of the match, and what the match asks of the table in return.
class TableEventsTest : public QObject {
    Q_OBJECT

private:
    GameFrm* window_ = nullptr;
    QStringList calls_;

    ImageView* view(const QString& name) { return window_->findChild<ImageView*>(name); }
    PictureButton* button(const QString& name) { return window_->findChild<PictureButton*>(name); }
    TextLabel* label(const QString& name) { return window_->findChild<TextLabel*>(name); }

    TableEvents recordingEvents() {
        const auto record = [this](const QString& what) {
            return [this, what] { calls_.append(what); };
        };
        return {.deal = record("deal"),
                .open = record("open"),
                .raise = record("raise"),
                .follow = record("follow"),
                .giveUp = record("giveUp"),
                .addRaiseChip = [this](int i) { calls_.append(QString("chip %1").arg(i)); },
                .confirmRaise = record("confirm"),
                .cancelRaise = record("cancel")};
    }

private slots:
    void init() {
        calls_.clear();
        window_ = new GameFrm;
        window_->setFlightTimeScale(0);
        window_->setEvents(recordingEvents());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    void cleanup() { delete window_; }

    void pictureButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mouseButton");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("releaseClearsBorder");
        const std::pair<const char*, const char*> buttons[] = {
            {"Image7", "open"}, {"Image8", "raise"}, {"Image9", "follow"}, {"Image10", "giveUp"}};
        const std::pair<const char*, Qt::MouseButton> mice[] = {
            {"left", Qt::LeftButton}, {"right", Qt::RightButton}, {"middle", Qt::MiddleButton}};
        for (const auto& [button, action] : buttons)
            for (const auto& [mouse, mouseButton] : mice)
                QTest::addRow("%s %s", button, mouse)
                    << button << int(mouseButton) << action << (QString(button) != "Image8");
    }

    // Any mouse button acts on the press; the release takes the pressed look away again,
    // except on Raise, which has none.
    void pictureButtons() {
        QFETCH(QString, button);
        QFETCH(int, mouseButton);
        QFETCH(QString, action);
        QFETCH(bool, releaseClearsBorder);
        PictureButton* target = this->button(button);
        target->show();
        const auto mouse = Qt::MouseButton(mouseButton);
        QTest::mousePress(target, mouse, {}, QPoint(5, 5));
        QCOMPARE(calls_, QStringList{action});
        target->setBorderStyle(1);
        QTest::mouseRelease(target, mouse, {}, QPoint(5, 5));
        QCOMPARE(calls_, QStringList{action});
        QCOMPARE(target->borderStyle(), releaseClearsBorder ? 0 : 1);
    }

    // An open ends the deal inside its own press: the button is hidden before the release,
    // and must not come back pressed in the next deal.
    void releaseAfterTheButtonWasHidden() {
        PictureButton* open = button("Image7");
        open->show();
        TableEvents events = recordingEvents();
        events.open = [this] {
            window_->port().setButtonPressed(ActionButton::Open, true);
            window_->port().backToBetweenDeals(100);
        };
        window_->setEvents(events);
        // Through the window, the way the platform delivers them, so the grab rules apply.
        const QPoint at = open->mapTo(window_, QPoint(5, 5));
        QTest::mousePress(window_->windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(!open->isVisible());
        QTest::mouseRelease(window_->windowHandle(), Qt::LeftButton, {}, at);
        open->show();
        QCOMPARE(open->borderStyle(), 0);
    }

    void dealButton() {
        ImageView* deal = view("Image4");
        QTest::mouseClick(deal, Qt::LeftButton, {}, QPoint(30, 40));
        QVERIFY(calls_.isEmpty()); // disabled at creation

        window_->port().setDealEnabled(true);
        QTest::mouseClick(deal, Qt::LeftButton, {}, QPoint(30, 40));
        QCOMPARE(calls_, QStringList{"deal"});
        // Pressed on the button but released beside it: no click.
        QTest::mousePress(deal, Qt::LeftButton, {}, QPoint(30, 40));
        QTest::mouseRelease(deal, Qt::LeftButton, {}, QPoint(80, 40));
        QCOMPARE(calls_, QStringList{"deal"});

        window_->port().setDealEnabled(false);
        QTest::mouseClick(deal, Qt::LeftButton, {}, QPoint(30, 40));
        QCOMPARE(calls_, QStringList{"deal"});
    }

    void raisePanel() {
        window_->port().chipVisible(1000);
        window_->port().setRaiseCommandsVisible(true);
        for (int i : {5, 0, 3})
            QTest::mouseClick(view(QString("Image5(%1)").arg(i)), Qt::LeftButton, {},
                              QPoint(10, 10));
        QTest::mouseClick(window_->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QTest::mouseClick(window_->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        QCOMPARE(calls_, (QStringList{"chip 5", "chip 0", "chip 3", "confirm", "cancel"}));

        window_->port().setRaiseCommandsVisible(false);
        QVERIFY(!window_->findChild<QPushButton*>("Command1")->isVisible());
        QVERIFY(!window_->findChild<QPushButton*>("Command2")->isVisible());
    }

    void nothingElseAnswers() {
        for (const char* name :
             {"Image1(0)", "Image2(0)", "Image3(1)", "Image6(2)", "Image12(0)", "Image11(4)"}) {
            view(name)->show();
            QTest::mouseClick(view(name), Qt::LeftButton, {}, QPoint(3, 3));
        }
        QTest::mouseClick(label("Label5"), Qt::LeftButton);
        QVERIFY(calls_.isEmpty());
        // Without a match the table's own controls still work, and nothing is asked.
        window_->setMatch(nullptr);
        window_->port().setDealEnabled(true);
        QTest::mouseClick(view("Image4"), Qt::LeftButton, {}, QPoint(30, 40));
        QVERIFY(calls_.isEmpty());
    }

    void portWritesTheRightControls() {
        const std::pair<TableLabel, const char*> labels[] = {
            {TableLabel::RaiseAmount, "Label1"}, {TableLabel::Cap, "Label4"},
            {TableLabel::Outcome, "Label5"},     {TableLabel::Score, "Label7"},
            {TableLabel::Pot, "Label10"},        {TableLabel::ComputerAction, "Label11"},
            {TableLabel::PlayerName, "Label13"}, {TableLabel::Stake, "Label16"}};
        for (const auto& [which, name] : labels)
            window_->port().setLabel(which, std::string(name) + " 分");
        for (const auto& [which, name] : labels)
            QCOMPARE(label(name)->text(), QString(name) + " 分");

        const char* buttons[] = {"Image7", "Image8", "Image9", "Image10"};
        for (int i = 0; i < 4; ++i) {
            window_->port().setButtonVisible(ActionButton(i), true);
            window_->port().setButtonPressed(ActionButton(i), i % 2 == 0);
        }
        for (int i = 0; i < 4; ++i) {
            QVERIFY(button(buttons[i])->isVisible());
            QCOMPARE(button(buttons[i])->borderStyle(), i % 2 == 0 ? 1 : 0);
        }

        PictureStore& pictures = window_->pictures();
        window_->port().showCardFace(Side::Computer, 0, 17);
        window_->port().showCardFace(Side::Player, 2, 3);
        window_->port().showCardBack(Side::Player, 1);
        QCOMPARE(view("Image3(0)")->picture().cacheKey(), pictures.face(17).cacheKey());
        QCOMPARE(view("Image2(2)")->picture().cacheKey(), pictures.face(3).cacheKey());
        QCOMPARE(view("Image2(1)")->picture().cacheKey(), pictures.back().cacheKey());
        window_->port().clearCard(Side::Computer, 0);
        QVERIFY(!view("Image3(0)")->hasPicture());
        QCOMPARE(view("Image3(0)")->size(), QSize(65, 89));
    }

    // Between deals: the result stays on the table, the deal's own figures go.
    void backToBetweenDeals() {
        window_->port().sendCard(DealtFaces{{1, 2, 3}, {4, 5, 6}}, "card.wav");
        window_->port().sendChip(350, Side::Player, 900);
        window_->port().setLabel(TableLabel::Outcome, "恭喜，你赢了！");
        window_->port().setLabel(TableLabel::ComputerAction, "开牌");
        window_->port().setLabel(TableLabel::Cap, " 1000");
        window_->port().setLabel(TableLabel::Stake, " 200  分");
        for (int i = 0; i < 4; ++i)
            window_->port().setButtonVisible(ActionButton(i), true);

        window_->port().backToBetweenDeals(-25);
        QCOMPARE(label("Label10")->text(), QString());
        QCOMPARE(label("Label16")->text(), QString());
        QCOMPARE(label("Label7")->text(), QString("-25"));
        QCOMPARE(label("Label5")->text(), QString("恭喜，你赢了！"));
        QCOMPARE(label("Label11")->text(), QString("开牌"));
        QCOMPARE(label("Label4")->text(), QString(" 1000"));
        QVERIFY(view("Image4")->isEnabled());
        for (int i = 0; i < 6; ++i)
            QVERIFY(!view(QString("Image6(%1)").arg(i))->hasPicture());
        for (const char* button : {"Image7", "Image8", "Image9", "Image10"})
            QVERIFY(!view(button)->isVisible());
        for (int i = 0; i < 3; ++i) {
            QVERIFY(view(QString("Image2(%1)").arg(i))->hasPicture());
            QVERIFY(view(QString("Image3(%1)").arg(i))->hasPicture());
        }
        window_->port().backToBetweenDeals(1200);
        QCOMPARE(label("Label7")->text(), QString(" 1200"));
    }

    void clearHidesOnlyTheButtons() {
        window_->port().sendChip(100, Side::Computer, 200);
        window_->port().setLabel(TableLabel::Stake, " 100  分");
        window_->port().showCardFace(Side::Player, 0, 5);
        for (int i = 0; i < 4; ++i)
            window_->port().setButtonVisible(ActionButton(i), true);
        window_->port().clear();
        for (const char* button : {"Image7", "Image8", "Image9", "Image10"})
            QVERIFY(!view(button)->isVisible());
        QCOMPARE(label("Label10")->text(), QString(" 200"));
        QCOMPARE(label("Label16")->text(), QString(" 100  分"));
        QVERIFY(view("Image6(4)")->hasPicture());
        QVERIFY(view("Image2(0)")->hasPicture());
    }

    void servicesCarryMessagesSoundsAndTheEnd() {
        QStringList seen;
        // Each service ends when it says so: the sound and the message only when asked to.
        TableServices::Done endSound, endMessage;
        window_->setServices({.playSound =
                                  [&](const QString& path, const TableServices::Done& done) {
                                      seen.append("sound " + path);
                                      endSound = done;
                                  },
                              .beep =
                                  [&](const TableServices::Done& done) {
                                      seen.append("beep");
                                      done();
                                  },
                              .showMessage =
                                  [&](const QString& text, const QString& title, MessageIcon icon,
                                      const TableServices::Done& done) {
                                      seen.append(
                                          QString("%1|%2|%3").arg(text, title).arg(int(icon)));
                                      endMessage = done;
                                  },
                              .endProgram = [&] { seen.append("end"); }});
        window_->port().showMessage("不能这么多！请注意", "提示", MessageIcon::Exclamation);
        window_->port().playSound("/x/wav/add.wav");
        window_->port().beep();
        window_->port().endProgram();
        QCOMPARE(seen, QStringList{"不能这么多！请注意|提示|1"});
        QVERIFY(window_->busy());
        endMessage();
        endMessage(); // a second answer of the same box counts for nothing
        QCOMPARE(seen, (QStringList{"不能这么多！请注意|提示|1", "sound /x/wav/add.wav"}));
        endSound();
        QCOMPARE(seen,
                 (QStringList{"不能这么多！请注意|提示|1", "sound /x/wav/add.wav", "beep", "end"}));
        QVERIFY(!window_->busy());

        // Without services the table stays silent and asks nothing.
        window_->setServices({});
        window_->port().showMessage("text", "title", MessageIcon::Stop);
        window_->port().playSound("card.wav");
        window_->port().beep();
        QCOMPARE(seen.size(), 4);
    }

    void closeTable() {
        QSignalSpy closed(window_, &GameFrm::closed);
        window_->port().closeTable();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!window_->isVisible());
    }

    // A close that arrives while a card is in the air waits until the card has landed.
    void closeDuringAFlightWaits() {
        window_->setFlightTimeScale(1);
        QSignalSpy closed(window_, &GameFrm::closed);
        ImageView* deal = view("Image4");
        deal->setEnabled(true);
        TableEvents events;
        events.deal = [&] { window_->imagesMove(deal, view("Image2(0)")); };
        window_->setEvents(events);
        bool landedWhenClosed = false;
        connect(window_, &GameFrm::closed, this,
                [&] { landedWhenClosed = !window_->busy() && deal->pos() == QPoint(384, 176); });
        QTest::mouseClick(deal, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(60);
        QVERIFY(window_->busy());
        QVERIFY(deal->pos() != QPoint(384, 176));
        window_->close();
        QCOMPARE(closed.count(), 0);
        QVERIFY(window_->isVisible());
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(landedWhenClosed);
        QVERIFY(!window_->isVisible());
    }

    // A chip in the air still answers at its own place: a click there while it flies counts
    // once it is back, as the player meant it, whatever lies on that place meanwhile; a click
    // beside it asks nothing.
    void clickOnTheHomeOfAFlyingChip_data() {
        QTest::addColumn<bool>("covered");
        QTest::addColumn<QSize>("client");
        QTest::newRow("on the table") << false << QSize(511, 514);
        QTest::newRow("under another picture") << true << QSize(511, 514);
        QTest::newRow("in a grown window, the table centred") << false << QSize(1500, 900);
    }
    void clickOnTheHomeOfAFlyingChip() {
        QFETCH(bool, covered);
        QFETCH(QSize, client);
        window_->resize(client.width(), client.height() + window_->menuBar()->height());
        QTRY_COMPARE(window_->centralWidget()->size(), client);
        window_->setFlightTimeScale(1);
        window_->port().chipVisible(1000);
        ImageView* chip = view("Image5(4)");
        const QPoint home = chip->geometry().center();
        QWidget* surface = window_->findChild<QWidget*>("Picture1");
        QWidget* target = surface;
        QPoint at = home;
        if (covered) {
            auto* cover = new PictureButton(surface);
            cover->setGeometry(chip->geometry().adjusted(-4, -4, 4, 4));
            cover->show();
            cover->raise();
            connect(cover, &PictureButton::pressed, this, [this] { calls_ << "cover pressed"; });
            target = cover;
            at = home - cover->pos();
        }
        window_->port().moveChipToRaisePile(4);
        QTest::qWait(90);
        QVERIFY(window_->busy());
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseClick(surface, Qt::LeftButton, {}, home + QPoint(0, 60));
        QVERIFY(calls_.isEmpty());
        QTRY_COMPARE(calls_, QStringList{"chip 4"});
        QVERIFY(!window_->busy());
        QTest::qWait(50);
        QCOMPARE(calls_, QStringList{"chip 4"});
    }

    // A press on a flying chip's home whose release never comes, because a message box took
    // the mouse meanwhile, leaves nothing behind: after the flight a click on another chip is
    // that chip's.
    void pressLostToAModalBox() {
        window_->setFlightTimeScale(1);
        window_->port().chipVisible(1000);
        QWidget* surface = window_->findChild<QWidget*>("Picture1");
        const QPoint home = view("Image5(4)")->geometry().center();
        window_->port().moveChipToRaisePile(4);
        QTest::qWait(60);
        QVERIFY(window_->busy());
        QTest::mousePress(surface, Qt::LeftButton, {}, home);
        QMessageBox box(QMessageBox::NoIcon, "提示", "模态", QMessageBox::Ok, window_);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.hide();
        QTRY_VERIFY(!window_->busy());
        QTest::mouseClick(view("Image5(2)"), Qt::LeftButton);
        QTRY_COMPARE(calls_, QStringList{"chip 2"});
    }

    // A focused control that the table hides leaves no focus behind on another control: Qt
    // would hand it to the next in the chain, and Enter would press 取消 if that came next.
    void hiddenControlTakesTheFocusAlong() {
        window_->port().chipVisible(1000);
        window_->port().setRaiseCommandsVisible(true);
        auto* confirm = window_->findChild<QPushButton*>("Command1");
        confirm->setFocus(Qt::MouseFocusReason);
        QVERIFY(confirm->hasFocus());
        window_->port().setRaiseCommandsVisible(false);
        QCOMPARE(window_->focusWidget(), nullptr);
        window_->port().setRaiseCommandsVisible(true);
        QTest::keyClick(window_, Qt::Key_Return);
        QCOMPARE(calls_, QStringList{"confirm"});
    }

    // A window deleted during a deal takes its script with it: nothing plays on afterwards.
    void windowDeletedDuringAFlight() {
        window_->setFlightTimeScale(1);
        int sounds = 0;
        window_->setServices({.playSound =
                                  [&](const QString&, const TableServices::Done& done) {
                                      ++sounds;
                                      QTimer::singleShot(30, done);
                                  },
                              .beep = {},
                              .showMessage = {},
                              .endProgram = {}});
        window_->port().sendCard(DealtFaces{{1, 2, 3}, {4, 5, 6}}, "card.wav");
        QTRY_COMPARE(sounds, 1);
        delete window_;
        window_ = nullptr;
        QTest::qWait(400); // longer than a flight and a sound
        QCOMPARE(sounds, 1);
    }
};

QTEST_MAIN(TableEventsTest)
#include "tst_table_events.moc"
