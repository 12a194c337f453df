/*
 * Qt Test cases that drive a Match through a fake table port and a scripted random source, then
 * check its MatchState and table. They cover number text formatting, stake levels, difficulty,
 * starting a new match and confirming settings. Most cases first load a known position with
 * setPosition, so the assertions can show which fields an action changes or leaves alone.
 */
#include "match/match.h"
#include "match/testkit/fake_table_port.h"
#include "match/testkit/scripted_random.h"

#include <QTest>

using namespace cuiling;

class TstMatchState : public QObject {
    Q_OBJECT

private slots:
    void numberTextForms_data();
    void numberTextForms();
    void stakeLevelSetsFourValues_data();
    void stakeLevelSetsFourValues();
    void invalidStakeLevelChangesNothing();
    void difficulty_data();
    void difficulty();
    void newMatchClearsFiveValues();
    void settingsConfirmation_data();
    void settingsConfirmation();
};

void TstMatchState::numberTextForms_data() {
    QTest::addColumn<qlonglong>("n");
    QTest::addColumn<QString>("text");
    // Non-negative values get a leading space where a minus sign would sit. The "no grouping" row
    // checks that no thousands separators are inserted.
    QTest::newRow("zero") << 0LL << " 0";
    QTest::newRow("hundred") << 100LL << " 100";
    QTest::newRow("negative") << -5LL << "-5";
    QTest::newRow("no grouping") << 150000LL << " 150000";
}

void TstMatchState::numberTextForms() {
    QFETCH(qlonglong, n);
    QTEST(QString::fromStdString(numberText(n)), "text");
}

void TstMatchState::stakeLevelSetsFourValues_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("computer");
    QTest::addColumn<int>("ante");
    QTest::addColumn<int>("cap");
    // Level index i gives the player (i+1)*10000, the computer three times that, an ante of one
    // hundredth and a cap of one tenth of the player's score. For example, index 2 gives 30000,
    // 90000, 300 and 3000.
    QTest::newRow("10000") << 0 << 10000 << 30000 << 100 << 1000;
    QTest::newRow("20000") << 1 << 20000 << 60000 << 200 << 2000;
    QTest::newRow("30000") << 2 << 30000 << 90000 << 300 << 3000;
    QTest::newRow("40000") << 3 << 40000 << 120000 << 400 << 4000;
    QTest::newRow("50000") << 4 << 50000 << 150000 << 500 << 5000;
}

void TstMatchState::stakeLevelSetsFourValues() {
    QFETCH(int, index);
    FakeTablePort port;
    ScriptedRandom random;
    Match match(port, random);
    // A different level first: the last valid choice wins.
    match.applyStakeLevel(index == 4 ? 0 : 4);
    match.applyStakeLevel(index);
    QTEST(int(match.state().playerScore), "player");
    QTEST(int(match.state().computerScore), "computer");
    QTEST(int(match.state().anteStake), "ante");
    QTEST(int(match.state().capStake), "cap");
    // Choosing a stake level only writes state and must make no call on the table port.
    QVERIFY(port.log.empty());
}

void TstMatchState::invalidStakeLevelChangesNothing() {
    FakeTablePort port;
    ScriptedRandom random;
    Match match(port, random);
    match.applyStakeLevel(2);
    const MatchState before = match.state();
    // Indices below 0 and above 4 are rejected. Comparing the whole MatchState shows that no field
    // changes, not just the four stake values.
    for (int index : {-1, 5, 100}) {
        match.applyStakeLevel(index);
        QCOMPARE(match.state(), before);
    }
}

void TstMatchState::difficulty_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    QTest::newRow("easy") << 0 << 0;
    QTest::newRow("normal") << 1 << 1;
    QTest::newRow("hard") << 2 << 2;
    // Out-of-range indices leave the difficulty at 1, the value set just before. These rows
    // therefore cannot tell keeping the old value apart from falling back to normal.
    QTest::newRow("below") << -1 << 1;
    QTest::newRow("above") << 3 << 1;
}

void TstMatchState::difficulty() {
    QFETCH(int, index);
    FakeTablePort port;
    ScriptedRandom random;
    Match match(port, random);
    match.applyDifficulty(1);
    match.applyDifficulty(index);
    QTEST(int(match.state().difficulty), "expected");
}

void TstMatchState::newMatchClearsFiveValues() {
    FakeTablePort port;
    ScriptedRandom random;
    Match match(port, random);
    // Every field gets a nonzero value, so the comparison shows exactly which fields newMatch
    // clears.
    MatchState s;
    s.playerScore = 1234;
    s.computerScore = 5678;
    s.anteStake = 300;
    s.capStake = 3000;
    s.currentStake = 900;
    s.raiseAmount = 50;
    s.pot = 1500;
    s.playerTurn = 1;
    s.difficulty = 2;
    s.actionCount = 4;
    s.soundFile = "wav/gen.wav";
    Table cards;
    resetDeck(cards);
    cards.hands[0] = *parseHand("8S 9H TC");
    // Altering a card and a hand makes the table differ from a fresh deck, so the later
    // comparisons show that newMatch keeps the cards as they were set.
    cards.at(1, 1).dealt = -1;
    match.setPosition(s, cards);

    match.newMatch();

    // Only pot, capStake, playerScore, anteStake and difficulty return to zero. The computer
    // score, current stake, raise amount, turn, action count and sound file keep their values.
    MatchState expected = s;
    expected.pot = 0;
    expected.capStake = 0;
    expected.playerScore = 0;
    expected.anteStake = 0;
    expected.difficulty = 0;
    QCOMPARE(match.state(), expected);
    QCOMPARE(match.cards().deck, cards.deck);
    QCOMPARE(match.cards().hands, cards.hands);
    QVERIFY(port.log.empty());
}

void TstMatchState::settingsConfirmation_data() {
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("refused") << false;
}

void TstMatchState::settingsConfirmation() {
    QFETCH(bool, accepted);
    FakeTablePort port;
    ScriptedRandom random;
    Match match(port, random);
    MatchState s;
    s.playerTurn = 1;
    s.actionCount = 3;
    Table cards;
    resetDeck(cards);
    // The changed card and hand make this table differ from a fresh deck, so the final comparison
    // can separate the two outcomes.
    cards.at(2, 2).dealt = -1;
    cards.hands[1] = *parseHand("9H 9S 9C");
    match.setPosition(s, cards);

    match.settingsConfirmed(accepted);

    // The turn and action count are reset whether or not the settings are accepted.
    QCOMPARE(match.state().playerTurn, 0);
    QCOMPARE(match.state().actionCount, 1);
    Table fresh;
    resetDeck(fresh);
    // Only an accepted confirmation resets the deck and hands to a fresh deal. A refused one keeps
    // the altered table.
    QCOMPARE(match.cards().deck == fresh.deck && match.cards().hands == fresh.hands, accepted);
}

// No QApplication is created, so these cases must not need an event loop or GUI objects.
QTEST_APPLESS_MAIN(TstMatchState)
#include "tst_match_state.moc"
