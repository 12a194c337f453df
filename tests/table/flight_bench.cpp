// Prints how long the table's flights take and how evenly their frames come:
//   QT_QPA_PLATFORM=offscreen ./table_flight_bench [rounds] [full]
// or under an X server (DISPLAY=:77 ./table_flight_bench) to include real painting. With "full"
// the flights are measured with the window on the whole screen, after a drag of its border from
// the design size to the whole screen and back (60 sizes a second for 2 s, each handled and
// painted at once), and how soon the pictures are drawn finely once the drag stops.
//
//   ./table_flight_bench grow [bare] [WIDTHxHEIGHT]
// grows the table (or, with "bare", a bare window: a menu bar, one picture painted at its size
// and ten labels) from twice the design size to WIDTHxHEIGHT (the screen's size if not given)
// and prints one line: the GUI thread's longest silence through the grow (an event posted to it
// every millisecond from another thread), the time from the new size to the fine pictures (the
// bare window: its first paint at the new size), the p99 frame gap of a flight (the bare window:
// a label slid by an animation) through a grow in mid-flight, and the resident memory after a
// deal at the new size and 5 s at rest.
#include "bench/border_drag.h"
#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/table_layout.h"
#include "table/table_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

#include <functional>
#include <memory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace cuiling;

namespace {

// Timestamps of every position change of the watched widgets, and of the surface's repaints.
class FrameClock : public QObject {
public:
    FrameClock(QElapsedTimer* clock, QObject* surface) : clock_(clock), surface_(surface) {}
    std::vector<double> moves;
    int paints = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move)
            moves.push_back(clock_->nsecsElapsed() / 1e6);
        else if (event->type() == QEvent::Paint && watched == surface_)
            ++paints;
        return false;
    }

private:
    QElapsedTimer* clock_;
    QObject* surface_;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

void report(const char* what, const std::vector<double>& durations, const std::vector<double>& gaps,
            double framesPerFlight, double paintsPerFlight) {
    std::printf("%-22s flights %3zu  duration p50 %6.1f ms  p99 %6.1f ms  frames/flight %5.1f  "
                "table repaints/flight %5.1f  frame gap p50 %5.1f ms  p99 %5.1f ms\n",
                what, durations.size(), percentile(durations, 0.5), percentile(durations, 0.99),
                framesPerFlight, paintsPerFlight, percentile(gaps, 0.5), percentile(gaps, 0.99));
}

void measure(GameFrm& window, const char* what, ImageView* source, ImageView* target, int rounds) {
    QElapsedTimer clock;
    clock.start();
    FrameClock frames(&clock, window.findChild<QWidget*>("Picture1"));
    source->installEventFilter(&frames);
    window.findChild<QWidget*>("Picture1")->installEventFilter(&frames);
    std::vector<double> durations;
    std::vector<double> gaps;
    std::size_t moveCount = 0;
    int paintCount = 0;
    for (int i = 0; i < rounds; ++i) {
        frames.moves.clear();
        frames.paints = 0;
        source->show();
        const double start = clock.nsecsElapsed() / 1e6;
        QSignalSpy landed(&window, &GameFrm::scriptFinished);
        window.imagesMove(source, target);
        landed.wait(10000);
        durations.push_back(clock.nsecsElapsed() / 1e6 - start);
        // The last move is the jump home; the frames are the moves before it.
        double previous = start;
        for (std::size_t m = 0; m + 1 < frames.moves.size(); ++m) {
            gaps.push_back(frames.moves[m] - previous);
            previous = frames.moves[m];
        }
        moveCount += frames.moves.empty() ? 0 : frames.moves.size() - 1;
        paintCount += frames.paints;
        QTest::qWait(20);
    }
    source->removeEventFilter(&frames);
    window.findChild<QWidget*>("Picture1")->removeEventFilter(&frames);
    report(what, durations, gaps, double(moveCount) / rounds, double(paintCount) / rounds);
}

// How long the GUI thread went without answering: the longest gap between turns of its event
// loop, ticked by a zero timer, from an action until the pictures are fine for the new size;
// with a flight under way, also the gaps between its frames.
struct Stall {
    double longestMs = 0;
    double refinedAfterMs = 0;
    std::vector<double> frameGaps;
};

