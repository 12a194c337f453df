#include "match/match_state.h"
#include "table/flight_path.h"
#include "table/game_frm.h"
#include "table/image_view.h"
#include "table/pictures/picture_store.h"
#include "table/table_services.h"
#include "table/text_label.h"

#include <QMenuBar>
#include <QtTest>

using namespace cuiling;

Q_DECLARE_METATYPE(cuiling::Twips)

namespace cuiling {
char* toString(const Twips& t) {
    return QTest::toString(QString("(%1, %2)").arg(t.left).arg(t.top));
}
} // namespace cuiling

namespace {

// Every position a widget is moved to, in order.
class MoveRecorder : public QObject {
public:
    explicit MoveRecorder(QList<QPoint>* out) : out_(out) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move)
            out_->append(static_cast<QWidget*>(watched)->pos());
        return false;
    }

private:
    QList<QPoint>* out_;
};

} // namespace

// Pictures sliding across the table: the path, the deal, the chips into the pot and the raise.
class TableMotionTest : public QObject {
    Q_OBJECT

private:
    GameFrm* window_ = nullptr;
    ImageView* view(const QString& name) { return window_->findChild<ImageView*>(name); }
    static Twips twips(const QWidget* widget) { return {widget->x() * 15, widget->y() * 15}; }

private slots:
    void init() {
        window_ = new GameFrm;
        window_->setFlightTimeScale(0);
    }
    void cleanup() { delete window_; }

    void path_data() {
        QTest::addColumn<Twips>("from");
        QTest::addColumn<Twips>("to");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("sideways");
        QTest::addColumn<Twips>("end");
        QTest::newRow("up left") << Twips{300, 300} << Twips{200, 100} << 200 << 50
                                 << Twips{200, 100};
        QTest::newRow("up right") << Twips{100, 300} << Twips{180, 100} << 200 << 40
                                  << Twips{180, 100};
        QTest::newRow("down left")
            << Twips{300, 100} << Twips{260, 130} << 30 << 20 << Twips{260, 130};
        QTest::newRow("down right")
            << Twips{100, 100} << Twips{160, 130} << 30 << 30 << Twips{160, 130};
        QTest::newRow("equal tops")
            << Twips{300, 100} << Twips{0, 100} << 0 << 0 << Twips{300, 100};
        QTest::newRow("equal lefts")
            << Twips{300, 100} << Twips{300, 900} << 0 << 0 << Twips{300, 100};
        // Too far sideways to meet: the left keeps moving on every step and stops short.
        QTest::newRow("beyond reach")
            << Twips{1000, 100} << Twips{0, 200} << 100 << 100 << Twips{800, 200};
        // An odd distance is never met exactly: the left runs past the target's left.
        QTest::newRow("odd distance")
            << Twips{101, 100} << Twips{100, 110} << 10 << 10 << Twips{81, 110};
    }

    void path() {
        QFETCH(Twips, from);
        QFETCH(Twips, to);
        QFETCH(int, steps);
        QFETCH(int, sideways);
        QFETCH(Twips, end);
        const FlightPath flight = flightPath(from, to);
        QCOMPARE(flight.steps, steps);
        QCOMPARE(flight.sidewaysSteps, sideways);
        QCOMPARE(flight.end, end);
        QCOMPARE(flight.at(0), from);
        QCOMPARE(flight.at(steps), end);
        if (steps == 0)
            return;
        // One twip up or down per step; two sideways per step until the sideways steps run out.
        const Twips first = flight.at(1);
        QCOMPARE(std::abs(first.top - from.top), 1);
        QCOMPARE(std::abs(first.left - from.left), 2);
        const Twips turn = flight.at(sideways);
        QCOMPARE(flight.at(steps).left, turn.left);
    }

