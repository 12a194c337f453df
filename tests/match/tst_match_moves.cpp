#include "match/match.h"
#include "match/testkit/fake_table_port.h"
#include "match/testkit/scripted_random.h"

#include <QTest>

using namespace cuiling;

namespace {

using Log = QStringList;

// A match on a recording table with scripted chance; the log holds the table's effects and
// the reseeds in the order they happened.
struct Rig {
    FakeTablePort port;
    ScriptedRandom random{&port.log};
    Match match{port, random};

    Rig() { match.setSoundFolder("wav/"); }

    // A deal in progress at the lowest stake level: both hands dealt, the player to act
    // unless the state says otherwise.
    void position(const MatchState& s, const char* player, const char* computer) {
        Table cards;
        resetDeck(cards);
        cards.hands[0] = *parseHand(player);
        cards.hands[1] = *parseHand(computer);
        for (Hand& hand : cards.hands) {
            for (Card& card : hand.cards) {
                card.dealt = -1;
                cards.at(card.suit, card.rank).dealt = -1;
            }
        }
        match.setPosition(s, cards);
    }

    Log log() const {
        Log out;
        for (const std::string& line : port.log) {
            out << QString::fromStdString(line);
        }
        return out;
    }

    // Every scripted number was used (asking for one more throws).
    bool scriptUsedUp() const { return random.remaining() == 0; }
};

MatchState midDeal(std::int32_t player = 9000, std::int32_t computer = 29000,
                   std::int32_t stake = 100, std::int32_t pot = 300) {
    MatchState s;
    s.playerScore = player;
    s.computerScore = computer;
    s.anteStake = 100;
    s.capStake = 1000;
    s.currentStake = stake;
    s.pot = pot;
    s.playerTurn = 1;
    s.difficulty = 0;
    s.actionCount = 2;
    return s;
}

const Log playerButtons = {"show Image8", "show Image9", "show Image10", "show Image7"};

const char* const strongHand = "KS KH KC"; // triple
const char* const weakHand = "AS QH 8C";   // high card
const char* const tiedHandA = "9H TC JS";  // straight
const char* const tiedHandB = "9S TD JH";  // the same straight

} // namespace

class TstMatchMoves : public QObject {
    Q_OBJECT

private slots:
    void firstDealComputerFollows();
    void dealWonByPlayerOffersNoOpen();
    void computerCannotPayOpeningFollow();
    void computerFollowAtExactlyItsPoints();
    void computerRaiseRedrawsUntilItFits();
    void computerRaiseNearCap_data();
    void computerRaiseNearCap();
    void computerRaiseItCannotPay();
    void computerOpen_data();
    void computerOpen();
    void computerOpenItCannotPay();
    void computerGivesUp();
    void decisionFollowsRollTable_data();
    void decisionFollowsRollTable();
    void unknownDifficultyMakesNoMove();
    void playerOpen_data();
    void playerOpen();
    void playerOpenWithoutPoints();
    void playerFollowHandsOverToComputer();
    void playerFollowDownToZeroEndsMatch();
    void playerGivesUp();
    void raiseOpensPanel();
    void raiseAtCap();
    void raisePanelBuildsAndConfirms();
    void raisePanelPaysWholeNewStake();
    void raisePanelRefusesWhatPlayerCannotPay();
    void raisePanelCancelOnFirstAction();
    void raiseChipAboveCapRefused();
    void closeOrEndIsTheMovesLastEffect_data();
    void closeOrEndIsTheMovesLastEffect();
};

