// Every picture and sound the game ships: format, size, colour depth, length, and the few
// facts about their content that the table relies on (suit colours, the cursor's fingertip).
#include "hand_cursor.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QSvgRenderer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct WavInfo {
    bool riff = false;
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
    double headPeak = 0; // the loudest sample of the first 10 ms, 0..1
    double tailPeak = 0; // the same for the last 10 ms
};

quint32 le32(const QByteArray& b, qsizetype at) {
    return quint8(b[at]) | quint8(b[at + 1]) << 8 | quint8(b[at + 2]) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

quint16 le16(const QByteArray& b, qsizetype at) {
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// Walks the RIFF chunks; the format and data chunks may come in any order after the header.
WavInfo readWav(const QString& path) {
    WavInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray b = file.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return info;
    info.riff = true;
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = le32(b, at + 4);
        const qsizetype body = at + 8;
        if (body + size > b.size())
            break;
        if (id == "fmt " && size >= 16) {
            info.format = le16(b, body);
            info.channels = le16(b, body + 2);
            info.rate = int(le32(b, body + 4));
            info.bits = le16(b, body + 14);
        } else if (id == "data" && info.bits == 16 && info.channels > 0 && info.rate > 0) {
            const qsizetype frames = size / (2 * info.channels);
            info.seconds = double(frames) / info.rate;
            const qsizetype edge = qMin(frames, qsizetype(info.rate / 100)) * info.channels;
            auto peak = [&](qsizetype from) {
                int best = 0;
                for (qsizetype i = 0; i < edge; ++i)
                    best = qMax(best, qAbs(int(qint16(le16(b, body + 2 * (from + i))))));
                return best / 32768.0;
            };
            info.headPeak = peak(0);
            info.tailPeak = peak(frames * info.channels - edge);
        }
        at = body + size + (size & 1);
    }
    return info;
}

} // namespace

class TstAssets : public QObject {
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void iconsHaveTheirColourDepth_data();
    void iconsHaveTheirColourDepth();
    void cursorHotSpotIsOnTheFingertip();
    void faceSuitsHaveTheirColours();
    void faceDrawingsAreReadable();
    void facesAreAllDifferent();
    void chipsHaveTheirColours();
    void sounds_data();
    void sounds();
    void helpGuideIsSelfContained();
    void helpGuideReadsInTheGamesViewer();
    void helpGuidePicturesAreDrawings();
};

void TstAssets::pictures_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");

    // Each at 1x and @2x; the table's pictures also @5x, for a table shown beyond twice its size
    // (the card faces have their SVG drawings for that).
    auto both = [](const QString& name, const QByteArray& ext, QSize size, bool finest = false) {
        const QByteArray format = ext == "jpg" ? QByteArray("jpeg") : ext;
        QTest::newRow(qPrintable(name))
            << QStringLiteral(":/pictures/%1.%2").arg(name, ext) << format << size;
        QTest::newRow(qPrintable(name + "@2x"))
            << QStringLiteral(":/pictures/%1@2x.%2").arg(name, ext) << format << size * 2;
        if (finest)
            QTest::newRow(qPrintable(name + "@5x"))
                << QStringLiteral(":/pictures/%1@5x.%2").arg(name, ext) << format << size * 5;
    };
    both("table", "jpg", {512, 516}, true);
    both("back", "jpg", {61, 91}, true);
    for (int i = 1; i <= 28; ++i)
        both(QStringLiteral("face%1").arg(i, 2, 10, QLatin1Char('0')), "jpg", {63, 91});
    both("chip1", "jpg", {27, 26}, true);
    for (const char* chip : {"chip5", "chip10", "chip50", "chip100"})
        both(chip, "jpg", {27, 27}, true);
    both("chip500", "jpg", {26, 27}, true);
    for (const char* button : {"btn_open", "btn_raise", "btn_follow", "btn_giveup"})
        both(button, "gif", {40, 17}, true);
    QTest::newRow("gift") << ":/pictures/gift.ico" << QByteArray("ico") << QSize(32, 32);
    QTest::newRow("hand") << ":/pictures/hand.ico" << QByteArray("ico") << QSize(16, 16);
    both("splash", "jpg", {328, 247});
    both("farewell", "jpg", {308, 231});
    both("about", "jpg", {164, 124});
    QTest::newRow("about@3x") << ":/pictures/about@3x.jpg" << QByteArray("jpeg") << QSize(492, 372);
}

