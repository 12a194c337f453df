// The table's pictures as they reach the screen, pixel for pixel, on screens of every scale: a
// table on a screen at ratio r looks exactly as one r times as large at ratio 1, and every
// picture covers its control's device pixels exactly, drawn at that size and never scaled by
// the painter.
#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/picture_button.h"
#include "table/picture_pipeline.h"
#include "table/pictures/picture_store.h"
#include "table/table_layout.h"
#include "table/table_view.h"
#include "table/text_label.h"

#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <QThread>

#include <cmath>
#include <functional>
#include <memory>

using namespace cuiling;

namespace {

// The screens the test runs on, side by side: the scales desktops offer.
constexpr double ratios[] = {1, 1.25, 1.5, 2, 3};
constexpr int screenWidth = 8000, screenHeight = 7000; // device pixels, ample for 4K tables

QScreen* screenAt(double ratio) {
    for (QScreen* screen : QGuiApplication::screens())
        if (qFuzzyCompare(screen->devicePixelRatio(), ratio))
            return screen;
    return nullptr;
}

// The largest difference of one colour channel between two pictures of one size, over the
// pixels outside the skipped rectangles; -1 when the sizes differ.
int largestDifference(const QImage& a, const QImage& b, const QList<QRect>& skipped = {}) {
    if (a.size() != b.size())
        return -1;
    const QImage one = a.convertToFormat(QImage::Format_ARGB32);
    const QImage two = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            if (std::any_of(skipped.begin(), skipped.end(),
                            [x, y](const QRect& r) { return r.contains(x, y); }))
                continue;
            const QRgb p = one.pixel(x, y), q = two.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Calls back at every move of the widgets it watches: each step of a flight.
class MoveWatch : public QObject {
public:
    explicit MoveWatch(std::function<void()> moved) : moved_(std::move(moved)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move)
            moved_();
        return false;
    }

private:
    std::function<void()> moved_;
};

qsizetype bytesOf(const QPixmap& picture) {
    return qsizetype(picture.width()) * picture.height() * picture.depth() / 8;
}

} // namespace

class TablePixelsTest : public QObject {
    Q_OBJECT

    // A table in the middle of a deal: cards, a face-down card, chips in the pot and on the
    // raise pile, the player's chips and two action buttons.
    std::unique_ptr<GameFrm> dealtTable(double ratio, QSize client) {
        auto window = std::make_unique<GameFrm>();
        QScreen* screen = screenAt(ratio);
        if (!screen)
            return nullptr;
        window->move(screen->geometry().topLeft() + QPoint(20, 20));
        window->setFlightTimeScale(0);
        TablePort& port = window->port();
        port.showCardFace(Side::Player, 0, 13);
        port.showCardFace(Side::Player, 1, 1);
        port.showCardFace(Side::Player, 2, 27);
        port.showCardBack(Side::Computer, 0);
        port.showCardFace(Side::Computer, 1, 8);
        port.showCardFace(Side::Computer, 2, 20);
        port.sendChip(556, Side::Computer, 556);
        port.chipVisible(1000);
        port.moveChipToRaisePile(3);
        port.setButtonVisible(ActionButton::Follow, true);
        port.setButtonVisible(ActionButton::Open, true);
        window->resize(client.width(), client.height() + window->menuBar()->sizeHint().height());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        window->resize(client.width(), client.height() + window->menuBar()->height());
        return window;
    }

    // Waits until every picture is made for the window's size and screen (the sanitizer build
    // on a busy machine takes seconds for a table at 3 × 4K), and the window shows them.
    static bool refined(GameFrm& window) {
        const bool exact =
            QTest::qWaitFor([&] { return window.tableView().picturesExact(); }, 30000);
        QTest::qWait(100);
        return exact;
    }

    // The window drawn as the screen shows it, in device pixels.
    static QImage shot(GameFrm& window) {
        QImage image = window.grab().toImage();
        image.setDevicePixelRatio(1.0);
        return image;
    }