Stall measureStall(GameFrm& window, const std::function<void()>& action, ImageView* flier) {
    Stall stall;
    QElapsedTimer clock;
    clock.start();
    double lastTick = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        stall.longestMs = std::max(stall.longestMs, now - lastTick);
        lastTick = now;
    });
    FrameClock frames(&clock, nullptr);
    if (flier)
        flier->installEventFilter(&frames);
    QSignalSpy refined(&window, &GameFrm::picturesRefined);
    ticker.start();
    action();
    const double asked = clock.nsecsElapsed() / 1e6;
    refined.wait(10000);
    stall.refinedAfterMs = clock.nsecsElapsed() / 1e6 - asked;
    QSignalSpy landed(&window, &GameFrm::scriptFinished);
    if (flier && window.busy())
        landed.wait(10000);
    ticker.stop();
    if (flier)
        flier->removeEventFilter(&frames);
    for (std::size_t m = 1; m < frames.moves.size(); ++m)
        stall.frameGaps.push_back(frames.moves[m] - frames.moves[m - 1]);
    return stall;
}

void reportStall(const char* what, const Stall& stall) {
    std::printf("%-40s GUI thread longest without answering %6.1f ms  fine pictures %6.0f ms "
                "after the size",
                what, stall.longestMs, stall.refinedAfterMs);
    if (!stall.frameGaps.empty())
        std::printf("  flight frame gap p50 %5.1f ms  p99 %5.1f ms",
                    percentile(stall.frameGaps, 0.5), percentile(stall.frameGaps, 0.99));
    std::printf("\n");
}