void TstMatchMoves::firstDealComputerFollows() {
    Rig rig;
    rig.match.applyStakeLevel(0);
    rig.match.settingsConfirmed(true, "李雷");
    // The accepted settings write the new match's labels and let the player deal.
    QCOMPARE(rig.log(), Log({"deal on", "Label13=李雷", "Label7= 10000", "Label4= 1000"}));
    rig.port.log.clear();
    // 8S comes twice: the second draw does not count.
    QVERIFY(rig.random.pushCards("8S 9H 8S TC QD KD AD"));

    rig.match.deal();

    // The pile takes no press from the start; the player hears the cards once they have landed,
    // the computer's face-down card only as such.
    const Log expected =
        Log{"deal off", "clearCard player 0", "clearCard computer 0", "clearCard player 1",
            "clearCard computer 1", "clearCard player 2", "clearCard computer 2",
            "Label11=", "Label5=", "Label15=", "Label14=", "sendChip 100 computer 200",
            "sendChip 100 player 200", "Label4= 1000", "Label16= 100  分", "Label10= 200",
            "Label7= 9900", "reseed", "sendCard 1 9 17 | 26 27 28 wav/card.wav",
            "say 你的牌：黑桃 8、红桃 9、梅花 10；电脑的牌：一张扣着，方块 K、方块 A。",
            // the computer's first move is always a follow
            "sound wav/gen.wav", "Label11=跟牌", "Label16= 100  分", "say 电脑跟牌，底池 300。",
            "sendChip 100 computer 300", "Label10= 300"} +
        playerButtons;
    QCOMPARE(rig.log(), expected);
    QVERIFY(rig.scriptUsedUp());
    const MatchState& s = rig.match.state();
    QCOMPARE(s.playerScore, 9900);
    QCOMPARE(s.computerScore, 29800);
    QCOMPARE(s.pot, 300);
    QCOMPARE(s.currentStake, 100);
    QCOMPARE(s.actionCount, 2);
    QCOMPARE(s.playerTurn, 1);
    QCOMPARE(s.soundFile, std::string("wav/gen.wav"));
    QCOMPARE(QString::fromStdString(handText(rig.match.cards().hands[0])), "8S 9H TC");
    QCOMPARE(QString::fromStdString(handText(rig.match.cards().hands[1])), "QD KD AD");
    QCOMPARE(rig.match.cards().hands[1].cards[2], (Card{4, 7, 28, -1}));
    QCOMPARE(rig.match.cards().at(3, 3).dealt, -1);
    QCOMPARE(rig.match.cards().at(3, 4).dealt, 0);
}

void TstMatchMoves::dealWonByPlayerOffersNoOpen() {
    Rig rig;
    MatchState s = midDeal(500, 1000, 300, 0);
    s.actionCount = 1;
    rig.position(s, strongHand, weakHand);
    QVERIFY(rig.random.pushCards("8S 9S TS JS QS KS"));

    rig.match.deal();

    const Log log = rig.log();
    QCOMPARE(log.first(), "deal off");
    QCOMPARE(log.mid(log.size() - 5),
             (Log{"say 你的牌：黑桃 8、黑桃 9、黑桃 10；电脑的牌：一张扣着，黑桃 Q、黑桃 K。",
                  "show Image8", "show Image9", "show Image10", "hide Image7"}));
    QVERIFY(rig.scriptUsedUp());
    // A score already short of the ante is charged all the same.
    QCOMPARE(rig.match.state().playerScore, 400);
    QVERIFY(log.contains("Label7= 400"));
    QCOMPARE(rig.match.state().actionCount, 1);
    QCOMPARE(rig.match.state().raiseAmount, 0);
}

void TstMatchMoves::computerCannotPayOpeningFollow() {
    Rig rig;
    MatchState s = midDeal(5000, 150, 100, 0);
    s.playerTurn = 0;
    s.actionCount = 1;
    rig.position(s, strongHand, weakHand);
    QVERIFY(rig.random.pushCards("8S 9S TS JS QS KS"));

    rig.match.deal();

    const Log log = rig.log();
    // Nothing may follow the close: the table window may already be gone.
    QCOMPARE(log.mid(log.size() - 4),
             (Log{"say 你的牌：黑桃 8、黑桃 9、黑桃 10；电脑的牌：一张扣着，黑桃 Q、黑桃 K。",
                  "message 提示|厉害，我认输了！请重新开始!|exclamation", "backToBetweenDeals 4900",
                  "closeTable"}));
    QCOMPARE(log.filter("sound").size(), 0);
    QCOMPARE(rig.match.state().computerScore, -50);
    QCOMPARE(rig.match.state().pot, 200);
}

