#include "match/random_source.h"

#include <QTest>

#include <vector>

using namespace cuiling;

namespace {

std::vector<double> draw(RandomSource& r, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.next());
    }
    return out;
}

} // namespace

class TstRandomSource : public QObject {
    Q_OBJECT

private slots:
    void numbersStayBelowOne();
    void pinnedSeedRepeatsThroughReseeds();
    void clockReseedsDiffer();
};

void TstRandomSource::numbersStayBelowOne() {
    ClockRandom r(42);
    double lo = 1.0;
    double hi = 0.0;
    for (int i = 0; i < 100000; ++i) {
        const double x = r.next();
        QVERIFY(x >= 0.0 && x < 1.0);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    // Spread over the whole interval, not stuck in a corner.
    QVERIFY(lo < 0.001);
    QVERIFY(hi > 0.999);
}

void TstRandomSource::pinnedSeedRepeatsThroughReseeds() {
    // The deal and the computer reseed all the time; a pinned run must not notice.
    ClockRandom a;
    a.pinSeed(7);
    ClockRandom b;
    b.pinSeed(7);
    std::vector<double> first = draw(a, 5);
    a.reseedFromClock();
    const std::vector<double> more = draw(a, 5);
    first.insert(first.end(), more.begin(), more.end());
    QCOMPARE(first, draw(b, 10));
}

void TstRandomSource::clockReseedsDiffer() {
    // Two reseeds in quick succession still start different sequences.
    ClockRandom r(1);
    r.reseedFromClock();
    const std::vector<double> first = draw(r, 4);
    r.reseedFromClock();
    QVERIFY(draw(r, 4) != first);
}

QTEST_APPLESS_MAIN(TstRandomSource)
#include "tst_random_source.moc"