    // The table's device pixels in a shot, with the rectangles of its text (set anew at each
    // size's pixel grid) relative to them.
    static QRect tableRect(const GameFrm& window) {
        return static_cast<ImageView*>(window.controls().surface)->deviceRect();
    }
    static QList<QRect> textRects(GameFrm& window) {
        QList<QRect> rects;
        const QRect table = tableRect(window);
        const qreal ratio = window.devicePixelRatioF();
        for (QWidget* text : window.findChildren<TextLabel*>()) {
            const QRect at(text->mapTo(&window, QPoint(0, 0)), text->size());
            rects << QRect(QPoint(std::floor(at.left() * ratio), std::floor(at.top() * ratio)),
                           QPoint(std::ceil((at.right() + 1) * ratio),
                                  std::ceil((at.bottom() + 1) * ratio)))
                         .translated(-table.topLeft())
                         .adjusted(-2, -2, 2, 2);
        }
        return rects;
    }

    // Every picture control that nothing else covers shows its picture made at exactly its
    // device size, pixel for pixel (a chip where its picture is opaque).
    static void picturesFillTheirControls(GameFrm& window) {
        const QImage screen = shot(window);
        QList<ImageView*> shown;
        for (ImageView* view : window.controls().surface->findChildren<ImageView*>())
            if (view->isVisible() && view->hasPicture())
                shown << view;
        for (ImageView* view : std::as_const(shown)) {
            const QRect device = view->deviceRect();
            if (std::any_of(shown.begin(), shown.end(), [&](const ImageView* other) {
                    return other != view && other->deviceRect().intersects(device);
                }))
                continue;
            const QImage made =
                makePicture(window.pictures().source(view->picture()), device.size())
                    .convertToFormat(QImage::Format_ARGB32);
            const QImage there = screen.copy(device).convertToFormat(QImage::Format_ARGB32);
            int worst = 0;
            for (int y = 0; y < made.height(); ++y)
                for (int x = 0; x < made.width(); ++x) {
                    const QRgb p = made.pixel(x, y), q = there.pixel(x, y);
                    if (qAlpha(p) < 255)
                        continue;
                    worst =
                        std::max({worst, std::abs(qRed(p) - qRed(q)),
                                  std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
                }
            if (worst > 2 && !qEnvironmentVariableIsEmpty("CUILING_PIXELS_DUMP")) {
                const QString to =
                    qEnvironmentVariable("CUILING_PIXELS_DUMP") + "/" + view->objectName();
                screen.save(to + " screen.png");
                made.save(to + " made.png");
                there.save(to + " there.png");
            }
            QVERIFY2(worst <= 2, qPrintable(QStringLiteral("%1 at %2,%3 %4×%5: differs by %6")
                                                .arg(view->objectName())
                                                .arg(device.x())
                                                .arg(device.y())
                                                .arg(device.width())
                                                .arg(device.height())
                                                .arg(worst)));
        }
    }

private slots:
    // The deal pile flies at a scale where the layout's edges and the device pixels round apart,
    // and the window is resized while it is in the air. Its device size is the same at every
    // step of each size, and every step shows the picture made for it (after the resize, from
    // the moment it has been made); landed, it is exact at its home.
    void flightResizedInMidAir_data() {
        QTest::addColumn<double>("ratio");
        QTest::newRow("1.25") << 1.25;
        QTest::newRow("1.5") << 1.5;
    }
    void flightResizedInMidAir() {
        QFETCH(double, ratio);
        auto window = dealtTable(ratio, QSize(700, 720));
        QVERIFY(window);
        QVERIFY(refined(*window));
        auto* pile = static_cast<ImageView*>(window->controls().dealPile);
        const QSize before = pile->deviceRect().size();
        struct Step {
            QSize size;
            bool exact;
            bool resized;
        };
        std::vector<Step> steps;
        bool resized = false;
        MoveWatch watch(
            [&] { steps.push_back({pile->deviceRect().size(), pile->isExact(), resized}); });
        pile->installEventFilter(&watch);
        window->setFlightTimeScale(20);
        QSignalSpy landed(window.get(), &GameFrm::scriptFinished);
        window->imagesMove(pile, window->controls().playerCards[2]);
        QTRY_VERIFY(steps.size() >= 10);
        QVERIFY2(landed.isEmpty(), "landed before the resize");
        resized = true;
        window->resize(930, 960 + window->menuBar()->height());
        QVERIFY(landed.wait(60000));
        pile->removeEventFilter(&watch);

        const auto firstAfter =
            std::find_if(steps.begin(), steps.end(), [](const Step& step) { return step.resized; });
        QVERIFY(firstAfter != steps.end());
        const QSize after = firstAfter->size;
        QVERIFY(after != before);
        bool exactSinceMade = false;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            const QString where = QStringLiteral("step %1 of %2 (%3 the resize): %4×%5, %6")
                                      .arg(i)
                                      .arg(steps.size())
                                      .arg(step.resized ? "after" : "before")
                                      .arg(step.size.width())
                                      .arg(step.size.height())
                                      .arg(step.exact ? "exact" : "stand-in");
            QVERIFY2(step.size == (step.resized ? after : before), qPrintable(where));
            if (!step.resized)
                QVERIFY2(step.exact, qPrintable(where));
            else if (exactSinceMade)
                QVERIFY2(step.exact, qPrintable(where));
            exactSinceMade = exactSinceMade || (step.resized && step.exact);
        }
        QVERIFY(QTest::qWaitFor([&] { return pile->isExact(); }, 30000));
        QVERIFY(refined(*window));
        picturesFillTheirControls(*window);
    }

    // A chip flies to an empty place of the pot at a size other than the design's: its picture
    // is made for the pot's size while it is in the air, and is the fine one the moment it lands.
    void chipLandsFine_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("client");
        QTest::newRow("1, 700 × 600") << 1.0 << QSize(700, 600);
        QTest::newRow("1.5, 700 × 720") << 1.5 << QSize(700, 720);
    }
    void chipLandsFine() {
        QFETCH(double, ratio);
        QFETCH(QSize, client);
        auto window = dealtTable(ratio, client);
        QVERIFY(window);
        QVERIFY(refined(*window));
        ImageView* pot = window->controls().pot[2]; // the 10s: none in the 556 already there
        QVERIFY(!pot->hasPicture());
        bool landed = false, fineOnLanding = false;
        connect(pot, &ImageView::pictureChanged, this, [&] {
            if (!landed && pot->hasPicture()) {
                landed = true;
                fineOnLanding = pot->isExact();
            }
        });
        window->setFlightTimeScale(8);
        window->port().sendChip(10, Side::Player, 566);
        QTRY_VERIFY_WITH_TIMEOUT(landed, 30000);
        QVERIFY(fineOnLanding);
    }

