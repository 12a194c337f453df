// The table's pictures drawn at any size from a source at least that large: the card faces from
// their drawings, the other pictures from their finest versions, reduced and never enlarged.
#include "table/pictures/picture_store.h"

#include <QImageReader>
#include <QTest>

#include <cmath>

using namespace cuiling;

namespace {

enum class Kind { Face, Back, Chip, Button, Table };

// The sum of squared differences between neighbouring pixels, over the three colours. A picture
// enlarged from a smaller one spreads each edge over several pixels, which lowers it: a step
// spread over k pixels keeps about 1/k of its energy.
double edgeEnergy(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y + 1 < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* below = reinterpret_cast<const QRgb*>(image.constScanLine(y + 1));
        for (int x = 0; x + 1 < image.width(); ++x)
            for (const QRgb other : {row[x + 1], below[x]}) {
                const double r = qRed(row[x]) - qRed(other);
                const double g = qGreen(row[x]) - qGreen(other);
                const double b = qBlue(row[x]) - qBlue(other);
                sum += r * r + g * g + b * b;
            }
    }
    return sum;
}

// The mean difference of two pictures of one size, 0..255 per colour, over the pixels both
// cover fully (a chip's corners are cut away).
double meanDifference(const QImage& a, const QImage& b) {
    const QImage one = a.convertToFormat(QImage::Format_ARGB32);
    const QImage two = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb p = one.pixel(x, y), q = two.pixel(x, y);
            if (qAlpha(p) < 255 || qAlpha(q) < 255)
                continue;
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
            count += 3;
        }
    return count ? sum / count : 255.0;
}

// One picture of each kind, a court card and a number card among the faces.
const struct Sample {
    const char* name;
    Kind kind;
    int index;
} samples[] = {{"face 8 of spades", Kind::Face, 1},
               {"face king of hearts", Kind::Face, 13},
               {"back", Kind::Back, 0},
               {"chip 1", Kind::Chip, 0},
               {"chip 100", Kind::Chip, 4},
               {"button raise", Kind::Button, 1},
               {"table", Kind::Table, 0}};

QSize times(QSize size, double factor) {
    return QSize(qRound(size.width() * factor), qRound(size.height() * factor));
}

} // namespace

class TstPictureSources : public QObject {
    Q_OBJECT

    PictureStore store_;

    QPixmap make(const QPixmap& picture, QSize deviceSize) {
        return QPixmap::fromImage(makePicture(store_.source(picture), deviceSize));
    }