    // Every move the game makes, with the layout's own places.
    void tableMoves_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("sideways");
        const int cardSideways[] = {1920, 1320, 720};
        for (int i = 0; i < 3; ++i) {
            QTest::addRow("Image4 to Image2(%d)", i)
                << "Image4" << QString("Image2(%1)").arg(i) << 2520 << cardSideways[i];
            QTest::addRow("Image4 to Image3(%d)", i)
                << "Image4" << QString("Image3(%1)").arg(i) << 2400 << cardSideways[i];
        }
        const int computerSteps[] = {2640, 2400, 2640, 2280, 2520, 2280};
        const int computerSideways[] = {1140, 1560, 1920, 1320, 1440, 1560};
        const int playerSteps[] = {2280, 2520, 2280, 2520, 2280, 2520};
        const int playerSideways[] = {1200, 1620, 1980, 1380, 1500, 1620};
        const int raiseSideways[] = {60, 300, 540, 60, 300, 540};
        for (int i = 0; i < 6; ++i) {
            const QString pot = QString("Image6(%1)").arg(i);
            QTest::addRow("Image11(%d) to pot", i)
                << QString("Image11(%1)").arg(i) << pot << computerSteps[i] << computerSideways[i];
            QTest::addRow("Image5(%d) to pot", i)
                << QString("Image5(%1)").arg(i) << pot << playerSteps[i] << playerSideways[i];
            QTest::addRow("Image5(%d) to raise pile", i)
                << QString("Image5(%1)").arg(i) << QString("Image12(%1)").arg(i)
                << (i < 3 ? 840 : 1320) << raiseSideways[i];
        }
    }

    void tableMoves() {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(int, steps);
        QFETCH(int, sideways);
        ImageView* from = view(source);
        ImageView* to = view(target);
        const QPoint home = from->pos();
        const FlightPath flight = flightPath(twips(from), twips(to));
        QCOMPARE(flight.steps, steps);
        QCOMPARE(flight.sidewaysSteps, sideways);
        QCOMPARE(flight.end, twips(to));

        QList<QPoint> visited;
        window_->show();
        from->show();
        MoveRecorder recorder(&visited);
        from->installEventFilter(&recorder);
        window_->imagesMove(from, to);
        QVERIFY(!window_->busy()); // without a pace a flight lands at once
        QCOMPARE(visited, (QList<QPoint>{to->pos(), home}));
        QCOMPARE(from->pos(), home);
    }

    // At its own pace a flight stands on the path at every frame and ends on the target. Twice
    // its time, so that a crowded processor still gives it frames in the air.
    void pacedFlightFollowsThePath() {
        window_->setFlightTimeScale(2);
        window_->show();
        ImageView* card = view("Image4");
        ImageView* place = view("Image2(0)");
        const FlightPath flight = flightPath(twips(card), twips(place));
        QList<QPoint> visited;
        MoveRecorder recorder(&visited);
        card->installEventFilter(&recorder);
        window_->imagesMove(card, place);
        QVERIFY(window_->busy());
        QTRY_VERIFY(!window_->busy());
        QVERIFY2(visited.size() >= 3, qPrintable(QString::number(visited.size())));
        QCOMPARE(visited.last(), QPoint(384, 176)); // home again
        QCOMPARE(visited[visited.size() - 2], place->pos());
        // Each frame stands on a step of the path, no step before the previous frame's.
        int lastStep = 0;
        for (int i = 0; i + 1 < visited.size(); ++i) {
            const int near = (visited[i].y() - 176) * 15; // one twip down per step
            int found = -1;
            for (int step = std::max(lastStep, near - 7); step <= near + 7 && found < 0; ++step)
                if (QPoint(twipsToPixels(flight.at(step).left),
                           twipsToPixels(flight.at(step).top)) == visited[i])
                    found = step;
            QVERIFY2(found >= 0, qPrintable(QString("frame %1 off the path").arg(i)));
            lastStep = found;
        }
    }

    // The window grows in the middle of a flight: the card goes on along its path from where
    // it stood, at the new size, and lands on its place as the new size puts it.
    void resizeInMidFlight() {
        window_->setFlightTimeScale(4);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        ImageView* card = view("Image4");
        ImageView* place = view("Image2(0)");
        QList<QPoint> visited;
        MoveRecorder recorder(&visited);
        card->installEventFilter(&recorder);
        window_->imagesMove(card, place);
        QTRY_VERIFY(visited.size() >= 2);
        QVERIFY(window_->busy());
        const int framesBefore = int(visited.size());
        const QPoint before = visited.last();
        window_->resize(1022, 1028 + window_->menuBar()->height());
        QTRY_COMPARE(window_->centralWidget()->size(), QSize(1022, 1028));
        QVERIFY(window_->busy());
        // At twice the size, the card stands where it stood, twice as far from the corner.
        QVERIFY(std::abs(card->x() - 2 * before.x()) <= 2 * 2);
        QVERIFY(std::abs(card->y() - 2 * before.y()) <= 2 * 2);
        QTRY_VERIFY_WITH_TIMEOUT(!window_->busy(), 5000);
        QVERIFY(visited.size() > framesBefore + 1);
        QCOMPARE(visited[visited.size() - 2], place->pos());
        QCOMPARE(place->pos(), QPoint(2 * 128, 2 * 344));
        QCOMPARE(card->pos(), QPoint(2 * 384, 2 * 176));
        // Every frame after the resize is on the path at the new size, and none goes back.
        for (int i = framesBefore + 1; i + 1 < visited.size(); ++i)
            QVERIFY(visited[i].y() >= visited[i - 1].y());
    }

    void sendChip_data() {
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("side");
        QTest::addColumn<QList<int>>("flown");
        QTest::newRow("100 from the computer") << 100 << 0 << QList<int>{4};
        QTest::newRow("350 from the player") << 350 << 1 << QList<int>{3, 4};
        QTest::newRow("300 sends one chip") << 300 << 1 << QList<int>{4};
        QTest::newRow("1999 from the player") << 1999 << 1 << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("1999 from the computer") << 1999 << 0 << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("0") << 0 << 1 << QList<int>{};
    }

    // One chip per value present flies, smallest first; the pot label follows each landing.
    void sendChip() {
        QFETCH(int, amount);
        QFETCH(int, side);
        QFETCH(QList<int>, flown);
        window_->show();
        const QString row = side == 0 ? "Image11" : "Image5";
        const QString other = side == 0 ? "Image5" : "Image11";
        view(row + "(2)")->show(); // a chip shown before the payment ends hidden if it flew

        QList<int> landed;
        QStringList labelWrites;
        auto* label = window_->findChild<TextLabel*>("Label10");
        label->write(" 40");
        for (int i = 0; i < 6; ++i)
            connect(view(QString("Image6(%1)").arg(i)), &ImageView::pictureChanged, this,
                    [&landed, i] { landed.append(i); });
        connect(label, &TextLabel::written, this,
                [&labelWrites](const QString& text) { labelWrites.append(text); });

        int stake = amount;
        window_->port().sendChip(stake, side == 0 ? Side::Computer : Side::Player, 840);
        QCOMPARE(stake, amount);
        QCOMPARE(landed, flown);
        QCOMPARE(labelWrites, QStringList(flown.size(), " 840"));
        QCOMPARE(label->text(), flown.isEmpty() ? QString(" 40") : QString(" 840"));
        for (int i = 0; i < 6; ++i) {
            ImageView* chip = view(row + QString("(%1)").arg(i));
            ImageView* pot = view(QString("Image6(%1)").arg(i));
            QCOMPARE(chip->isVisible(), i == 2 && !flown.contains(2));
            QVERIFY(!view(other + QString("(%1)").arg(i))->isVisible());
            QCOMPARE(pot->hasPicture(), flown.contains(i));
            if (flown.contains(i)) {
                QCOMPARE(pot->picture().cacheKey(), window_->pictures().chip(i).cacheKey());
                QCOMPARE(pot->size(), window_->pictures().chip(i).size());
            }
        }
    }

    void chipVisible_data() {
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("60") << 60 << QList<bool>{true, true, true, true, false, false};
        QTest::newRow("500") << 500 << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("499") << 499 << QList<bool>{true, true, true, true, true, false};
        QTest::newRow("0") << 0 << QList<bool>{false, false, false, false, false, false};
        QTest::newRow("-40") << -40 << QList<bool>{false, false, false, false, false, false};
    }

    void chipVisible() {
        QFETCH(int, room);
        QFETCH(QList<bool>, shown);
        window_->show();
        for (int i = 0; i < 6; ++i)
            view(QString("Image5(%1)").arg(i))->setVisible(i % 2 == 0);
        window_->port().chipVisible(room);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(view(QString("Image5(%1)").arg(i))->isVisible(), shown[i]);
            QVERIFY(!view(QString("Image11(%1)").arg(i))->isVisible());
        }
    }

    // The deal: six flights in turn, each place getting its card; the computer's first card
    // is only ever shown from the back.
    void sendCard() {
        window_->show();
        DealtFaces faces;
        faces.player = {1, 9, 28};
        faces.computer = {14, 2, 20};
        QStringList events;
        QStringList sounds;
        window_->setServices({.playSound =
                                  [&](const QString& path, const TableServices::Done& done) {
                                      sounds.append(path);
                                      events.append("sound");
                                      done();
                                  },
                              .beep = {},
                              .showMessage = {},
                              .endProgram = {}});
        QList<qint64> firstComputerCard;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 3; ++i) {
                const QString name = QString(side == 0 ? "Image2(%1)" : "Image3(%1)").arg(i);
                connect(view(name), &ImageView::pictureChanged, this,
                        [&events, &firstComputerCard, name](const QPixmap& picture) {
                            events.append(name);
                            if (name == "Image3(0)")
                                firstComputerCard.append(picture.cacheKey());
                        });
            }
        window_->port().sendCard(faces, "/game/wav/card.wav");

        QCOMPARE(events,
                 (QStringList{"sound", "Image2(0)", "Image3(0)", "sound", "sound", "Image2(1)",
                              "Image3(1)", "sound", "sound", "Image2(2)", "Image3(2)", "sound"}));
        QCOMPARE(sounds, QStringList(6, "/game/wav/card.wav"));
        PictureStore& pictures = window_->pictures();
        const qint64 back = pictures.back().cacheKey();
        QCOMPARE(firstComputerCard, QList<qint64>{back});
        for (int i = 0; i < 3; ++i)
            QCOMPARE(view(QString("Image2(%1)").arg(i))->picture().cacheKey(),
                     pictures.face(faces.player[static_cast<std::size_t>(i)]).cacheKey());
        QCOMPARE(view("Image3(1)")->picture().cacheKey(), pictures.face(2).cacheKey());
        QCOMPARE(view("Image3(2)")->picture().cacheKey(), pictures.face(20).cacheKey());
        QCOMPARE(view("Image4")->pos(), QPoint(384, 176));
    }

    // A paced deal: the sound of each card comes after its flight has landed.
    void sendCardFlightsLandBeforeTheSound() {
        window_->setFlightTimeScale(0.1);
        window_->show();
        ImageView* deal = view("Image4");
        QList<QPoint> atSound;
        window_->setServices({.playSound =
                                  [&](const QString&, const TableServices::Done& done) {
                                      atSound.append(deal->pos());
                                      done();
                                  },
                              .beep = {},
                              .showMessage = {},
                              .endProgram = {}});
        QList<QPoint> visited;
        MoveRecorder recorder(&visited);
        deal->installEventFilter(&recorder);
        window_->port().sendCard(DealtFaces{{1, 2, 3}, {4, 5, 6}}, "card.wav");
        QTRY_VERIFY(!window_->busy());
        QCOMPARE(atSound, QList<QPoint>(6, QPoint(384, 176)));
        for (const char* place :
             {"Image2(0)", "Image3(0)", "Image2(1)", "Image3(1)", "Image2(2)", "Image3(2)"})
            QVERIFY2(visited.contains(view(place)->pos()), place);
    }

    void raisePile() {
        window_->show();
        window_->port().chipVisible(1000);
        window_->port().moveChipToRaisePile(1);
        window_->port().moveChipToRaisePile(4);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(view(QString("Image12(%1)").arg(i))->hasPicture(), i == 1 || i == 4);
            QCOMPARE(view(QString("Image5(%1)").arg(i))->pos(),
                     QPoint(392 + 32 * (i % 3), i < 3 ? 344 : 376));
        }
        // The pile shows the front-most chip: 100 lies in front of 5.
        QCOMPARE(view("Image12(4)")->picture().cacheKey(), window_->pictures().chip(4).cacheKey());
        const QImage seen = window_->findChild<QWidget*>("Picture1")
                                ->grab(QRect(384, 288, 27, 27))
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        const QImage hundred = window_->pictures().chip(4).toImage();
        const QImage five = window_->pictures().chip(1).toImage();
        QCOMPARE(seen.pixelColor(6, 13), hundred.pixelColor(6, 13));
        QVERIFY(seen.pixelColor(6, 13) != five.pixelColor(6, 13));
        window_->port().clearRaisePile();
        for (int i = 0; i < 6; ++i)
            QVERIFY(!view(QString("Image12(%1)").arg(i))->hasPicture());
    }
};

QTEST_MAIN(TableMotionTest)
#include "tst_table_motion.moc"
