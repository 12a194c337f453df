#include "match/match.h"
#include "match/random_source.h"
#include "match/testkit/fake_table_port.h"
#include "match/testkit/scripted_random.h"
#include "table/announcer.h"
#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/table_layout.h"
#include "table/table_services.h"
#include "table/text_label.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace cuiling;

namespace {

// Passes every call of the match on to the table, and writes it down as the recording table
// does: the order of the calls.
class TeePort final : public FakeTablePort {
public:
    explicit TeePort(TablePort& table) : table_(table) {}

    void clearCard(Side side, int slot) override {
        FakeTablePort::clearCard(side, slot);
        table_.clearCard(side, slot);
    }
    void showCardFace(Side side, int slot, int imageIndex) override {
        FakeTablePort::showCardFace(side, slot, imageIndex);
        table_.showCardFace(side, slot, imageIndex);
    }
    void showCardBack(Side side, int slot) override {
        FakeTablePort::showCardBack(side, slot);
        table_.showCardBack(side, slot);
    }
    void sendCard(const DealtFaces& faces, const std::string& soundFile) override {
        FakeTablePort::sendCard(faces, soundFile);
        table_.sendCard(faces, soundFile);
    }
    void sendChip(int amount, Side side, int pot) override {
        FakeTablePort::sendChip(amount, side, pot);
        table_.sendChip(amount, side, pot);
    }
    void chipVisible(int room) override {
        FakeTablePort::chipVisible(room);
        table_.chipVisible(room);
    }
    void moveChipToRaisePile(int index) override {
        FakeTablePort::moveChipToRaisePile(index);
        table_.moveChipToRaisePile(index);
    }
    void clearRaisePile() override {
        FakeTablePort::clearRaisePile();
        table_.clearRaisePile();
    }
    void setRaiseCommandsVisible(bool visible) override {
        FakeTablePort::setRaiseCommandsVisible(visible);
        table_.setRaiseCommandsVisible(visible);
    }
    void describeRaiseChips(const std::array<std::string, 6>& hints) override {
        FakeTablePort::describeRaiseChips(hints);
        table_.describeRaiseChips(hints);
    }
    void setLabel(TableLabel label, const std::string& text) override {
        FakeTablePort::setLabel(label, text);
        table_.setLabel(label, text);
    }
    void setButtonVisible(ActionButton button, bool visible) override {
        FakeTablePort::setButtonVisible(button, visible);
        table_.setButtonVisible(button, visible);
    }
    void setButtonPressed(ActionButton button, bool pressed) override {
        FakeTablePort::setButtonPressed(button, pressed);
        table_.setButtonPressed(button, pressed);
    }
    void setDealEnabled(bool enabled) override {
        FakeTablePort::setDealEnabled(enabled);
        table_.setDealEnabled(enabled);
    }
    void backToBetweenDeals(int playerScore) override {
        FakeTablePort::backToBetweenDeals(playerScore);
        table_.backToBetweenDeals(playerScore);
    }
    void clear() override {
        FakeTablePort::clear();
        table_.clear();
    }
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
        FakeTablePort::showMessage(text, title, icon);
        table_.showMessage(text, title, icon);
    }
    void announce(const std::string& text) override {
        FakeTablePort::announce(text);
        table_.announce(text);
    }
    void playSound(const std::string& path) override {
        FakeTablePort::playSound(path);
        table_.playSound(path);
    }
    void beep() override {
        FakeTablePort::beep();
        table_.beep();
    }
    void closeTable() override {
        FakeTablePort::closeTable();
        table_.closeTable();
    }
    void endProgram() override {
        FakeTablePort::endProgram();
        table_.endProgram();
    }

private:
    TablePort& table_;
};

QString sideRow(const QString& side) {
    return side == "player" ? "Image2" : "Image3";
}