    // Deal after deal at 4K, every place showing face after face: what the picture worker keeps
    // beyond the pictures the table shows stays within its budget.
    void cacheBoundedThroughDeals() {
        auto window = dealtTable(1, QSize(3840, 2110));
        QVERIFY(window);
        QVERIFY(refined(*window));
        for (int deal = 0; deal < 12; ++deal) {
            const auto face = [deal](int i) { return (deal * 5 + i) % 28 + 1; };
            window->port().sendCard(DealtFaces{{face(0), face(1), face(2)}, {0, face(3), face(4)}},
                                    "card.wav");
            QVERIFY(QTest::qWaitFor([&] { return !window->busy(); }, 30000));
            QVERIFY(refined(*window));
        }
        QSet<qint64> counted;
        qsizetype shownBytes = 0;
        QList<ImageView*> views = window->controls().surface->findChildren<ImageView*>();
        views << static_cast<ImageView*>(window->controls().surface);
        for (const ImageView* view : std::as_const(views))
            if (!counted.contains(view->shown().cacheKey())) {
                counted.insert(view->shown().cacheKey());
                shownBytes += bytesOf(view->shown());
            }
        const qsizetype kept = window->tableView().pipeline().cachedBytes();
        QVERIFY2(kept <= shownBytes + PicturePipeline::cacheBudget,
                 qPrintable(QStringLiteral("%1 MiB kept, %2 MiB shown, budget %3 MiB")
                                .arg(kept / 1048576.0, 0, 'f', 1)
                                .arg(shownBytes / 1048576.0, 0, 'f', 1)
                                .arg(PicturePipeline::cacheBudget / 1048576.0, 0, 'f', 1)));
    }