void TstMatchMoves::computerFollowAtExactlyItsPoints() {
    Rig rig;
    MatchState s = midDeal(5000, 400, 400, 900);
    s.playerTurn = 0;
    s.actionCount = 1;
    rig.position(s, strongHand, weakHand);

    rig.match.nextTurn();

    QCOMPARE(rig.log(),
             Log({"sound wav/gen.wav", "Label11=跟牌", "Label16= 400  分",
                  "say 电脑跟牌，底池 1300。", "sendChip 400 computer 1300", "Label10= 1300",
                  "show Image8", "show Image9", "show Image10", "show Image7"}));
    QCOMPARE(rig.match.state().computerScore, 0);
    QCOMPARE(rig.match.state().pot, 1300);
}

void TstMatchMoves::computerRaiseRedrawsUntilItFits() {
    Rig rig;
    MatchState s = midDeal(5000, 20000, 700, 2000);
    s.playerTurn = 0;
    s.actionCount = 3;
    s.difficulty = 1;
    rig.position(s, strongHand, weakHand);
    rig.random.pushRoll(5);     // raise
    rig.random.pushRaise(4900); // too much for the room of 300
    rig.random.pushRaise(400);
    rig.random.pushRaise(300);

    rig.match.nextTurn();

    QCOMPARE(
        rig.log(),
        Log({"reseed", "sound wav/add.wav", "say 电脑加押 300，本局底分 1000，底池 2300。",
             "sendChip 300 computer 2300", "Label10= 2300", "Label11=加押", "Label16= 1000  分"}) +
            playerButtons);
    QVERIFY(rig.scriptUsedUp());
    const MatchState& after = rig.match.state();
    // The computer pays its raise alone.
    QCOMPARE(after.computerScore, 19700);
    QCOMPARE(after.currentStake, 1000);
    QCOMPARE(after.pot, 2300);
    QCOMPARE(after.actionCount, 4);
    QCOMPARE(after.raiseAmount, 0);
    QCOMPARE(after.soundFile, std::string("wav/add.wav"));
}

void TstMatchMoves::computerRaiseNearCap_data() {
    QTest::addColumn<int>("stake");
    QTest::addColumn<bool>("follows");
    QTest::newRow("at the cap") << 1000 << true;
    QTest::newRow("50 below the cap") << 950 << true;
    QTest::newRow("99 below the cap") << 901 << true;
    QTest::newRow("100 below the cap") << 900 << false;
}

void TstMatchMoves::computerRaiseNearCap() {
    QFETCH(int, stake);
    QFETCH(bool, follows);
    Rig rig;
    MatchState s = midDeal(5000, 20000, stake, 3000);
    s.playerTurn = 0;
    s.actionCount = 5;
    s.difficulty = 1;
    rig.position(s, strongHand, weakHand);
    rig.random.pushRoll(6); // raise
    if (!follows) {
        rig.random.pushRaise(100);
    }

    rig.match.nextTurn();

    QVERIFY(rig.scriptUsedUp());
    const Log log = rig.log();
    QCOMPARE(log.contains("sound wav/gen.wav"), follows);
    QCOMPARE(log.contains("sound wav/add.wav"), !follows);
    const int paid = follows ? stake : 100;
    QVERIFY(log.contains(QStringLiteral("sendChip %1 computer %2").arg(paid).arg(3000 + paid)));
    QCOMPARE(rig.match.state().computerScore, 20000 - paid);
    QCOMPARE(rig.match.state().currentStake, follows ? stake : 1000);
    QVERIFY(rig.match.state().currentStake <= rig.match.state().capStake);
    QCOMPARE(log.mid(log.size() - 4), playerButtons);
}

void TstMatchMoves::computerRaiseItCannotPay() {
    Rig rig;
    MatchState s = midDeal(5000, 250, 200, 800);
    s.playerTurn = 0;
    s.actionCount = 3;
    s.difficulty = 1;
    rig.position(s, strongHand, weakHand);
    rig.random.pushRoll(4);
    rig.random.pushRaise(300);

    rig.match.nextTurn();

    // The raise sound has already played when the computer finds it cannot pay.
    QCOMPARE(rig.log(), Log({"reseed", "sound wav/add.wav",
                             "message 提示|厉害，我认输了！请重新开始!|exclamation",
                             "backToBetweenDeals 5000", "closeTable"}));
    QCOMPARE(rig.match.state().computerScore, -50);
    QCOMPARE(rig.match.state().currentStake, 200);
    QCOMPARE(rig.match.state().pot, 800);
}

