/*
 * Checks the two-character card notation and the deck reset. Valid cards and hands must parse and
 * print back to the same text, malformed text must be rejected, and resetDeck must return each of
 * the 28 cards (suits 1 to 4, ranks 1 to 7) to its own face, undealt, with both hands emptied.
 */
#include "rules/cards.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using namespace cuiling;

class TstCards : public QObject {
    Q_OBJECT

private slots:
    void cardNotation_data();
    void cardNotation();
    void badCardNotation_data();
    void badCardNotation();
    void handNotation_data();
    void handNotation();
    void resetDeckRebuildsEverything();
};

// Ranks 8, 9, T, J, Q, K, A are 1 to 7; suits S, H, C, D are 1 to 4; the face index is (suit - 1)
// * 7 + rank, e.g. QD is 3 * 7 + 5 = 26 and TH is 7 + 3 = 10.
void TstCards::cardNotation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("suit");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("imageIndex");
    QTest::newRow("eight of spades") << "8S" << 1 << 1 << 1;
    QTest::newRow("ten of hearts") << "TH" << 2 << 3 << 10;
    QTest::newRow("queen of diamonds") << "QD" << 4 << 5 << 26;
    QTest::newRow("ace of clubs") << "AC" << 3 << 7 << 21;
    QTest::newRow("king of spades") << "KS" << 1 << 6 << 6;
    QTest::newRow("ace of diamonds") << "AD" << 4 << 7 << 28;
}

void TstCards::cardNotation() {
    QFETCH(QString, text);
    QFETCH(int, suit);
    QFETCH(int, rank);
    QFETCH(int, imageIndex);
    const auto card = parseCard(text.toStdString());
    QVERIFY(card.has_value());
    QCOMPARE(card->suit, suit);
    QCOMPARE(card->rank, rank);
    QCOMPARE(card->imageIndex, imageIndex);
    // A freshly parsed card counts as not dealt.
    QCOMPARE(card->dealt, 0);
    QCOMPARE(QString::fromStdString(cardText(*card)), text);
}

void TstCards::badCardNotation_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("rank only") << "8";
    // Ranks start at eight, so a seven has no card.
    QTest::newRow("seven is no card") << "7S";
    // Ten is written only as T.
    QTest::newRow("ten written out") << "10S";
    QTest::newRow("unknown suit") << "8X";
    QTest::newRow("lower case") << "as";
    QTest::newRow("trailing letter") << "8SS";
}

void TstCards::badCardNotation() {
    QFETCH(QString, text);
    QVERIFY(!parseCard(text.toStdString()).has_value());
}

// A hand is exactly three cards separated by blanks; extra blanks are accepted but not printed
// back.
void TstCards::handNotation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("printed");
    QTest::newRow("three cards") << "8S 9H TC" << true << "8S 9H TC";
    QTest::newRow("extra blanks") << "  QD  KD AD " << true << "QD KD AD";
    QTest::newRow("no blank between cards") << "8S9H TC" << false << "";
    QTest::newRow("two cards") << "8S 9H" << false << "";
    QTest::newRow("four cards") << "8S 9H TC JD" << false << "";
    QTest::newRow("bad card") << "8S 9H 1C" << false << "";
}

void TstCards::handNotation() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, printed);
    const auto hand = parseHand(text.toStdString());
    QCOMPARE(hand.has_value(), valid);
    if (valid) {
        QCOMPARE(QString::fromStdString(handText(*hand)), printed);
        // Parsing leaves the kind at 0; it is not classified.
        QCOMPARE(hand->kind, 0);
    }
}

void TstCards::resetDeckRebuildsEverything() {
    // Start from what a finished deal leaves: cards dealt, hands full, kinds set.
    Table table;
    for (auto& suit : table.deck) {
        for (Card& card : suit) {
            // Every slot gets impossible values (suit 9, rank 9, face 99, dealt -1), so any slot
            // resetDeck missed would fail below.
            card = Card{9, 9, 99, -1};
        }
    }
    table.hands[0] = *parseHand("8S 9H TC");
    table.hands[0].kind = 2;
    table.hands[1] = *parseHand("KS KH KC");
    table.hands[1].kind = 5;

    resetDeck(table);

    QCOMPARE(table.at(1, 1), (Card{1, 1, 1, 0}));
    // Suit 2, rank 1 is the eight of hearts: face 7 + 1 = 8.
    QCOMPARE(table.at(2, 1), (Card{2, 1, 8, 0}));
    // Suit 3, rank 5 is the queen of clubs: face 14 + 5 = 19.
    QCOMPARE(table.at(3, 5), (Card{3, 5, 19, 0}));
    QCOMPARE(table.at(4, 7), (Card{4, 7, 28, 0}));
    QSet<int> faces;
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 7; ++rank) {
            const Card& card = table.at(suit, rank);
            QCOMPARE(card.suit, suit);
            QCOMPARE(card.rank, rank);
            QCOMPARE(card.dealt, 0);
            faces.insert(card.imageIndex);
        }
    }
    // 28 distinct faces within 1 to 28 means each face appears exactly once.
    QCOMPARE(faces.size(), 28);
    QCOMPARE(*std::min_element(faces.begin(), faces.end()), 1);
    QCOMPARE(*std::max_element(faces.begin(), faces.end()), 28);
    for (const Hand& hand : table.hands) {
        // Comparing with a default Hand also checks that the kinds 2 and 5 set above were cleared.
        QCOMPARE(hand, Hand{});
    }
}

QTEST_APPLESS_MAIN(TstCards)
#include "tst_cards.moc"