void TstAssets::pictures() {
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    QImageReader reader(path);
    QVERIFY2(reader.canRead(), qPrintable(path + ": " + reader.errorString()));
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
}

void TstAssets::iconsHaveTheirColourDepth_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("side");
    // The window icon is a 256-colour icon; the cursor is true colour with an alpha channel.
    QTest::newRow("gift") << ":/pictures/gift.ico" << 8 << 32;
    QTest::newRow("hand") << ":/pictures/hand.ico" << 32 << 16;
}

// Qt reads every icon into 32-bit pixels, so the depth is taken from the file's own headers.
void TstAssets::iconsHaveTheirColourDepth() {
    QFETCH(QString, path);
    QFETCH(int, bits);
    QFETCH(int, side);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray b = file.readAll();
    QVERIFY(b.size() > 22 + 40);
    QCOMPARE(le16(b, 2), quint16(1)); // an icon, not a cursor
    QCOMPARE(le16(b, 4), quint16(1)); // one picture
    QCOMPARE(int(quint8(b[6])), side);
    QCOMPARE(int(quint8(b[7])), side);
    QCOMPARE(int(le16(b, 12)), bits);
    const qsizetype at = le32(b, 18);
    QCOMPARE(int(le32(b, at)), 40); // a plain bitmap, not a PNG inside the icon
    QCOMPARE(int(le16(b, at + 14)), bits);
    QCOMPARE(int(le32(b, at + 4)), side);
    QCOMPARE(int(le32(b, at + 8)), side * 2); // colours and mask
}

void TstAssets::cursorHotSpotIsOnTheFingertip() {
    const QImage hand = QImage(":/pictures/hand.ico").convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!hand.isNull());
    QVERIFY(hand.rect().contains(cuiling::handCursorHotX, cuiling::handCursorHotY));
    QCOMPARE(qAlpha(hand.pixel(cuiling::handCursorHotX, cuiling::handCursorHotY)), 255);
    // Nothing is drawn above or to the left of the tip along its row and column.
    for (int y = 0; y < cuiling::handCursorHotY; ++y)
        QCOMPARE(qAlpha(hand.pixel(cuiling::handCursorHotX, y)), 0);
    for (int x = 0; x < cuiling::handCursorHotX; ++x)
        QCOMPARE(qAlpha(hand.pixel(x, cuiling::handCursorHotY)), 0);
    // The finger stands above everything else: the top row holds only the tip.
    int drawnInTopRow = 0;
    for (int x = 0; x < hand.width(); ++x)
        drawnInTopRow += qAlpha(hand.pixel(x, 0)) > 0;
    QVERIFY(drawnInTopRow > 0 && drawnInTopRow <= 3);
}

// The list order is spades, hearts, clubs, diamonds: red ink must appear exactly on 8..28's
// red suits. A shuffled or misnamed set shows up here.
void TstAssets::faceSuitsHaveTheirColours() {
    for (int i = 1; i <= 28; ++i) {
        const QImage face =
            QImage(QStringLiteral(":/pictures/face%1.jpg").arg(i, 2, 10, QLatin1Char('0')))
                .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!face.isNull());
        // Look at the corner index only, where the ink is the suit's alone.
        int red = 0, black = 0;
        for (int y = 2; y < 24; ++y)
            for (int x = 2; x < 14; ++x) {
                const QRgb p = face.pixel(x, y);
                if (qRed(p) > 170 && qGreen(p) < 90 && qBlue(p) < 90)
                    ++red;
                else if (qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80)
                    ++black;
            }
        const bool redSuit = (i >= 8 && i <= 14) || i >= 22;
        QVERIFY2(redSuit ? red > 10 && black < red : black > 10 && red < black,
                 qPrintable(QStringLiteral("face%1: %2 red, %3 black").arg(i).arg(red).arg(black)));
    }
}

// The card faces' drawings, which the game renders at sizes beyond 2x: each one the SVG reader
// takes without a complaint (a <symbol> it cannot draw is reported as an undefined link), over
// the deck's whole card.
void TstAssets::faceDrawingsAreReadable() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    for (int i = 1; i <= 28; ++i) {
        const QString path =
            QStringLiteral(":/pictures/face%1.svg").arg(i, 2, 10, QLatin1Char('0'));
        QSvgRenderer drawing(path);
        QVERIFY2(drawing.isValid(), qPrintable(path));
        QCOMPARE(drawing.viewBoxF(), QRectF(-120, -168, 240, 336));
    }
}