    // A drag of the border begun while a batch of pictures is being made: the sizes it passes
    // through get no batch of their own, however soon the worker answers; the size it ends at
    // gets its pictures.
    void dragMakesNoBatchForAPassingSize() {
        auto window = dealtTable(1, tableClientSize);
        QVERIFY(window);
        QVERIFY(refined(*window));
        const PicturePipeline& pipeline = window->tableView().pipeline();
        int started = 0, finished = 0;
        connect(&pipeline, &PicturePipeline::batchStarted, this, [&] { ++started; });
        connect(&pipeline, &PicturePipeline::batchFinished, this, [&] { ++finished; });
        const int menu = window->menuBar()->height();
        QSignalSpy batch(&pipeline, &PicturePipeline::batchStarted);
        window->resize(1200, 1200 + menu);
        QVERIFY(batch.wait(30000));
        const int beforeDrag = started;
        // Size after size, each laid out at once. Between them only the worker's answers come
        // in (no timer runs), and each batch under way is waited for, so that every passing
        // size meets a finished batch.
        for (int i = 1; i <= 12; ++i) {
            const QSize client(1200 + 40 * i, 1200 + 30 * i);
            window->resize(client.width(), client.height() + menu);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(window->tableView().size(), client);
            QDeadlineTimer deadline(30000);
            while (finished < started && !deadline.hasExpired()) {
                QCoreApplication::sendPostedEvents();
                QThread::msleep(1);
            }
            QVERIFY(finished == started);
        }
        QCOMPARE(started - beforeDrag, 0);
        QVERIFY(refined(*window));
        QVERIFY(started > beforeDrag);
        picturesFillTheirControls(*window);
    }

    void initTestCase() {
        for (double ratio : ratios)
            QVERIFY2(screenAt(ratio), qPrintable(QStringLiteral("no screen at %1").arg(ratio)));
    }

