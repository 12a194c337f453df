#include "match/match.h"
#include "match/random_source.h"
#include "table/game_frm.h"
#include "table/image_view.h"

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace cuiling;

// The table wired to a real match: a move (here a whole deal, flights and the computer's first
// follow included) finishes before anything else the player or the window system asks for.
class TableMovesTest : public QObject {
    Q_OBJECT

private:
    GameFrm* window_ = nullptr;
    ClockRandom random_{1};
    std::unique_ptr<Match> match_;
    QStringList messages_;

    ImageView* view(const QString& name) { return window_->findChild<ImageView*>(name); }

    // Something done from a timer in the middle of the deal, with a note of whether the deal
    // was still under way then.
    void midDeal(std::function<void()> what, bool* duringMove) {
        QTimer::singleShot(120, window_, [this, what = std::move(what), duringMove] {
            *duringMove = window_->moveRunning() && match_->moveRunning();
            what();
        });
    }

    void clickDeal() { QTest::mouseClick(view("Image4"), Qt::LeftButton, {}, QPoint(5, 5)); }

    bool dealt() {
        for (const char* name :
             {"Image2(0)", "Image2(1)", "Image2(2)", "Image3(0)", "Image3(1)", "Image3(2)"})
            if (!view(name)->hasPicture())
                return false;
        return true;
    }

private slots:
    void init() {
        messages_.clear();
        window_ = new GameFrm;
        window_->setFlightTimeScale(0.3);
        match_ = std::make_unique<Match>(*window_, random_);
        window_->setMatch(match_.get());
        window_->setServices({.playSound = {},
                              .beep = {},
                              .showMessage = [this](const QString& text, const QString&,
                                                    MessageIcon) { messages_ << text; },
                              .endProgram = {}});
        match_->applyStakeLevel(0);
        match_->applyDifficulty(1);
        match_->settingsConfirmed(true);
        window_->setDealEnabled(true);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    void cleanup() {
        match_.reset(); // the match drives the window: it goes first
        delete window_;
    }

    // A shortcut and a click made during the deal wait for its end; a call straight into the
    // match is refused and changes nothing.
    void inputWaitsForTheMove() {
        QSignalSpy newMatch(window_->findChild<QAction*>("Mud_GStart"), &QAction::triggered);
        match_->setAssertOnReentry(false);
        bool duringMove = false;
        int triggeredDuringMove = -1;
        midDeal(
            [&] {
                QTest::keyClick(window_, Qt::Key_N, Qt::ControlModifier);
                QTest::mouseClick(view("Image10"), Qt::LeftButton, {}, QPoint(5, 5));
                match_->deal();
                triggeredDuringMove = int(newMatch.count());
            },
            &duringMove);
        clickDeal();

        QVERIFY(duringMove);
        QCOMPARE(triggeredDuringMove, 0);
        QCOMPARE(match_->refusedCalls(), 1);
        QVERIFY(dealt());
        // The player's turn, with the computer's first follow in the pot.
        QCOMPARE(match_->state().playerTurn, std::int16_t(1));
        QCOMPARE(match_->state().pot, 300);
        QVERIFY(view("Image9")->isVisible());

        QTRY_COMPARE(newMatch.count(), 1);
        // The give-up click came too, in its turn, after the deal.
        QTRY_VERIFY(!view("Image9")->isVisible());
        QCOMPARE(match_->state().pot, 0);
    }

    // A close from the window system during the deal is carried out once the deal is over.
    void closeWaitsForTheMove() {
        QSignalSpy closed(window_, &GameFrm::closed);
        bool closedDuringMove = true;
        connect(window_, &GameFrm::closed, this,
                [&] { closedDuringMove = match_->moveRunning() || window_->moveRunning(); });
        bool duringMove = false;
        midDeal([&] { window_->close(); }, &duringMove);
        clickDeal();

        QVERIFY(duringMove);
        QVERIFY(dealt());
        QVERIFY(window_->isVisible() || closed.count() == 1);
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!closedDuringMove);
        QVERIFY(!window_->isVisible());
    }

    // The window's owner deleting it during the deal: the deletion waits for the move, so the
    // match never draws on a table that has gone.
    void deletionWaitsForTheMove() {
        QPointer<GameFrm> guard(window_);
        bool duringMove = false;
        midDeal([&] { window_->deleteLater(); }, &duringMove);
        clickDeal();

        QVERIFY(duringMove);
        QVERIFY(guard);
        QVERIFY(dealt());
        match_.reset();
        QTRY_VERIFY(guard.isNull());
        window_ = nullptr;
    }

    // The match closes the table at the end of its own move (the computer cannot pay): the
    // close, and with it the farewell, comes when the move has returned.
    void matchClosesTableAfterItsMove() {
        MatchState s = match_->state();
        s.computerScore = 150; // the antes leave it 50: too little for its first follow
        match_->setPosition(s, match_->cards());
        bool closedDuringMove = true;
        connect(window_, &GameFrm::closed, this,
                [&] { closedDuringMove = match_->moveRunning() || window_->moveRunning(); });
        QSignalSpy closed(window_, &GameFrm::closed);
        clickDeal();
        QCOMPARE(messages_, QStringList{"厉害，我认输了！请重新开始!"});
        QCOMPARE(closed.count(), 1);
        QVERIFY(!closedDuringMove);
        QVERIFY(!window_->isVisible());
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