// What the table is to show and play for the calls the match made, in their order: each card
// place and pot place as it gets its picture, each label as it is written, each sound from its
// start to its end, each message until it is dismissed.
QStringList expectedEffects(const std::vector<std::string>& calls) {
    QStringList out;
    for (const std::string& call : calls) {
        const QString line = QString::fromStdString(call);
        const QStringList words = line.split(' ');
        if (words[0] == "clearCard") {
            out << QString("%1(%2) empty").arg(sideRow(words[1]), words[2]);
        } else if (words[0] == "face" || words[0] == "back") {
            out << QString("%1(%2) picture").arg(sideRow(words[1]), words[2]);
        } else if (words[0] == "sendCard") {
            for (int i = 0; i < 3; ++i)
                out << "sound " + words.last() << "sound over"
                    << QString("Image2(%1) picture").arg(i) << QString("Image3(%1) picture").arg(i)
                    << "sound " + words.last() << "sound over";
        } else if (words[0] == "sendChip") {
            int rest = words[1].toInt();
            QStringList chips;
            for (int i = 5; i >= 0; --i) {
                if (rest / chipValues[std::size_t(i)] >= 1)
                    chips.prepend(QString("Image6(%1) picture").arg(i));
                rest %= chipValues[std::size_t(i)];
            }
            for (const QString& chip : chips)
                out << chip << "Label10=" + QString::fromStdString(numberText(words[3].toInt()));
        } else if (words[0] == "sound") {
            out << line << "sound over";
        } else if (words[0] == "message") {
            out << line.section('|', 1, 1) << "dismissed";
        } else if (words[0] == "backToBetweenDeals") {
            out << "Label10="
                << "Label16="
                << "Image6 cleared"
                << "Label7=" + QString::fromStdString(numberText(words[1].toInt()));
        } else if (words[0].startsWith("Label")) {
            out << line;
        } else if (words[0] == "closeTable") {
            out << "closed";
        } else if (words[0] == "say") {
            out << "heard " + line.section(' ', 1);
        }
    }
    return out;
}

} // namespace

// The table wired to a real match: the match decides at once, and the table plays the effects of
// its calls one after another, in the order of the calls, each over before the next begins.
class TableMovesTest : public QObject {
    Q_OBJECT

private:
    GameFrm* window_ = nullptr;
    std::unique_ptr<TeePort> port_;
    std::unique_ptr<ScriptedRandom> random_;
    std::unique_ptr<Match> match_;
    QStringList effects_;

    ImageView* view(const QString& name) { return window_->findChild<ImageView*>(name); }

    // Sounds last 30 ms and messages are answered after 20 ms; flights take a fifth of their time.
    void watchEffects() {
        window_->setServices({.playSound =
                                  [this](const QString& path, const TableServices::Done& done) {
                                      effects_ << "sound " + path;
                                      QTimer::singleShot(30, window_, [this, done] {
                                          effects_ << "sound over";
                                          done();
                                      });
                                  },
                              .beep = {},
                              .showMessage =
                                  [this](const QString& text, const QString&, MessageIcon,
                                         const TableServices::Done& done) {
                                      effects_ << text;
                                      QTimer::singleShot(20, window_, [this, done] {
                                          effects_ << "dismissed";
                                          done();
                                      });
                                  },
                              .endProgram = {}});
        for (auto* place : window_->findChildren<ImageView*>()) {
            const QString name = place->objectName();
            if (name.startsWith("Image2(") || name.startsWith("Image3(") ||
                name.startsWith("Image6("))
                connect(place, &ImageView::pictureChanged, this,
                        [this, name](const QPixmap& picture) {
                            if (name.startsWith("Image6(") && picture.isNull()) {
                                // backToBetweenDeals empties the whole pot at once.
                                if (effects_.isEmpty() || effects_.last() != "Image6 cleared")
                                    effects_ << "Image6 cleared";
                                return;
                            }
                            effects_ << name + (picture.isNull() ? " empty" : " picture");
                        });
        }
        for (auto* label : window_->findChildren<TextLabel*>())
            connect(label, &TextLabel::written, this, [this, label](const QString& text) {
                effects_ << label->objectName() + "=" + text;
            });
        connect(window_, &GameFrm::closed, this, [this] { effects_ << "closed"; });
        connect(window_->findChild<Announcer*>(), &Announcer::announced, this,
                [this](const QString& text) { effects_ << "heard " + text; });
    }

    void clickDeal() { QTest::mouseClick(view("Image4"), Qt::LeftButton, {}, QPoint(5, 5)); }

private slots:
    void init() {
        effects_.clear();
        window_ = new GameFrm;
        window_->setFlightTimeScale(0.2);
        port_ = std::make_unique<TeePort>(window_->port());
        random_ = std::make_unique<ScriptedRandom>();
        match_ = std::make_unique<Match>(*port_, *random_);
        match_->setSoundFolder("wav/");
        window_->setMatch(match_.get());
        match_->applyStakeLevel(0);
        match_->applyDifficulty(1);
        match_->settingsConfirmed(true);
        window_->port().setDealEnabled(true);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        watchEffects();
        port_->log.clear();
    }
    void cleanup() {
        match_.reset(); // the match drives the window: it goes first
        delete window_;
    }

