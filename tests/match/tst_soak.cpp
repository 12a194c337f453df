/*
 * Exercises the invariant checker and the simulated-match driver against a running Match. One
 * data-driven test builds a sound position with the player to act, breaks one rule per row, loads
 * it into a Match over a fake table port and expects the checker to name that fault. Another plays
 * seeded matches across every stake level and difficulty, requiring no violations and some
 * finished matches, computer raises, opens, give-ups and refused raises. The last replays one seed
 * twice and expects the same figures, then expects another seed to change them.
 */
#include "match/match.h"
#include "match/testkit/fake_table_port.h"
#include "match/testkit/invariant_checker.h"
#include "match/testkit/scripted_random.h"
#include "match/testkit/simulated_match.h"

#include <QTest>

using namespace cuiling;

// Each private slot runs as a test case; a slot ending in _data supplies the rows for the slot of
// the same name.
class TstSoak : public QObject {
    Q_OBJECT

private slots:
    void checkerCatchesBrokenPositions_data();
    void checkerCatchesBrokenPositions();
    void seededMatchesKeepInvariants();
    void seedRepeatsMatch();
};

namespace {

// A deal at the lowest level with the player to act: everything in order.
struct Position {
    MatchState state;
    Table cards;
    // Not part of MatchState; copied onto the fake port so the checker sees whether dealing is
    // offered.
    bool dealEnabled = false;
    // Which of the four action buttons show; the fault that leaves a pot between deals hides all
    // four.
    std::array<bool, 4> buttons{true, true, true, true};

    // The scores and pot add up to 9000 + 30700 + 300 = 40000, the total the checker is built
    // with, so points are conserved.
    Position() {
        state.playerScore = 9000;
        state.computerScore = 30700;
        state.anteStake = 100;
        state.capStake = 1000;
        state.currentStake = 100;
        state.pot = 300;
        state.playerTurn = 1;
        state.actionCount = 2;
        resetDeck(cards);
        cards.hands[0] = *parseHand("8S 9H TC");
        cards.hands[1] = *parseHand("QD KD AD");
        // Each held card is marked -1 both in the hand and in the deck slot found by at(suit,
        // rank), so hand and deck agree on what is dealt.
        for (Hand& hand : cards.hands) {
            for (Card& card : hand.cards) {
                card.dealt = -1;
                cards.at(card.suit, card.rank).dealt = -1;
            }
        }
    }
};

} // namespace

void TstSoak::checkerCatchesBrokenPositions_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("complaint");
    // An empty complaint means the checker must report nothing at all.
    QTest::newRow("sound position") << 0 << "";
    QTest::newRow("points lost") << 1 << "points not conserved";
    QTest::newRow("pot left between deals") << 2 << "between deals";
    QTest::newRow("stake above the cap") << 3 << "above the cap";
    QTest::newRow("card dealt twice") << 4 << "card dealt twice";
    QTest::newRow("Open on the first action") << 5 << "Open shown";
    QTest::newRow("turn value out of range") << 6 << "playerTurn";
}

void TstSoak::checkerCatchesBrokenPositions() {
    QFETCH(int, fault);
    QFETCH(QString, complaint);
    Position p;
    switch (fault) {
    case 1:
        // 9000 + 30600 + 300 = 39900, short of the 40000 the checker expects.
        p.state.computerScore -= 100;
        break;
    case 2:
        p.dealEnabled = true;
        p.buttons.fill(false);
        break;
    case 3:
        p.state.currentStake = 1100;
        break;
    case 4:
        // Copies 8S into the computer's third slot, so one card is held twice.
        p.cards.hands[1].cards[2] = p.cards.hands[0].cards[0];
        break;
    case 5:
        p.state.actionCount = 1;
        break;
    case 6:
        p.state.playerTurn = -1;
        break;
    default:
        break;
    }
    FakeTablePort port;
    ScriptedRandom random;
    Match match(port, random);
    match.setPosition(p.state, p.cards);
    port.dealEnabled = p.dealEnabled;
    port.buttonVisible = p.buttons;

    // 40000 must equal both scores plus the pot in the Position above.
    const std::vector<std::string> broken = InvariantChecker(40000).check(match, port);

    if (complaint.isEmpty()) {
        QVERIFY2(broken.empty(), broken.empty() ? "" : broken.front().c_str());
        return;
    }
    bool found = false;
    // Complaints match by substring, and any one matching complaint is enough.
    for (const std::string& b : broken) {
        found = found || QString::fromStdString(b).contains(complaint);
    }
    QVERIFY2(found, qPrintable(complaint));
}

void TstSoak::seededMatchesKeepInvariants() {
    // Whole matches over every stake level and difficulty with random legal moves, raises and
    // refused confirmations included, until at least 10,000 deals and every combination of
    // level and difficulty have been played.
    long deals = 0;
    long finished = 0;
    long violations = 0;
    long raises = 0;
    long opens = 0;
    long giveups = 0;
    long refused = 0;
    QStringList firstViolations;
    // m % 5 gives levels 0 to 4 and (m / 5) % 3 difficulties 0 to 2, so m = 0..14 covers all 15
    // pairs, e.g. m = 7 is level 2, difficulty 1; the loop continues past that until 10,000 deals.
    for (std::uint64_t m = 0; deals < 10000 || m < 15; ++m) {
        SimulatedMatchSetup setup;
        setup.stakeLevel = static_cast<int>(m % 5);
        setup.difficulty = static_cast<int>((m / 5) % 3);
        setup.policy = PlayerPolicy::Random;
        // Seeds differ per match but are fixed, so a failing match can be replayed.
        setup.seed = 7000 + m;
        // Caps each match so the loop ends even when a match does not.
        setup.maxDeals = 2000;
        const SimulatedMatchResult r = playSimulatedMatch(setup);
        deals += r.deals;
        finished += r.winner != MatchWinner::Unfinished ? 1 : 0;
        violations += r.violations;
        raises += r.computerRaises;
        opens += r.computerOpens;
        giveups += r.computerGiveups;
        refused += r.refusedRaises;
        // Only each match's first violations are kept, for the failure message.
        for (const std::string& v : r.firstViolations) {
            firstViolations << QString::fromStdString(v);
        }
    }
    QVERIFY2(violations == 0, qPrintable(firstViolations.join("\n")));
    // The run reached the ends of matches, every kind of computer move and refused raises.
    QVERIFY(finished > 0);
    QVERIFY(raises > 0 && opens > 0 && giveups > 0);
    QVERIFY(refused > 0);
}

void TstSoak::seedRepeatsMatch() {
    // cuiling-sim's figures can be reproduced from its seed.
    SimulatedMatchSetup setup;
    setup.stakeLevel = 1;
    setup.difficulty = 1;
    setup.seed = 99;
    const SimulatedMatchResult a = playSimulatedMatch(setup);
    const SimulatedMatchResult b = playSimulatedMatch(setup);
    QVERIFY(a.deals > 0);
    QCOMPARE(a.deals, b.deals);
    QCOMPARE(a.computerFollows, b.computerFollows);
    QCOMPARE(a.computerRaises, b.computerRaises);
    QCOMPARE(a.winner, b.winner);
    setup.seed = 100;
    const SimulatedMatchResult c = playSimulatedMatch(setup);
    // Only one of the two figures has to differ for the seeds to count as different.
    QVERIFY(c.deals != a.deals || c.computerFollows != a.computerFollows);
}

QTEST_APPLESS_MAIN(TstSoak)
#include "tst_soak.moc"