    // A table at ratio r and k times the design size shows what one at ratio 1 and k·r times
    // the design size shows (k·r whole, so both lay out on the same device pixels), every control
    // in the same device pixels: the chips round, nothing half-sized or cut, no picture stretched
    // by the painter.
    void sameAsAtRatioOne_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("times");
        QTest::newRow("1.25, 4 × design") << 1.25 << 4;
        QTest::newRow("1.5, 2 × design") << 1.5 << 2;
        QTest::newRow("2, design (the start size)") << 2.0 << 1;
        QTest::newRow("2, 2 × design") << 2.0 << 2;
        QTest::newRow("3, design") << 3.0 << 1;
    }
    void sameAsAtRatioOne() {
        QFETCH(double, ratio);
        QFETCH(int, times);
        const QSize design = tableClientSize;
        auto scaled = dealtTable(ratio, design * times);
        QVERIFY(scaled);
        QVERIFY(refined(*scaled));
        const int k = qRound(times * ratio);
        auto plain = dealtTable(1, design * k);
        QVERIFY(plain);
        QVERIFY(refined(*plain));
        QCOMPARE(tableRect(*scaled).size(), tableRect(*plain).size());
        const QImage a = shot(*scaled).copy(tableRect(*scaled));
        const QImage b = shot(*plain).copy(tableRect(*plain));
        const int worst = largestDifference(a, b, textRects(*scaled) + textRects(*plain));
        if (worst > 2 && !qEnvironmentVariableIsEmpty("CUILING_PIXELS_DUMP")) {
            const QString tag = QString::fromUtf8(QTest::currentDataTag());
            a.save(qEnvironmentVariable("CUILING_PIXELS_DUMP") + "/" + tag + " scaled.png");
            b.save(qEnvironmentVariable("CUILING_PIXELS_DUMP") + "/" + tag + " plain.png");
        }
        QVERIFY2(worst >= 0 && worst <= 2, qPrintable(QStringLiteral("differs by %1").arg(worst)));
        picturesFillTheirControls(*scaled);
    }

    // At sizes that are no multiple of the design, where the layout's edges and the device
    // pixels round apart, every picture still covers its control exactly: no strip of felt
    // beside a card, no clipped chip.
    void picturesFitAtEverySize_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("client");
        QTest::newRow("1, 1000 × 1006") << 1.0 << QSize(1000, 1006);
        QTest::newRow("1, 3840 × 2110") << 1.0 << QSize(3840, 2110);
        QTest::newRow("1, 700 × 600") << 1.0 << QSize(700, 600);
        QTest::newRow("1.25, 800 × 700") << 1.25 << QSize(800, 700);
        QTest::newRow("1.5, 1000 × 1006") << 1.5 << QSize(1000, 1006);
        QTest::newRow("2, 1060 × 1100") << 2.0 << QSize(1060, 1100);
        QTest::newRow("3, 900 × 700") << 3.0 << QSize(900, 700);
    }
    void picturesFitAtEverySize() {
        QFETCH(double, ratio);
        QFETCH(QSize, client);
        auto window = dealtTable(ratio, client);
        QVERIFY(window);
        QVERIFY(refined(*window));
        picturesFillTheirControls(*window);
    }

    // After a resize the last pictures stand in, stretched, until the new ones are made; each
    // relayout happens once. Then every picture is exact again.
    void standInsUntilRefined() {
        auto window = dealtTable(1, tableClientSize);
        QVERIFY(window);
        QVERIFY(refined(*window));
        QSignalSpy relaidOut(&window->tableView(), &TableView::relaidOut);
        QSignalSpy done(window.get(), &GameFrm::picturesRefined);
        window->resize(1400, 1300);
        QTRY_COMPARE(window->centralWidget()->height(), 1300 - window->menuBar()->height());
        QCOMPARE(relaidOut.count(), 1);
        QVERIFY(!window->tableView().picturesExact());
        QVERIFY(done.wait(30000));
        QVERIFY(window->tableView().picturesExact());
        QTest::qWait(100);
        picturesFillTheirControls(*window);
    }

    // A window moved to a screen of another scale gets pictures made for that screen. Qt 6.4
    // keeps its size in logical pixels, so only the ratio changes; Qt 6.8 keeps its size in
    // device pixels, so the table is laid out anew as well.
    void newScreenRefines_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("1 to 2") << 1.0 << 2.0;
        QTest::newRow("2 to 1.5") << 2.0 << 1.5;
    }
    void newScreenRefines() {
        QFETCH(double, from);
        QFETCH(double, to);
        auto window = dealtTable(from, QSize(600, 620));
        QVERIFY(window);
        QVERIFY(refined(*window));
        window->move(screenAt(to)->geometry().topLeft() + QPoint(20, 20));
        QTRY_COMPARE(window->devicePixelRatioF(), to);
        QVERIFY(refined(*window));
        picturesFillTheirControls(*window);
    }
};

int main(int argc, char** argv) {
    // Offscreen screens of every scale, side by side: Qt gives each the ratio of its logical
    // dots per inch to 96.
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("screens.json")));
    QByteArray screens;
    int x = 0;
    for (double ratio : ratios) {
        screens += QStringLiteral(R"(%1{"name": "scale %2", "x": %3, "y": 0, "width": %4,)"
                                  R"( "height": %5, "logicalDpi": %6, "logicalBaseDpi": 96})")
                       .arg(screens.isEmpty() ? "" : ", ")
                       .arg(ratio)
                       .arg(x)
                       .arg(screenWidth)
                       .arg(screenHeight)
                       .arg(96 * ratio)
                       .toUtf8();
        x += screenWidth;
    }
    if (!config.open(QIODevice::WriteOnly) || config.write("{\"screens\": [" + screens + "]}") < 0)
        return 1;
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qunsetenv("QT_SCALE_FACTOR");
    QApplication app(argc, argv);
    TablePixelsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_table_pixels.moc"