    void effectsFollowTheCalls_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("deal, and the computer's opening follow") << "deal";
        QTest::newRow("follow, and the computer's open") << "follow";
        QTest::newRow("the computer cannot pay its follow") << "broke";
    }

    // The match has finished deciding before the table has shown anything but the first
    // effects; the table then shows and plays exactly what the calls ask, in their order.
    void effectsFollowTheCalls() {
        QFETCH(QString, action);
        QVERIFY(random_->pushCards("8S 9H TC QD KD AD"));
        if (action == "broke") {
            MatchState s = match_->state();
            s.computerScore = 150; // the antes leave it 50: too little for its first follow
            match_->setPosition(s, match_->cards());
        }
        clickDeal();
        if (action == "follow") {
            QTRY_VERIFY(!window_->busy());
            random_->pushRoll(20); // the computer holds the better hand and opens
            effects_.clear();
            port_->log.clear();
            QTest::mousePress(view("Image9"), Qt::LeftButton, {}, QPoint(5, 5));
        }
        const std::vector<std::string> calls = port_->log;
        QVERIFY(window_->busy());
        QVERIFY(effects_.size() < expectedEffects(calls).size());
        QTRY_VERIFY_WITH_TIMEOUT(!window_->busy(), 10000);
        QCOMPARE(effects_, expectedEffects(calls));
        QCOMPARE(port_->log, calls); // nothing more was asked of the match meanwhile
    }

    // Enter in the raise confirms, however the player came there; it cancels only when the
    // player has moved the focus to 取消 himself.
    void enterInTheRaise_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("keys") << QStringList{"R", "1"} << true;
        QTest::newRow("Tab before the deal, keys") << QStringList{"Tab", "D", "R", "1"} << true;
        QTest::newRow("Tab before the deal, chips clicked")
            << QStringList{"Tab", "D", "R", "click 0", "click 5"} << true;
        QTest::newRow("a raise confirmed with the mouse, then keys")
            << QStringList{"R", "1", "click 确定", "R", "1"} << true;
        QTest::newRow("a raise cancelled with the mouse, then keys")
            << QStringList{"R", "1", "click 取消", "R", "1"} << true;
        QTest::newRow("Tab, then keys") << QStringList{"Tab", "R", "1"} << true;
        QTest::newRow("Tab, R, a chip clicked") << QStringList{"Tab", "R", "click 2"} << true;
        QTest::newRow("Tab twice, R, two chips")
            << QStringList{"Tab", "Tab", "R", "2", "click 3"} << true;
        QTest::newRow("Tab, R, a chip, Tab to 确定")
            << QStringList{"Tab", "R", "1", "to 确定"} << true;
        QTest::newRow("Tab, R, a chip, Tab to 取消")
            << QStringList{"Tab", "R", "1", "to 取消"} << false;
        QTest::newRow("R, a chip, Tab to 取消, another chip")
            << QStringList{"R", "1", "to 取消", "click 2"} << false;
    }
    void enterInTheRaise() {
        QFETCH(QStringList, steps);
        QFETCH(bool, confirmed);
        QVERIFY(random_->pushCards("8S 9H TC QD KD AD"));
        if (!steps.contains("D")) {
            clickDeal();
            QTRY_VERIFY(!window_->busy());
        }
        // Keys go where a keyboard sends them: to the focused control, or to the window.
        const auto key = [this](Qt::Key key) {
            QWidget* focused = window_->focusWidget();
            QTest::keyClick(focused ? focused : window_, key);
        };
        const auto* cancel = window_->findChild<QPushButton*>("Command2");
        for (const QString& step : steps) {
            if (step == "Tab") {
                key(Qt::Key_Tab);
            } else if (step == "click 确定" || step == "click 取消") {
                random_->pushRoll(10); // the computer follows a raise
                QTest::mouseClick(window_->findChild<QPushButton*>(
                                      step == "click 确定" ? "Command1" : "Command2"),
                                  Qt::LeftButton);
            } else if (step.startsWith("click ")) {
                QTest::mouseClick(view(QString("Image5(%1)").arg(step.mid(6))), Qt::LeftButton, {},
                                  QPoint(5, 5));
            } else if (step.startsWith("to ")) {
                const QString target = step == "to 确定" ? "Command1" : "Command2";
                for (int i = 0; i < 30 && !(window_->focusWidget() &&
                                            window_->focusWidget()->objectName() == target);
                     ++i)
                    key(Qt::Key_Tab);
                QVERIFY(window_->focusWidget());
                QCOMPARE(window_->focusWidget()->objectName(), target);
            } else {
                key(Qt::Key(step.at(0).unicode()));
            }
            QTRY_VERIFY(!window_->busy());
            if (!steps.contains("to 取消"))
                QVERIFY2(!cancel->hasFocus(), qPrintable(step));
        }
        const int points = match_->state().playerScore;
        random_->pushRoll(10); // the computer follows a raise
        key(Qt::Key_Return);
        QTRY_VERIFY(!window_->busy());
        QVERIFY(!cancel->isVisible());
        QCOMPARE(match_->state().playerScore < points, confirmed);
        QCOMPARE(view("Image9")->isVisible(), true);
    }

    // The focus goes where the player's next move is after the raise panel's moves, and stays
    // where it was after any other: the first chip when the panel opens, the chip the player
    // holds while it fits, the action buttons once the panel closes, and nowhere when the
    // computer's answer ended the deal.
    void focusGoesToTheNextMove_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("roll"); // the computer's answer to the player's move
        QTest::addColumn<QString>("focused");
        QTest::newRow("R: the first chip") << QStringList{"R"} << 0 << "Image5(0)";
        QTest::newRow("a chip taken: the focus stays")
            << QStringList{"R", "focus Image5(2)", "6"} << 0 << "Image5(2)";
        QTest::newRow("the focused chip no longer fits: the first chip")
            << QStringList{"R", "focus Image5(5)", "Space"} << 0 << "Image5(0)";
        QTest::newRow("Esc: the action buttons") << QStringList{"R", "1", "Esc"} << 0 << "Image9";
        QTest::newRow("Enter, the computer follows: the action buttons")
            << QStringList{"R", "1", "Enter"} << 10 << "Image9";
        QTest::newRow("Enter, the computer gives up: no control takes the focus")
            << QStringList{"R", "1", "Enter"} << 1 << "";
        // 跟牌 had it, and went: the focus is nowhere until the player moves it.
        QTest::newRow("F: no control takes the focus")
            << QStringList{"focus Image9", "F"} << 10 << "";
    }
    void focusGoesToTheNextMove() {
        QFETCH(QStringList, steps);
        QFETCH(int, roll);
        QFETCH(QString, focused);
        QVERIFY(random_->pushCards("8S 9H TC QD KD AD"));
        clickDeal();
        QTRY_VERIFY(!window_->busy());
        if (roll != 0)
            random_->pushRoll(roll);
        for (const QString& step : steps) {
            QWidget* target = window_->focusWidget();
            if (step.startsWith("focus ")) {
                window_->findChild<QWidget*>(step.mid(6))->setFocus(Qt::TabFocusReason);
                continue;
            }
            const QMap<QString, Qt::Key> keys = {
                {"Space", Qt::Key_Space}, {"Esc", Qt::Key_Escape}, {"Enter", Qt::Key_Return}};
            QTest::keyClick(target ? target : window_,
                            keys.value(step, Qt::Key(step.at(0).unicode())));
            QTRY_VERIFY(!window_->busy());
        }
        const QWidget* now = window_->focusWidget();
        QCOMPARE(now ? now->objectName() : QString(), focused);
    }

    void flightTimeScaleRefusesOddValues_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("taken");
        QTest::newRow("zero") << 0.0 << true;
        QTest::newRow("slow") << 5.0 << true;
        QTest::newRow("negative") << -1.0 << false;
        QTest::newRow("nan") << std::nan("") << false;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("a day per flight") << 1e6 << false;
    }
    void flightTimeScaleRefusesOddValues() {
        QFETCH(double, scale);
        QFETCH(bool, taken);
        window_->setFlightTimeScale(0.5);
        QCOMPARE(window_->setFlightTimeScale(scale), taken);
        // A refused value leaves the last good one in force.
        QCOMPARE(window_->flightTimeScale(), taken ? scale : 0.5);
    }
};

QTEST_MAIN(TableMovesTest)
#include "tst_table_moves.moc"