// Both hands in words and their kinds on the table, as a showdown tells them.
const char* const strongWords = "豹子（黑桃 K、红桃 K、梅花 K）";
const char* const weakWords = "散牌（黑桃 A、红桃 Q、梅花 8）";
const char* const tiedWordsA = "顺子（红桃 9、梅花 10、黑桃 J）";
const char* const tiedWordsB = "顺子（黑桃 9、方块 10、红桃 J）";

Log showdownWords(const QString& player, const QString& computer, const char* opener = "") {
    return {"Label15=" + player.left(player.indexOf("（")),
            "Label14=" + computer.left(computer.indexOf("（")),
            QStringLiteral("say %1你的牌：%2；电脑的牌：%3。").arg(opener, player, computer)};
}

void TstMatchMoves::computerOpen_data() {
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<int>("roll");
    QTest::addColumn<bool>("playerWins");
    QTest::addColumn<QString>("playerWords");
    QTest::addColumn<QString>("computerWords");
    QTest::newRow("player ahead") << strongHand << weakHand << 17 << true << strongWords
                                  << weakWords;
    QTest::newRow("computer ahead")
        << weakHand << strongHand << 13 << false << weakWords << strongWords;
    QTest::newRow("tie goes to the player")
        << tiedHandA << tiedHandB << 20 << true << tiedWordsA << tiedWordsB;
}

void TstMatchMoves::computerOpen() {
    QFETCH(QString, player);
    QFETCH(QString, computer);
    QFETCH(int, roll);
    QFETCH(bool, playerWins);
    QFETCH(QString, playerWords);
    QFETCH(QString, computerWords);
    Rig rig;
    MatchState s = midDeal(5000, 20000, 300, 1000);
    s.playerTurn = 0;
    s.actionCount = 4;
    rig.position(s, player.toLatin1().constData(), computer.toLatin1().constData());
    rig.random.pushRoll(roll);

    rig.match.nextTurn();

    const int face = rig.match.cards().hands[1].cards[0].imageIndex;
    const int playerAfter = playerWins ? 5000 + 1300 : 5000;
    const QString result = playerWins ? "恭喜，你赢了！" : "很不幸，你输了！";
    QCOMPARE(
        rig.log(),
        Log({"reseed", "sendChip 300 computer 1300", "sound wav/open.wav",
             QStringLiteral("face computer 0 %1").arg(face), "Label11=开牌", "Label5=" + result}) +
            showdownWords(playerWords, computerWords, "电脑开牌。") +
            Log({QStringLiteral("backToBetweenDeals %1").arg(playerAfter),
                 QStringLiteral("say %1你的分数 %2。").arg(result).arg(playerAfter)}));
    const MatchState& after = rig.match.state();
    QCOMPARE(after.playerScore, playerAfter);
    QCOMPARE(after.computerScore, playerWins ? 19700 : 19700 + 1300);
    QCOMPARE(after.pot, 0);
    QCOMPARE(after.playerTurn, playerWins ? 1 : 0);
    QCOMPARE(after.actionCount, 1);
}

void TstMatchMoves::computerOpenItCannotPay() {
    Rig rig;
    MatchState s = midDeal(5000, 299, 300, 1000);
    s.playerTurn = 0;
    s.actionCount = 4;
    rig.position(s, weakHand, strongHand);
    rig.random.pushRoll(20);

    rig.match.nextTurn();

    QCOMPARE(rig.log(), Log({"reseed", "message 提示|厉害，我认输了！请重新开始!|exclamation",
                             "backToBetweenDeals 5000", "closeTable"}));
}

void TstMatchMoves::computerGivesUp() {
    Rig rig;
    MatchState s = midDeal(5000, 20000, 300, 1000);
    s.playerTurn = 0;
    s.actionCount = 4;
    s.difficulty = 2;
    rig.position(s, weakHand, strongHand);
    rig.random.pushRoll(1);

    rig.match.nextTurn();

    QCOMPARE(rig.log(), Log({"reseed", "sound wav/GiveUP.wav", "Label11=放弃", "say 电脑放弃。",
                             "Label5=恭喜，你赢了！", "back computer 1", "back computer 2",
                             "backToBetweenDeals 6000", "say 恭喜，你赢了！你的分数 6000。"}));
    const MatchState& after = rig.match.state();
    QCOMPARE(after.playerScore, 6000);
    QCOMPARE(after.computerScore, 20000);
    QCOMPARE(after.pot, 0);
    QCOMPARE(after.playerTurn, 1);
    QCOMPARE(after.actionCount, 1);
}