    QPixmap picture(Kind kind, int index) {
        switch (kind) {
        case Kind::Face:
            return store_.face(index);
        case Kind::Back:
            return store_.back();
        case Kind::Chip:
            return store_.chip(index);
        case Kind::Button:
            return store_.button(index);
        case Kind::Table:
            break;
        }
        return store_.table();
    }

private slots:
    // At its own size a picture is drawn as it is: the same picture, nothing read or drawn anew.
    void designSizeIsThePictureItself_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("index");
        for (const Sample& p : samples)
            QTest::newRow(p.name) << p.kind << p.index;
    }
    void designSizeIsThePictureItself() {
        QFETCH(Kind, kind);
        QFETCH(int, index);
        const QPixmap own = picture(kind, index);
        QVERIFY(!own.isNull());
        QCOMPARE(own.devicePixelRatio(), 1.0);
        const PictureSource source = store_.source(own);
        QCOMPARE(makePicture(source, own.size()).cacheKey(), source.design.cacheKey());
    }

    // Beyond its own size a picture comes at exactly the size asked, with a ratio of 1, and
    // clearly sharper than the finest picture there was before, the @2x, enlarged (from 1.3
    // times its edge energy for the plain button face at 2.5 to 6 times for a court card at
    // 4.2; an enlargement of the @2x scores 1.0 to 1.07).
    void sharpAtEverySize_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("factor");
        for (const Sample& p : samples) {
            QTest::addRow("%s at 2.5", p.name) << p.kind << p.index << 2.5;
            QTest::addRow("%s at 4.2", p.name) << p.kind << p.index << 4.2;
        }
    }
    void sharpAtEverySize() {
        QFETCH(Kind, kind);
        QFETCH(int, index);
        QFETCH(double, factor);
        const QPixmap own = picture(kind, index);
        const QSize device = times(own.size(), factor);
        const QPixmap shown = make(own, device);
        QCOMPARE(shown.size(), device);
        QCOMPARE(shown.devicePixelRatio(), 1.0);

        // The finest picture there was before: the @2x, enlarged.
        const QImage enlarged =
            make(own, times(own.size(), 2.0))
                .toImage()
                .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // CUILING_PICTURE_DUMP=folder keeps both, to be looked at side by side.
        const QString dump = qEnvironmentVariable("CUILING_PICTURE_DUMP");
        if (!dump.isEmpty()) {
            const QString tag = QString::fromUtf8(QTest::currentDataTag());
            shown.save(dump + QLatin1Char('/') + tag + QStringLiteral(".png"));
            enlarged.save(dump + QLatin1Char('/') + tag + QStringLiteral(" enlarged.png"));
        }
        const double sharp = edgeEnergy(shown.toImage());
        const double soft = edgeEnergy(enlarged);
        QVERIFY2(sharp >= 1.2 * soft,
                 qPrintable(QStringLiteral("edge energy %1 against %2 enlarged (%3×)")
                                .arg(sharp, 0, 'g', 4)
                                .arg(soft, 0, 'g', 4)
                                .arg(sharp / soft, 0, 'f', 2)));
        // A chip keeps its round cut: corners clear, middle solid.
        if (kind == Kind::Chip) {
            const QImage image = shown.toImage();
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(device.width() - 1, device.height() - 1)), 0);
            QCOMPARE(qAlpha(image.pixel(device.width() / 2, device.height() / 2)), 255);
        }
    }

    // The finer sources show what the pictures show: each card face drawn from its SVG, and the
    // other pictures reduced from their finest versions, look like their @2x pictures, both
    // brought to the picture's own size: the same design, crop, aspect and colours. The
    // lettering of chips and buttons is set anew at each size's pixel grid, so theirs are only
    // asked to be far more like their own @2x than like any other of their kind.
    void finerSourcesShowThePictures_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("index");
        for (int face = 1; face <= 28; ++face)
            QTest::addRow("face %d", face) << Kind::Face << face;
        QTest::newRow("back") << Kind::Back << 0;
        for (int chip = 0; chip < 6; ++chip)
            QTest::addRow("chip %d", chip) << Kind::Chip << chip;
        for (int button = 0; button < 4; ++button)
            QTest::addRow("button %d", button) << Kind::Button << button;
        QTest::newRow("table") << Kind::Table << 0;
    }
    void finerSourcesShowThePictures() {
        QFETCH(Kind, kind);
        QFETCH(int, index);
        const QPixmap own = picture(kind, index);
        const auto atOwnSize = [&](const QPixmap& pixmap, double factor) {
            return make(pixmap, times(pixmap.size(), factor))
                .toImage()
                .scaled(own.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        const QImage finest = atOwnSize(own, 4.2);
        const double difference = meanDifference(finest, atOwnSize(own, 2.0));
        const QString report =
            QStringLiteral("mean difference %1 of 255").arg(difference, 0, 'f', 2);
        if (kind == Kind::Face || kind == Kind::Back || kind == Kind::Table)
            QVERIFY2(difference < 6.0, qPrintable(report));
        const int first = kind == Kind::Face ? 1 : 0;
        const int last = kind == Kind::Face     ? 28
                         : kind == Kind::Chip   ? 5
                         : kind == Kind::Button ? 3
                                                : -1;
        for (int other = first; other <= last; ++other) {
            if (other == index)
                continue;
            const double otherDifference =
                meanDifference(finest, atOwnSize(picture(kind, other), 2.0));
            QVERIFY2(difference < 0.5 * otherDifference,
                     qPrintable(report + QStringLiteral(", from picture %1 %2")
                                             .arg(other)
                                             .arg(otherDifference, 0, 'f', 2)));
        }
    }

    // How a picture is made comes from its kind in the table of pictures, never from its name:
    // only a chip is cut round, whatever another picture's file is called.
    void kindNotNameSaysHowItIsMade_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("round");
        QTest::newRow("a chip") << int(PictureKind::Chip) << true;
        QTest::newRow("a button whose file is named chip…") << int(PictureKind::Button) << false;
    }
    void kindNotNameSaysHowItIsMade() {
        QFETCH(int, kind);
        QFETCH(bool, round);
        const PictureFile file{PictureKind(kind), 0, QStringLiteral("chip1.jpg")};
        QImage square(QStringLiteral(":/pictures/chip1.jpg"));
        square.setDevicePixelRatio(1.0);
        const QImage design = file.kind == PictureKind::Chip
                                  ? roundChip(square, QSizeF(square.size()))
                                  : square.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage made = makePicture({file, design}, square.size() * 3);
        QCOMPARE(made.size(), square.size() * 3);
        QCOMPARE(qAlpha(made.pixel(0, 0)) == 0, round);
        QCOMPARE(qAlpha(made.pixel(made.width() / 2, made.height() / 2)), 255);
    }
};

QTEST_MAIN(TstPictureSources)
#include "tst_picture_sources.moc"
