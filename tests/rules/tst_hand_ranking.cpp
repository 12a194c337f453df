/*
 * Checks hand ranking for a 28-card deck whose ranks run from 8 to A. Table-driven cases fix
 * sortedRank, classifyHand and handBeats on chosen hands, including ties decided by who opened and
 * hand kinds left over from an earlier deal. Two exhaustive tests then go through all three-card
 * hands: one checks how many hands there are of each kind, the other checks that every showdown
 * between hands with no shared card has a single winner.
 */
#include "rules/hand_ranking.h"

#include <QTest>

#include <array>
#include <vector>

using namespace cuiling;

namespace {

// Stops the whole run on a typo in test data, instead of letting it pass as a ranking result.
Hand hand(const QString& text) {
    const auto parsed = parseHand(text.toStdString());
    if (!parsed) {
        qFatal("bad hand in test data: %s", qPrintable(text));
    }
    return *parsed;
}

// All 3,276 hands of three different cards.
std::vector<Hand> allHands() {
    // Uses the game's face numbering, (suit - 1) * 7 + rank, so cardMask gives each card its own
    // bit.
    std::vector<Card> deck;
    for (std::int16_t suit = 1; suit <= 4; ++suit) {
        for (std::int16_t rank = 1; rank <= 7; ++rank) {
            deck.push_back(Card{suit, rank, static_cast<std::int16_t>((suit - 1) * 7 + rank), -1});
        }
    }
    std::vector<Hand> hands;
    // Requiring a < b < c picks each set of three cards once: C(28,3) = 3276 hands, each with kind
    // 0.
    for (std::size_t a = 0; a < deck.size(); ++a) {
        for (std::size_t b = a + 1; b < deck.size(); ++b) {
            for (std::size_t c = b + 1; c < deck.size(); ++c) {
                hands.push_back(Hand{{deck[a], deck[b], deck[c]}, 0});
            }
        }
    }
    return hands;
}

// A marker for showdown rows: the result must be the same whether the opener value is 0 or 1.
constexpr int anyOpener = 99;

std::uint32_t cardMask(const Hand& h) {
    std::uint32_t mask = 0;
    for (const Card& c : h.cards) {
        // Face 1 to 28 becomes bit 0 to 27, e.g. 8S, face 1, sets bit 0; two hands share a card
        // exactly when their masks overlap.
        mask |= 1u << (c.imageIndex - 1);
    }
    return mask;
}

// Sorted ranks compare equal whatever order the cards were dealt in, which the tie test relies on.
std::array<int, 3> sortedRanksOf(const Hand& h) {
    std::array<int, 3> r{h.cards[0].rank, h.cards[1].rank, h.cards[2].rank};
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

class TstHandRanking : public QObject {
    Q_OBJECT

private slots:
    void sortedRankPicksKth_data();
    void sortedRankPicksKth();
    void classify_data();
    void classify();
    void classifyHandsWritesBothKinds();
    void showdown_data();
    void showdown();
    void staleKindIsReclassified();
    void everyHandClassified();
    void everyShowdownHasOneWinner();
};

// sortedRank(a, b, c, k) is the k-th smallest of the three, e.g. 6, 2, 6 gives 2, 6, 6 for k = 0,
// 1, 2.
void TstHandRanking::sortedRankPicksKth_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("mid");
    QTest::addColumn<int>("hi");
    QTest::newRow("descending") << 7 << 4 << 1 << 1 << 4 << 7;
    QTest::newRow("middle first") << 4 << 7 << 1 << 1 << 4 << 7;
    QTest::newRow("pair high") << 6 << 2 << 6 << 2 << 6 << 6;
    QTest::newRow("all equal") << 3 << 3 << 3 << 3 << 3 << 3;
}

void TstHandRanking::sortedRankPicksKth() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    const auto sa = static_cast<std::int16_t>(a);
    const auto sb = static_cast<std::int16_t>(b);
    const auto sc = static_cast<std::int16_t>(c);
    QTEST(int(sortedRank(sa, sb, sc, 0)), "lo");
    QTEST(int(sortedRank(sa, sb, sc, 1)), "mid");
    QTEST(int(sortedRank(sa, sb, sc, 2)), "hi");
}

