#include "table/input_rule.h"
#include "table/script.h"

#include <QtTest>

#include <memory>

using namespace cuiling;

// The one rule for the player's input, without a window: what waits for a move, in which
// order it is carried out, and what is dropped when what it was meant for has gone.
class InputRuleTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Script> script_;
    std::unique_ptr<InputRule> rule_;
    QStringList done_;
    Script::Done endMove_;

    // A move whose script plays until endMove_ is called.
    void startMove() {
        script_->then([this](const Script::Done& done) { endMove_ = done; });
        QVERIFY(rule_->busy());
    }
    InputRule::Action note(const QString& what) {
        return [this, what] { done_ << what; };
    }

private slots:
    void init() {
        script_ = std::make_unique<Script>();
        rule_ = std::make_unique<InputRule>(*script_);
        done_.clear();
        endMove_ = nullptr;
    }

    void idleInputRunsAtOnce() {
        rule_->whenIdle({}, note("click"));
        QCOMPARE(done_, QStringList{"click"});
        QCOMPARE(rule_->waiting(), std::size_t(0));
    }

    // Waiting input is carried out after the move, in the order it was given, from the event
    // loop rather than inside the step that ended the move.
    void inputWaitsForTheMoveInOrder() {
        startMove();
        rule_->whenIdle({}, note("first"));
        rule_->whenIdle({}, note("second"));
        QVERIFY(done_.isEmpty());
        QCOMPARE(rule_->waiting(), std::size_t(2));
        endMove_();
        QVERIFY(!rule_->busy());
        QVERIFY(done_.isEmpty());
        QTRY_COMPARE(done_, (QStringList{"first", "second"}));
        // Input given once the move is over, but while others still wait, goes behind them.
        startMove();
        rule_->whenIdle({}, note("third"));
        endMove_();
        rule_->whenIdle({}, note("fourth"));
        QVERIFY(done_.size() == 2);
        QTRY_COMPARE(done_, (QStringList{"first", "second", "third", "fourth"}));
    }

    // An input that starts a move of its own holds the rest until that move is over; what an
    // input asks while it is carried out is part of its turn.
    void oneTurnAtATime() {
        startMove();
        rule_->whenIdle({}, [this] {
            done_ << "deal";
            rule_->whenIdle({}, note("part of the deal's turn"));
            startMove();
        });
        rule_->whenIdle({}, note("follow"));
        endMove_();
        QTRY_COMPARE(done_, (QStringList{"deal", "part of the deal's turn"}));
        QTest::qWait(20);
        QCOMPARE(done_.size(), 2);
        QVERIFY(rule_->busy());
        endMove_();
        QTRY_COMPARE(done_.size(), 3);
        QCOMPARE(done_.last(), QStringLiteral("follow"));
    }

    // Whether the input is still meant is asked when its turn comes, not when it is given.
    void goneWhenItsTurnComesIsDropped_data() {
        QTest::addColumn<bool>("thereWhenGiven");
        QTest::addColumn<bool>("thereAtItsTurn");
        QTest::newRow("still there") << true << true;
        QTest::newRow("gone meanwhile") << true << false;
        QTest::newRow("back meanwhile") << false << true;
    }
    void goneWhenItsTurnComesIsDropped() {
        QFETCH(bool, thereWhenGiven);
        QFETCH(bool, thereAtItsTurn);
        bool there = thereWhenGiven;
        startMove();
        rule_->whenIdle([&there] { return there; }, note("meant"));
        rule_->whenIdle({}, note("always"));
        there = thereAtItsTurn;
        endMove_();
        QTRY_VERIFY(done_.contains("always"));
        QCOMPARE(done_.contains("meant"), thereAtItsTurn);
        // An earlier input can take the target away from a later one.
        done_.clear();
        there = true;
        startMove();
        rule_->whenIdle({}, [&there] { there = false; });
        rule_->whenIdle([&there] { return there; }, note("meant"));
        endMove_();
        QTRY_COMPARE(rule_->waiting(), std::size_t(0));
        QTest::qWait(10);
        QVERIFY(done_.isEmpty());
    }

    void droppedWhenTheWindowCloses() {
        startMove();
        rule_->whenIdle({}, note("click"));
        rule_->dropWaiting();
        endMove_();
        QTest::qWait(20);
        QVERIFY(done_.isEmpty());
    }
};

QTEST_MAIN(InputRuleTest)
#include "tst_input_rule.moc"