// The GUI thread's pulse: another thread posts an event to it every millisecond; the longest
// time between two of them handled is the longest the GUI thread was silent.
class Pulse : public QObject {
public:
    Pulse() {
        clock_.start();
        beat_ = std::thread([this] {
            while (!stop_) {
                QCoreApplication::postEvent(this, new QEvent(QEvent::User));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Pulse() override {
        stop_ = true;
        beat_.join();
        QCoreApplication::removePostedEvents(this);
    }
    void restart() {
        longest_ = 0;
        last_ = clock_.nsecsElapsed() / 1e6;
    }
    double longest() const { return longest_; }
    double now() const { return clock_.nsecsElapsed() / 1e6; }

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        const double at = now();
        longest_ = std::max(longest_, at - last_);
        last_ = at;
        return true;
    }

private:
    QElapsedTimer clock_;
    std::thread beat_;
    std::atomic<bool> stop_{false};
    double last_ = 0;
    double longest_ = 0;
};

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The floor: a window with a menu bar, one picture painted at its size and ten labels.
class BareWindow : public QMainWindow {
public:
    BareWindow() {
        menuBar()->addMenu(QStringLiteral("游戏"))->addAction(QStringLiteral("开局"));
        auto* area = new Area;
        area_ = area;
        setCentralWidget(area);
        for (int i = 0; i < 10; ++i) {
            auto* label = new QLabel(QStringLiteral("标签 %1").arg(i), area);
            label->move(20 + 90 * (i % 5), 20 + 30 * (i / 5));
        }
        slider_ = new QLabel(QStringLiteral("♠"), area);
        slider_->move(20, 100);
    }
    QWidget* slider() const { return slider_; }
    int paintsAt(QSize size) const { return area_->size() == size ? area_->paints : 0; }
    QWidget* area() const { return area_; }

private:
    class Area : public QWidget {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent*) override {
            // The picture at the design size, stretched by the painter: the least a window can
            // do to show a picture at its size.
            QPainter(this).drawPixmap(rect(), picture_);
            ++paints;
        }
        void resizeEvent(QResizeEvent*) override { paints = 0; }

    private:
        QPixmap picture_{QStringLiteral(":/pictures/table.jpg")};
    };
    Area* area_;
    QLabel* slider_;
};

struct Grown {
    double silenceMs = 0;
    double fineAfterMs = 0;
    double flightGapP99 = 0;
    double residentMiB = 0;
};

// Grows the window to the size, from twice the design size: the longest silence, the time to
// fine pictures, then again with something in the air, then the memory after a deal at rest.
Grown grow(QMainWindow& window, QSize to, bool bare) {
    Grown grown;
    Pulse pulse;
    const QSize twice(2 * tableClientSize.width(),
                      2 * tableClientSize.height() + window.menuBar()->sizeHint().height());
    auto* table = bare ? nullptr : static_cast<GameFrm*>(&window);
    auto* bareWindow = bare ? static_cast<BareWindow*>(&window) : nullptr;
    const auto settle = [&] {
        if (table) {
            QSignalSpy refined(table, &GameFrm::picturesRefined);
            if (!table->tableView().picturesExact())
                refined.wait(10000);
        }
        QTest::qWait(500);
    };
    const auto fine = [&] {
        // The pictures made for the new size (the bare window: painted at it), waited for.
        if (table) {
            QSignalSpy refined(table, &GameFrm::picturesRefined);
            refined.wait(10000);
        } else {
            (void)QTest::qWaitFor(
                [&] {
                    return bareWindow->paintsAt(bareWindow->area()->size()) > 0 &&
                           bareWindow->width() == to.width();
                },
                10000);
        }
    };
    window.resize(twice);
    settle();
    pulse.restart();
    const double asked = pulse.now();
    window.resize(to);
    fine();
    grown.fineAfterMs = pulse.now() - asked;
    QTest::qWait(300);
    grown.silenceMs = pulse.longest();

    // In mid-flight: the frames of a card from the deal pile (a label slid across the bare
    // window) through the same grow.
    window.resize(twice);
    settle();
    QElapsedTimer clock;
    clock.start();
    FrameClock frames(&clock, nullptr);
    QWidget* flier = table ? static_cast<QWidget*>(table->findChild<ImageView*>("Image4"))
                           : bareWindow->slider();
    flier->installEventFilter(&frames);
    QVariantAnimation slide;
    if (table) {
        table->setFlightTimeScale(4);
        table->imagesMove(table->findChild<ImageView*>("Image4"),
                          table->findChild<ImageView*>("Image2(0)"));
    } else {
        slide.setDuration(1040);
        slide.setStartValue(QPoint(20, 100));
        slide.setEndValue(QPoint(400, 400));
        QObject::connect(&slide, &QVariantAnimation::valueChanged,
                         [&](const QVariant& at) { bareWindow->slider()->move(at.toPoint()); });
        slide.start();
    }
    QTest::qWait(150);
    window.resize(to);
    if (table) {
        QSignalSpy landed(table, &GameFrm::scriptFinished);
        if (table->busy())
            landed.wait(10000);
        table->setFlightTimeScale(1);
    } else {
        (void)QTest::qWaitFor([&] { return slide.state() == QAbstractAnimation::Stopped; }, 10000);
    }
    flier->removeEventFilter(&frames);
    std::vector<double> gaps;
    for (std::size_t m = 1; m < frames.moves.size(); ++m)
        gaps.push_back(frames.moves[m] - frames.moves[m - 1]);
    grown.flightGapP99 = percentile(gaps, 0.99);

    // A deal at the new size, then rest.
    if (table) {
        settle();
        QSignalSpy dealt(table, &GameFrm::scriptFinished);
        table->port().sendCard(DealtFaces{{1, 9, 17}, {2, 10, 18}}, "card.wav");
        dealt.wait(10000);
    }
    settle();
    QTest::qWait(5000);
    grown.residentMiB = residentMiB();
    return grown;
}

int growMain(int argc, char* argv[]) {
    bool bare = false;
    QSize to;
    for (int i = 2; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "bare")
            bare = true;
        else if (const QList<QByteArray> wh = arg.split('x'); wh.size() == 2)
            to = QSize(wh[0].toInt(), wh[1].toInt());
    }
    std::unique_ptr<QMainWindow> window;
    if (bare)
        window = std::make_unique<BareWindow>();
    else
        window = std::make_unique<GameFrm>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        std::printf("window not exposed; figures are without painting\n");
    if (to.isEmpty())
        to = window->screen()->geometry().size();
    if (!bare) {
        auto& table = static_cast<GameFrm&>(*window);
        table.setFlightTimeScale(0);
        table.port().showCardFace(Side::Player, 1, 5);
        table.port().showCardBack(Side::Computer, 0);
        table.setFlightTimeScale(1);
    }
    const Grown grown = grow(*window, to, bare);
    std::printf("grow %s %s to %dx%d: GUI thread silent at most %.1f ms; fine pictures %.0f ms "
                "after the size; flight frame gap p99 %.1f ms through a grow; RSS %.1f MiB\n",
                bare ? "bare" : "table", qPrintable(QGuiApplication::platformName()), to.width(),
                to.height(), grown.silenceMs, grown.fineAfterMs, grown.flightGapP99,
                grown.residentMiB);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc > 1 && QByteArray(argv[1]) == "grow")
        return growMain(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const bool full = argc > 2 && QByteArray(argv[2]) == "full";
    GameFrm window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("window not exposed; figures are without painting\n");
    const auto view = [&](const char* name) { return window.findChild<ImageView*>(name); };
    window.port().showCardFace(Side::Player, 1, 5);
    window.port().showCardBack(Side::Computer, 0);

    if (full) {
        printDrag("border drag", dragBorder(window));
        QElapsedTimer clock;
        QSignalSpy refined(&window, &GameFrm::picturesRefined);
        clock.start();
        window.setGeometry(window.screen()->geometry()); // as full screen, with or without a
                                                         // window manager
        refined.wait(3000);
        std::printf("full screen %dx%d: the pictures drawn finely %.0f ms after the last size\n",
                    window.width(), window.height(), clock.nsecsElapsed() / 1e6);

        // From twice the design size to the whole screen, at rest and with a card in the air.
        const QRect screen = window.screen()->geometry();
        const QSize twice(2 * tableClientSize.width(), 2 * tableClientSize.height() + 40);
        for (const bool flying : {false, true}) {
            window.resize(twice);
            QSignalSpy settled(&window, &GameFrm::picturesRefined);
            settled.wait(3000);
            ImageView* card = window.findChild<ImageView*>("Image4");
            if (flying) {
                window.setFlightTimeScale(4);
                window.imagesMove(card, window.findChild<ImageView*>("Image2(0)"));
                QTest::qWait(150);
            }
            const Stall stall =
                measureStall(window, [&] { window.setGeometry(screen); }, flying ? card : nullptr);
            window.setFlightTimeScale(1);
            reportStall(flying ? "grow to the screen, a card in the air" : "grow to the screen",
                        stall);
        }
    }

    std::printf("platform %s, %d rounds, window %dx%d\n",
                qPrintable(QGuiApplication::platformName()), rounds, window.width(),
                window.height());
    measure(window, "card Image4->Image2(0)", view("Image4"), view("Image2(0)"), rounds);
    measure(window, "card Image4->Image3(2)", view("Image4"), view("Image3(2)"), rounds);
    measure(window, "chip Image11(0)->pot", view("Image11(0)"), view("Image6(0)"), rounds);
    measure(window, "chip Image5(1)->pot", view("Image5(1)"), view("Image6(1)"), rounds);
    measure(window, "raise Image5(5)->pile", view("Image5(5)"), view("Image12(5)"), rounds);

    std::vector<double> deals;
    for (int i = 0; i < std::max(1, rounds / 3); ++i) {
        QElapsedTimer clock;
        clock.start();
        QSignalSpy dealt(&window, &GameFrm::scriptFinished);
        window.port().sendCard(DealtFaces{{1, 9, 17}, {2, 10, 18}},
                               "card.wav"); // no sound attached
        dealt.wait(10000);
        deals.push_back(clock.nsecsElapsed() / 1e6);
        QTest::qWait(20);
    }
    std::printf("whole deal (six flights, no sound) p50 %.1f ms over %zu deals\n",
                percentile(deals, 0.5), deals.size());
    return 0;
}