void TstAssets::facesAreAllDifferent() {
    QSet<QByteArray> seen;
    for (int i = 1; i <= 28; ++i) {
        const QImage face =
            QImage(QStringLiteral(":/pictures/face%1.jpg").arg(i, 2, 10, QLatin1Char('0')))
                .convertToFormat(QImage::Format_Grayscale8)
                .scaled(16, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray key(reinterpret_cast<const char*>(face.constBits()), face.sizeInBytes());
        QVERIFY2(!seen.contains(key), qPrintable(QStringLiteral("face%1 repeats").arg(i)));
        seen.insert(key);
    }
}

// Index i of every chip row stands for one value; a chip drawn in another value's colour would
// show the player a wrong amount. The body colour is read from the darker half of the rim.
void TstAssets::chipsHaveTheirColours() {
    struct Chip {
        const char* name;
        QRgb colour;
    };
    static const Chip chips[] = {{"chip1", qRgb(30, 75, 185)},   // blue
                                 {"chip5", qRgb(190, 105, 145)}, // pink
                                 {"chip10", qRgb(185, 25, 22)},  // red
                                 {"chip50", qRgb(220, 120, 20)}, // orange
                                 {"chip100", qRgb(22, 24, 25)},  // black
                                 {"chip500", qRgb(85, 87, 95)}}; // dark grey
    auto distance = [](QRgb a, QRgb b) {
        const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
        return dr * dr + dg * dg + db * db;
    };
    for (const Chip& chip : chips) {
        const QImage image =
            QImage(QStringLiteral(":/pictures/%1.jpg").arg(QLatin1String(chip.name)))
                .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        const double cx = (image.width() - 1) / 2.0, cy = (image.height() - 1) / 2.0;
        const double radius = qMin(image.width(), image.height()) / 2.0;
        std::vector<QRgb> rim;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const double r = std::hypot(x - cx, y - cy) / radius;
                if (r > 0.78 && r < 0.92)
                    rim.push_back(image.pixel(x, y));
            }
        QVERIFY(rim.size() > 40);
        auto brightness = [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p); };
        std::sort(rim.begin(), rim.end(),
                  [&](QRgb a, QRgb b) { return brightness(a) < brightness(b); });
        rim.resize(rim.size() / 2);
        auto median = [&](int (*channel)(QRgb)) {
            std::vector<int> v;
            for (QRgb p : rim)
                v.push_back(channel(p));
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v[v.size() / 2];
        };
        const QRgb body = qRgb(median(qRed), median(qGreen), median(qBlue));
        const Chip* nearest = &chips[0];
        for (const Chip& other : chips)
            if (distance(body, other.colour) < distance(body, nearest->colour))
                nearest = &other;
        QVERIFY2(nearest == &chip,
                 qPrintable(QStringLiteral("%1 looks like %2 (%3, %4, %5)")
                                .arg(QLatin1String(chip.name), QLatin1String(nearest->name))
                                .arg(qRed(body))
                                .arg(qGreen(body))
                                .arg(qBlue(body))));
    }
}

void TstAssets::sounds_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("minSeconds");
    QTest::addColumn<double>("maxSeconds");

    const QString wav = QStringLiteral(CUILING_SOURCE_DIR "/wav/");
    // A deal plays the card sound six times in a row, so it has to be the shortest.
    QTest::newRow("card") << wav + "card.wav" << 0.03 << 0.15;
    QTest::newRow("gen") << wav + "gen.wav" << 0.05 << 0.6;
    QTest::newRow("add") << wav + "add.wav" << 0.05 << 0.6;
    QTest::newRow("open") << wav + "open.wav" << 0.05 << 0.6;
    QTest::newRow("GiveUP") << wav + "GiveUP.wav" << 0.05 << 0.6;
    QTest::newRow("default") << ":/sounds/default.wav" << 0.05 << 0.6;
    QTest::newRow("beep") << ":/sounds/beep.wav" << 0.09 << 0.16;
}