// A straight needs three consecutive ranks with no wrap from A to 8, so A-8-9 is high card in
// mixed suits and only a flush in one suit.
void TstHandRanking::classify_data() {
    QTest::addColumn<QString>("cards");
    QTest::addColumn<int>("kind");
    QTest::newRow("8-9-10 straight") << "8S 9H TC" << int(HandKind::Straight);
    QTest::newRow("Q-K-A straight flush") << "QD KD AD" << int(HandKind::StraightFlush);
    QTest::newRow("A-8-9 one suit is a flush") << "AS 8S 9S" << int(HandKind::Flush);
    QTest::newRow("A-8-9 is no run") << "AH 8C 9D" << int(HandKind::HighCard);
    QTest::newRow("9-J-K flush") << "9H JH KH" << int(HandKind::Flush);
    QTest::newRow("pair of jacks") << "JS JH 9C" << int(HandKind::Pair);
    QTest::newRow("triple kings") << "KS KH KC" << int(HandKind::Triple);
    QTest::newRow("order dealt does not matter") << "TC 8S 9H" << int(HandKind::Straight);
    QTest::newRow("8-9-J is no run") << "8S 9H JC" << int(HandKind::HighCard);
}

void TstHandRanking::classify() {
    QFETCH(QString, cards);
    QTEST(int(classifyHand(hand(cards))), "kind");
}

// classifyHands writes a kind into each of the two hands on the table.
void TstHandRanking::classifyHandsWritesBothKinds() {
    Table table;
    table.hands[0] = hand("8S 9H TC");
    table.hands[1] = hand("KS KH KC");
    classifyHands(table);
    QCOMPARE(table.hands[0].kind, int(HandKind::Straight));
    QCOMPARE(table.hands[1].kind, int(HandKind::Triple));
}

// From these rows the order is triple, straight flush, flush, straight, pair, high card; pairs
// compare the pair rank, then the odd card; high cards compare from the top, e.g. A-J-9 beats
// A-J-8, and A-Q-8 beats K-Q-9.
void TstHandRanking::showdown_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("firstOpened"); // anyOpener: the same result for 0 and 1
    QTest::addColumn<bool>("firstWins");
    QTest::newRow("triple over straight flush") << "8S 8H 8C"
                                                << "QD KD AD" << anyOpener << true;
    QTest::newRow("flush over straight") << "8S TS QS"
                                         << "JH QC KD" << anyOpener << true;
    QTest::newRow("higher pair, odd cards ignored") << "9S 9H AC"
                                                    << "TS TH 8D" << anyOpener << false;
    QTest::newRow("equal pairs, odd K over Q") << "9S 9H KC"
                                               << "9C 9D QH" << anyOpener << true;
    QTest::newRow("equal pairs, hi 9 under 10") << "9S 9H 8C"
                                                << "9C 9D TH" << anyOpener << false;
    QTest::newRow("high card decided by lo") << "AS JH 9C"
                                             << "AD JC 8H" << anyOpener << true;
    QTest::newRow("high card decided by hi") << "AS QH 8C"
                                             << "KD QC 9H" << anyOpener << true;
    QTest::newRow("J-Q-K straight beats ace high") << "AS QH 8C"
                                                   << "KD QC JH" << anyOpener << false;
    // In a complete tie the hand that opened loses: opener 1 makes the first hand lose, opener 0
    // makes it win.
    QTest::newRow("tie, the player opened") << "9H TC JS"
                                            << "9S TD JH" << 1 << false;
    QTest::newRow("tie, the computer opened") << "9H TC JS"
                                              << "9S TD JH" << 0 << true;
    QTest::newRow("equal pairs and odd card, player opened") << "9S 9H KC"
                                                             << "9C 9D KH" << 1 << false;
    QTest::newRow("equal pairs and odd card, computer opened") << "9S 9H KC"
                                                               << "9C 9D KH" << 0 << true;
    QTest::newRow("two flushes of the same ranks tie") << "8S TS QS"
                                                       << "8H TH QH" << 1 << false;
    // Only 1 means the first hand opened: any other value leaves the tie to the first hand.
    QTest::newRow("tie, firstOpened -1") << "9H TC JS"
                                         << "9S TD JH" << -1 << true;
    QTest::newRow("tie, firstOpened 2") << "9H TC JS"
                                        << "9S TD JH" << 2 << true;
    QTest::newRow("straight flush over flush") << "8C 9C TC"
                                               << "9D JD KD" << anyOpener << true;
}

void TstHandRanking::showdown() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, firstOpened);
    QFETCH(bool, firstWins);
    // anyOpener expands to both 0 and 1, and each must give the same result.
    const std::vector<int> opened =
        firstOpened == anyOpener ? std::vector<int>{0, 1} : std::vector<int>{firstOpened};
    for (int o : opened) {
        Table table;
        table.hands[0] = hand(first);
        table.hands[1] = hand(second);
        QCOMPARE(handBeats(table, 0, 1, o), firstWins);
    }
}