void TstMatchMoves::decisionFollowsRollTable_data() {
    // The engine asks the table with the right side ahead: the same roll means another move
    // when the hands swap.
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<int>("difficulty");
    QTest::addColumn<int>("roll");
    QTest::addColumn<QString>("label");
    QTest::newRow("hard, player ahead, 11 raises") << strongHand << weakHand << 2 << 11 << "加押";
    QTest::newRow("hard, computer ahead, 11 follows")
        << weakHand << strongHand << 2 << 11 << "跟牌";
    QTest::newRow("hard, tie counts as player ahead, 2 gives up")
        << tiedHandA << tiedHandB << 2 << 2 << "放弃";
    QTest::newRow("easy, computer ahead, 8 raises") << weakHand << strongHand << 0 << 8 << "加押";
    QTest::newRow("easy, player ahead, 16 follows") << strongHand << weakHand << 0 << 16 << "跟牌";
}

void TstMatchMoves::decisionFollowsRollTable() {
    QFETCH(QString, player);
    QFETCH(QString, computer);
    QFETCH(int, difficulty);
    QFETCH(int, roll);
    QFETCH(QString, label);
    Rig rig;
    MatchState s = midDeal(5000, 20000, 300, 1000);
    s.playerTurn = 0;
    s.actionCount = 4;
    s.difficulty = static_cast<std::int16_t>(difficulty);
    rig.position(s, player.toLatin1().constData(), computer.toLatin1().constData());
    rig.random.pushRoll(roll);
    if (label == "加押") {
        rig.random.pushRaise(200);
    }

    rig.match.nextTurn();

    QVERIFY(rig.scriptUsedUp());
    QCOMPARE(rig.log().first(), "reseed");
    QCOMPARE(QString::fromStdString(rig.port.label(TableLabel::ComputerAction)), label);
}

void TstMatchMoves::unknownDifficultyMakesNoMove() {
    Rig rig;
    MatchState s = midDeal(5000, 20000, 300, 1000);
    s.playerTurn = 0;
    s.actionCount = 4;
    s.difficulty = 3;
    rig.position(s, weakHand, strongHand);
    rig.random.pushRoll(10);

    rig.match.computerDecide();

    QCOMPARE(rig.log(), Log({"reseed"}));
    QCOMPARE(rig.match.state().pot, 1000);
    QCOMPARE(rig.match.state().computerScore, 20000);
}

void TstMatchMoves::playerOpen_data() {
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("playerWins");
    QTest::addColumn<QString>("playerWords");
    QTest::addColumn<QString>("computerWords");
    QTest::newRow("player ahead") << strongHand << weakHand << 5000 << true << strongWords
                                  << weakWords;
    QTest::newRow("computer ahead")
        << weakHand << strongHand << 5000 << false << weakWords << strongWords;
    QTest::newRow("tie goes to the computer")
        << tiedHandA << tiedHandB << 5000 << false << tiedWordsA << tiedWordsB;
    QTest::newRow("open with exactly the stake, won")
        << strongHand << weakHand << 300 << true << strongWords << weakWords;
    QTest::newRow("open with exactly the stake, lost")
        << weakHand << strongHand << 300 << false << weakWords << strongWords;
}