void TstAssets::sounds() {
    QFETCH(QString, path);
    QFETCH(double, minSeconds);
    QFETCH(double, maxSeconds);

    const WavInfo info = readWav(path);
    QVERIFY2(info.riff, qPrintable(path));
    QCOMPARE(info.format, 1); // PCM
    QCOMPARE(info.bits, 16);
    QVERIFY(info.channels == 1 || info.channels == 2);
    QVERIFY(info.rate == 44100 || info.rate == 22050);
    QVERIFY2(info.seconds >= minSeconds && info.seconds <= maxSeconds,
             qPrintable(QString::number(info.seconds)));
    // Trimmed: sound starts at once and is still audible at the very end of its decay.
    QVERIFY2(info.headPeak > 0.02, qPrintable(QString::number(info.headPeak)));
    QVERIFY2(info.tailPeak > 0.0005, qPrintable(QString::number(info.tailPeak)));
}

void TstAssets::helpGuideIsSelfContained() {
    QFile file(QStringLiteral(CUILING_SOURCE_DIR "/help/help.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString html = utf8(bytes);
    QVERIFY(!utf8.hasError());
    QVERIFY(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
    QVERIFY(html.contains(QStringLiteral("电脑对手的统计")));
    // Every picture and style is inside the file: nothing is fetched from anywhere.
    static const QRegularExpression outside(QStringLiteral("(?:src|href)\\s*=\\s*[\"'](?!data:|#)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch hit = outside.match(html);
    QVERIFY2(!hit.hasMatch(), qPrintable(html.mid(hit.capturedStart(), 80)));
    QVERIFY(!html.contains(QLatin1String("<link"), Qt::CaseInsensitive));
    QVERIFY(!html.contains(QLatin1String("@import"), Qt::CaseInsensitive));
}

// The game shows the guide in its own rich-text viewer when no browser opens it. Laid out there
// at the viewer's width, figures stay on one line, the footer is a paragraph of its own, and
// the suits carry the names the table reads them by.
void TstAssets::helpGuideReadsInTheGamesViewer() {
    QFile file(QStringLiteral(CUILING_SOURCE_DIR "/help/help.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(!html.contains(QStringLiteral("红心")));

    QTextDocument guide;
    guide.setHtml(html);
    guide.setTextWidth(690); // the viewer's 720 pixels less its frame and scroll bar
    QVERIFY(guide.documentLayout()->documentSize().height() > 0);
    static const QRegularExpression figure(QStringLiteral("^\\d[\\d,.]*%?(（\\d+ 局）)?$"));
    int figures = 0;
    bool footer = false;
    for (QTextBlock block = guide.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().trimmed();
        if (figure.match(text).hasMatch()) {
            ++figures;
            QVERIFY2(block.layout()->lineCount() == 1, qPrintable(text + " wraps"));
        }
        footer = footer || text == QStringLiteral("翠岭对局 · 翠岭对局团队");
    }
    QVERIFY(figures > 50); // the tables of stakes and of the simulator's figures
    QVERIFY(footer);
}

// The guide's pictures are vector drawings, sharp at any desktop scale in a browser and in the
// game's own viewer: each one is SVG that the game's SVG reader draws whole (no <symbol> it
// would leave out, no link it cannot follow), as large as the page shows it.
void TstAssets::helpGuidePicturesAreDrawings() {
    QFile file(QStringLiteral(CUILING_SOURCE_DIR "/help/help.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    static const QRegularExpression image(QStringLiteral("<img\\b[^>]*>"));
    static const QRegularExpression attribute(QStringLiteral("\\b(src|width|height)=\"([^\"]*)\""));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    int pictures = 0;
    for (const QRegularExpressionMatch& tag : image.globalMatch(html)) {
        QHash<QString, QString> attributes;
        for (const QRegularExpressionMatch& a : attribute.globalMatch(tag.captured()))
            attributes.insert(a.captured(1), a.captured(2));
        const QString source = attributes.value(QStringLiteral("src"));
        QVERIFY2(source.startsWith(QLatin1String("data:image/svg+xml,")),
                 qPrintable(source.left(40)));
        const QByteArray svg = QByteArray::fromPercentEncoding(source.mid(19).toLatin1());
        QVERIFY(!svg.contains("<symbol") && !svg.contains("<image"));
        QSvgRenderer drawing(svg);
        QVERIFY2(drawing.isValid(), svg.left(80).constData());
        QCOMPARE(drawing.defaultSize(), QSize(attributes.value(QStringLiteral("width")).toInt(),
                                              attributes.value(QStringLiteral("height")).toInt()));
        ++pictures;
    }
    QCOMPARE(pictures, 12); // eight hands and four buttons
}

QTEST_MAIN(TstAssets)
#include "tst_assets.moc"