void TstHandRanking::staleKindIsReclassified() {
    // Kinds left from an earlier deal say the opposite of the cards now held.
    Table table;
    table.hands[0] = hand("AS QH 8C"); // high card
    table.hands[0].kind = int(HandKind::Triple);
    table.hands[1] = hand("TS TH 8D"); // pair
    table.hands[1].kind = int(HandKind::HighCard);
    // After fresh classification the pair beats the high card, so the first hand loses even though
    // it did not open.
    QVERIFY(!handBeats(table, 0, 1, 0));
    QCOMPARE(table.hands[0].kind, int(HandKind::HighCard));
    QCOMPARE(table.hands[1].kind, int(HandKind::Pair));
    // Swapped, the pair wins even though it opened, because the deal is not a tie.
    QVERIFY(handBeats(table, 1, 0, 1));
}

// Expected counts: triples 7 * 4 = 28; straight flushes 5 runs * 4 suits = 20; flushes (35 - 5)
// rank sets * 4 = 120; straights 5 * (64 - 4) = 300; pairs 7 * 6 * 6 * 4 = 1008; high cards 30 *
// 60 = 1800; together 3276.
void TstHandRanking::everyHandClassified() {
    // Indexed by HandKind value, so every kind must have a value below 6.
    std::array<int, 6> counts{};
    for (const Hand& h : allHands()) {
        ++counts[static_cast<std::size_t>(classifyHand(h))];
    }
    QCOMPARE(counts[int(HandKind::Triple)], 28);
    QCOMPARE(counts[int(HandKind::StraightFlush)], 20);
    QCOMPARE(counts[int(HandKind::Flush)], 120);
    QCOMPARE(counts[int(HandKind::Straight)], 300);
    QCOMPARE(counts[int(HandKind::Pair)], 1008);
    QCOMPARE(counts[int(HandKind::HighCard)], 1800);
}

void TstHandRanking::everyShowdownHasOneWinner() {
    // Over every pair of hands without a common card: unless the two are a complete tie (same
    // kind, same ranks), exactly one beats the other whoever opened; a complete tie goes to
    // the side that did not open.
    const std::vector<Hand> hands = allHands();
    // Masks, sorted ranks and kinds are computed once per hand, rather than once for each of the
    // millions of pairs.
    std::vector<std::uint32_t> masks;
    std::vector<std::array<int, 3>> ranks;
    std::vector<int> kinds;
    for (const Hand& h : hands) {
        masks.push_back(cardMask(h));
        ranks.push_back(sortedRanksOf(h));
        kinds.push_back(int(classifyHand(h)));
    }
    long pairs = 0;
    long ties = 0;
    // ab puts hand i first and ba puts hand j first, so every pair is judged from both seats and
    // with both opener values.
    Table ab;
    Table ba;
    for (std::size_t i = 0; i < hands.size(); ++i) {
        for (std::size_t j = i + 1; j < hands.size(); ++j) {
            if ((masks[i] & masks[j]) != 0) {
                continue;
            }
            ++pairs;
            ab.hands = {hands[i], hands[j]};
            ba.hands = {hands[j], hands[i]};
            const bool a0 = handBeats(ab, 0, 1, 0);
            const bool a1 = handBeats(ab, 0, 1, 1);
            const bool b0 = handBeats(ba, 0, 1, 0);
            const bool b1 = handBeats(ba, 0, 1, 1);
            // A complete tie needs the same kind and the same sorted ranks; suits do not matter,
            // e.g. 8-T-Q in spades against 8-T-Q in hearts.
            const bool tie = kinds[i] == kinds[j] && ranks[i] == ranks[j];
            if (tie) {
                ++ties;
                // In a tie, the first hand must win when it did not open (0) and lose when it
                // opened (1), from both seats.
                if (!a0 || a1 || !b0 || b1) {
                    QFAIL(qPrintable(QStringLiteral("tie %1 / %2 not decided by who opened")
                                         .arg(QString::fromStdString(handText(hands[i])),
                                              QString::fromStdString(handText(hands[j])))));
                }
            } else if (a0 != a1 || b0 != b1 || a0 == b0) {
                QFAIL(qPrintable(QStringLiteral("%1 / %2 has no single winner")
                                     .arg(QString::fromStdString(handText(hands[i])),
                                          QString::fromStdString(handText(hands[j])))));
            }
        }
    }
    // C(28,3) x C(25,3) ordered pairs, each visited once in each order.
    QCOMPARE(pairs * 2, 3276L * 2300L);
    // Ensures the tie branch was actually reached.
    QVERIFY(ties > 0);
}

QTEST_APPLESS_MAIN(TstHandRanking)
#include "tst_hand_ranking.moc"