void TstMatchMoves::playerOpen() {
    QFETCH(QString, player);
    QFETCH(QString, computer);
    QFETCH(int, points);
    QFETCH(bool, playerWins);
    QFETCH(QString, playerWords);
    QFETCH(QString, computerWords);
    Rig rig;
    rig.position(midDeal(points, 20000, 300, 1000), player.toLatin1().constData(),
                 computer.toLatin1().constData());

    rig.match.playerOpen();

    const int face = rig.match.cards().hands[1].cards[0].imageIndex;
    const int playerAfter = points - 300 + (playerWins ? 1300 : 0);
    const QString result = playerWins ? "恭喜，你赢了！" : "很不幸，你输了！";
    // The chips fly before the pot grows, so the pot label shows the old pot during the flight.
    QCOMPARE(rig.log(),
             Log({"press Image7", "sendChip 300 player 1000", "beep", "beep",
                  QStringLiteral("face computer 0 %1").arg(face), "Label5=" + result}) +
                 showdownWords(playerWords, computerWords) +
                 Log({QStringLiteral("backToBetweenDeals %1").arg(playerAfter),
                      QStringLiteral("say %1你的分数 %2。").arg(result).arg(playerAfter)}));
    const MatchState& after = rig.match.state();
    QCOMPARE(after.playerScore, playerAfter);
    QCOMPARE(after.computerScore, playerWins ? 20000 : 21300);
    QCOMPARE(after.pot, 0);
    QCOMPARE(after.playerTurn, playerWins ? 1 : 0);
    QCOMPARE(after.actionCount, 1);
}

void TstMatchMoves::playerOpenWithoutPoints() {
    Rig rig;
    rig.position(midDeal(299, 20000, 300, 1000), strongHand, weakHand);

    rig.match.playerOpen();

    QCOMPARE(rig.log(),
             Log({"press Image7", "message 提示|你已经没有分可以开牌了,请点确定退出!|exclamation",
                  "endProgram"}));
}

void TstMatchMoves::playerFollowHandsOverToComputer() {
    Rig rig;
    MatchState s = midDeal(5000, 20000, 300, 1000);
    s.difficulty = 1;
    rig.position(s, weakHand, strongHand);
    rig.random.pushRoll(10); // the computer follows

    rig.match.playerFollow();

    QCOMPARE(rig.log(),
             Log({"clear", "sendChip 300 player 1000", "beep", "Label16= 300", "Label10= 1300",
                  "Label7= 4700", "reseed", "sound wav/gen.wav", "Label11=跟牌", "Label16= 300  分",
                  "say 电脑跟牌，底池 1600。", "sendChip 300 computer 1600", "Label10= 1600"}) +
                 playerButtons);
    QVERIFY(rig.scriptUsedUp());
    const MatchState& after = rig.match.state();
    QCOMPARE(after.playerScore, 4700);
    QCOMPARE(after.computerScore, 19700);
    QCOMPARE(after.pot, 1600);
    QCOMPARE(after.actionCount, 4);
    QCOMPARE(after.playerTurn, 1);
}

void TstMatchMoves::playerFollowDownToZeroEndsMatch() {
    Rig rig;
    rig.position(midDeal(300, 20000, 300, 1000), strongHand, weakHand);

    rig.match.playerFollow();

    QCOMPARE(rig.log(),
             Log({"message 提示|你已经没有分可以跟了，请点确定退出!|stop", "closeTable"}));
    QCOMPARE(rig.match.state().playerScore, 0);
    QCOMPARE(rig.match.state().pot, 1000);
}

void TstMatchMoves::playerGivesUp() {
    Rig rig;
    // A player below zero through the ante can still give up.
    rig.position(midDeal(-50, 20000, 300, 1000), strongHand, weakHand);

    rig.match.playerGiveUp();

    QCOMPARE(rig.log(),
             Log({"press Image10", "Label5=很不幸，你输了！", "back player 0", "back player 1",
                  "back player 2", "backToBetweenDeals -50", "say 很不幸，你输了！你的分数-50。"}));
    const MatchState& after = rig.match.state();
    QCOMPARE(after.playerScore, -50);
    QCOMPARE(after.computerScore, 21000);
    QCOMPARE(after.pot, 0);
    QCOMPARE(after.playerTurn, 0);
    QCOMPARE(after.actionCount, 1);
}

void TstMatchMoves::raiseOpensPanel() {
    Rig rig;
    rig.position(midDeal(5000, 20000, 950, 2000), strongHand, weakHand);

    rig.match.playerRaise();

    QCOMPARE(rig.log(),
             Log({"chipVisible 50", "hide Image7", "hide Image8", "hide Image9", "hide Image10"}));
    // A room of 50 offers the chips 1, 5, 10 and 50 only, each saying what it makes of the
    // raise and the stake.
    QVERIFY(rig.port.chipOffered(3));
    QVERIFY(!rig.port.chipOffered(4));
    QCOMPARE(rig.port.chipHints, (std::array<std::string, 6>{
                                     "加注 1，本局底分 951", "加注 5，本局底分 955",
                                     "加注 10，本局底分 960", "加注 50，本局底分 1000", "", ""}));
}

void TstMatchMoves::raiseAtCap() {
    Rig rig;
    rig.position(midDeal(5000, 20000, 1000, 3000), strongHand, weakHand);

    rig.match.playerRaise();

    QCOMPARE(rig.log(),
             Log({"hide Image8", "message 提示|已经达到封顶分数了，不能加押！|exclamation"}));
    QCOMPARE(rig.match.state(), midDeal(5000, 20000, 1000, 3000));
}

void TstMatchMoves::raisePanelBuildsAndConfirms() {
    Rig rig;
    MatchState s = midDeal(5000, 20000, 200, 600);
    s.difficulty = 1;
    rig.position(s, weakHand, strongHand);
    rig.random.pushRoll(10); // the computer follows the new stake

    rig.match.playerRaise();
    rig.match.addRaiseChip(5);
    QCOMPARE(rig.port.chipRoom, 300); // the 500 chip no longer fits
    QCOMPARE(rig.port.chipHints[4], "加注 600，本局底分 800");
    QCOMPARE(rig.port.chipHints[5], "");
    for (int i = 0; i < 3; ++i) {
        rig.match.addRaiseChip(4);
    }
    QCOMPARE(rig.match.state().raiseAmount, 800);
    rig.port.log.clear();
    rig.match.confirmRaise();

    QCOMPARE(rig.log(),
             Log({"clearRaisePile", "chipVisible 0", "Label1=", "Label10= 1600", "Label7= 4000",
                  "Label16= 1000", "commands off", "reseed", "sound wav/gen.wav", "Label11=跟牌",
                  "Label16= 1000  分", "say 电脑跟牌，底池 2600。", "sendChip 1000 computer 2600",
                  "Label10= 2600"}) +
                 playerButtons);
    const MatchState& after = rig.match.state();
    QCOMPARE(after.currentStake, 1000);
    QCOMPARE(after.playerScore, 4000);
    QCOMPARE(after.computerScore, 19000);
    QCOMPARE(after.actionCount, 4);
}

void TstMatchMoves::raisePanelPaysWholeNewStake() {
    Rig rig;
    MatchState s = midDeal(251, 20000, 200, 600);
    s.difficulty = 1;
    rig.position(s, weakHand, strongHand);
    rig.random.pushRoll(1); // the computer gives up

    rig.match.playerRaise();
    rig.match.addRaiseChip(3);
    rig.match.addRaiseChip(2);
    QCOMPARE(rig.log().mid(5),
             Log({"raisePile 3", "Label1= 50", "chipVisible 750", "commands on", "say 加注 50。",
                  "raisePile 2", "Label1= 60", "chipVisible 740", "commands on", "say 加注 60。"}));
    rig.match.cancelRaise();
    rig.match.playerRaise();
    rig.match.addRaiseChip(3);
    rig.match.confirmRaise();

    // Stake 200 plus a raise of 50: the player pays 250 and keeps one point.
    QVERIFY(rig.log().contains("Label16= 250"));
    const MatchState& after = rig.match.state();
    QCOMPARE(after.playerScore, 1 + 850);
    QCOMPARE(after.currentStake, 250);
    QCOMPARE(after.pot, 0);
}

void TstMatchMoves::raisePanelRefusesWhatPlayerCannotPay() {
    Rig rig;
    rig.position(midDeal(250, 20000, 200, 600), weakHand, strongHand);

    rig.match.playerRaise();
    rig.match.addRaiseChip(3);
    rig.port.log.clear();
    rig.match.confirmRaise();

    QCOMPARE(rig.log(), Log({"message  警告|对不起，,你没有这么多分了!|exclamation",
                             "clearRaisePile", "Label1=", "chipVisible 800"}));
    // Every chip fits again, and says so from the stake as it stands.
    QCOMPARE(rig.port.chipHints[0], "加注 1，本局底分 201");
    QVERIFY(rig.port.raiseCommandsVisible);
    QCOMPARE(rig.match.state(), midDeal(250, 20000, 200, 600));
}

void TstMatchMoves::raisePanelCancelOnFirstAction() {
    Rig rig;
    MatchState s = midDeal(5000, 20000, 100, 200);
    s.actionCount = 1;
    rig.position(s, weakHand, strongHand);

    rig.match.playerRaise();
    rig.match.addRaiseChip(4);
    rig.port.log.clear();
    rig.match.cancelRaise();

    QCOMPARE(rig.log(), Log({"clearRaisePile", "chipVisible 0", "Label1=", "commands off",
                             "hide Image7", "show Image8", "show Image9", "show Image10"}));
    QCOMPARE(rig.match.state(), s);
}

void TstMatchMoves::raiseChipAboveCapRefused() {
    Rig rig;
    MatchState s = midDeal(5000, 20000, 900, 2000);
    s.raiseAmount = 150; // only a position set from outside gets here
    rig.position(s, weakHand, strongHand);

    rig.match.addRaiseChip(0);

    QCOMPARE(rig.log(), Log({"message 提示|不能这么多！请注意|exclamation"}));
    QCOMPARE(rig.match.state(), s);
}

namespace {

// A table that notes every call reaching it after it was closed or the program ended.
class ClosingPort final : public FakeTablePort {
public:
    int callsAfterEnd = 0;
    void setLabel(TableLabel label, const std::string& text) override {
        callsAfterEnd += closed || ended;
        FakeTablePort::setLabel(label, text);
    }
    void backToBetweenDeals(int playerScore) override {
        callsAfterEnd += closed || ended;
        FakeTablePort::backToBetweenDeals(playerScore);
    }
    void playSound(const std::string& path) override {
        callsAfterEnd += closed || ended;
        FakeTablePort::playSound(path);
    }
    void announce(const std::string& text) override {
        callsAfterEnd += closed || ended;
        FakeTablePort::announce(text);
    }
};

} // namespace

void TstMatchMoves::closeOrEndIsTheMovesLastEffect_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("computer");
    QTest::addColumn<bool>("programEnds");
    QTest::newRow("computer cannot pay its first follow of a deal")
        << "deal" << 5000 << 150 << false;
    QTest::newRow("computer cannot pay its raise after the player's follow")
        << "follow" << 5000 << 250 << false;
    QTest::newRow("computer cannot pay its raise after the player's raise")
        << "raise" << 5000 << 250 << false;
    QTest::newRow("player cannot pay a follow") << "follow" << 300 << 20000 << false;
    QTest::newRow("player cannot pay an open") << "open" << 299 << 20000 << true;
}

// Closing the table or ending the program is the last effect of its action: the farewell, or
// the end, follows everything the action showed, and nothing reaches the table after it.
void TstMatchMoves::closeOrEndIsTheMovesLastEffect() {
    QFETCH(QString, event);
    QFETCH(int, player);
    QFETCH(int, computer);
    QFETCH(bool, programEnds);
    ClosingPort port;
    ScriptedRandom random;
    Match match(port, random);
    MatchState s = midDeal(player, computer, 300, 1000);
    s.difficulty = 1;
    s.playerTurn = event == "deal" ? 0 : 1;
    s.actionCount = event == "deal" ? 1 : 2;
    Table cards;
    resetDeck(cards);
    match.setPosition(s, cards);
    if (event == "deal") {
        QVERIFY(random.pushCards("8S 9S TS JS QS KS"));
        match.deal();
    } else if (event == "follow") {
        random.pushRoll(4); // raise
        random.pushRaise(300);
        match.playerFollow();
    } else if (event == "raise") {
        random.pushRoll(4);
        random.pushRaise(300);
        match.playerRaise();
        match.addRaiseChip(4);
        match.confirmRaise();
    } else {
        match.playerOpen();
    }
    QCOMPARE(port.ended, programEnds);
    QCOMPARE(port.closed, !programEnds);
    QCOMPARE(port.callsAfterEnd, 0);
    QCOMPARE(QString::fromStdString(port.log.back()), programEnds ? "endProgram" : "closeTable");
}

QTEST_APPLESS_MAIN(TstMatchMoves)
#include "tst_match_moves.moc"
