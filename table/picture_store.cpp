#include "table/picture_store.h"

#include "hand_cursor.h"
#include "match/match_state.h"
#include "table/table_layout.h"

#include <QGuiApplication>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <array>

namespace cuiling {

namespace {

constexpr std::array<const char*, 6> chipNames{"chip1",  "chip5",   "chip10",
                                               "chip50", "chip100", "chip500"};
constexpr std::array<const char*, 4> buttonNames{"btn_open", "btn_raise", "btn_follow",
                                                 "btn_giveup"};
constexpr std::array<const char*, 4> buttonTexts{"开 牌", "加 注", "跟 牌", "放 弃"};

QPixmap canvas(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap drawTable() {
    QPixmap pixmap(drawnTableSize);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(110, 30, 20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 4, 508, 508));
    p.setBrush(QColor(20, 90, 45));
    p.drawEllipse(QRectF(26, 28, 460, 460));
    return pixmap;
}

QPixmap drawBack() {
    QPixmap pixmap(61, 91);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.fillRect(QRect(4, 4, 53, 83), QColor(170, 160, 140));
    p.setPen(QColor(215, 205, 180));
    for (int x = -83; x < 53; x += 6)
        p.drawLine(4 + x, 4, 4 + x + 83, 87);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 60, 90);
    return pixmap;
}

QPixmap drawFace(int imageIndex) {
    static constexpr std::array<const char*, 7> ranks{"8", "9", "10", "J", "Q", "K", "A"};
    static constexpr std::array<const char*, 4> suits{"♠", "♥", "♣", "♦"};
    const int suit = (imageIndex - 1) / 7;
    const bool red = suit == 1 || suit == 3;
    QPixmap pixmap(63, 91);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 62, 90);
    p.setPen(red ? Qt::red : Qt::black);
    QFont font = p.font();
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    const QString corner =
        QString::fromUtf8(ranks[(imageIndex - 1) % 7]) + '\n' + QString::fromUtf8(suits[suit]);
    p.drawText(QRect(3, 2, 24, 36), Qt::AlignLeft | Qt::AlignTop, corner);
    font.setPixelSize(30);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(suits[suit]));
    return pixmap;
}

QPixmap drawChip(int index) {
    static const std::array<QColor, 6> colours{QColor(40, 80, 200), QColor(230, 120, 170),
                                               QColor(200, 30, 30), QColor(240, 140, 20),
                                               QColor(20, 20, 20),  QColor(90, 90, 90)};
    const int width = index == 5 ? 26 : 27;
    const int height = index == 0 ? 26 : 27;
    QPixmap pixmap = canvas(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[static_cast<std::size_t>(index)]);
    p.setPen(QPen(Qt::white, 2, Qt::DashLine));
    p.drawEllipse(QRectF(1, 1, width - 2, height - 2));
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(chipValues[index]));
    return pixmap;
}

// The chip pictures are square photographs of a round chip on the felt; cut each to its chip, so
// that chips overlapping in the pot or lying on the rim show no corners. The circle is where the
// artwork draws the chip: a little above and left of the middle, 0.9 pixels of the chip's design
// size in from the edges, wherever the square is drawn at that size or any other.
QImage roundChip(const QImage& square, QSizeF design) {
    QImage round(square.size(), QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter p(&round);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal x = square.width() / design.width();
    const qreal y = square.height() / design.height();
    QPainterPath circle;
    circle.addEllipse(
        QRectF(0.6 * x, 0.6 * y, (design.width() - 1.8) * x, (design.height() - 1.8) * y));
    p.setClipPath(circle);
    p.drawImage(0, 0, square);
    p.end();
    return round;
}

QPixmap roundChip(const QPixmap& square) {
    QPixmap round = QPixmap::fromImage(roundChip(square.toImage(), square.deviceIndependentSize()));
    round.setDevicePixelRatio(square.devicePixelRatio());
    return round;
}

// A card face from its SVG drawing at exactly size pixels, on white like the faces' JPEGs, the
// drawing stretched to the whole picture as they are. Null when there is no such drawing.
QImage drawFaceSvg(const QString& resource, QSize size) {
    QSvgRenderer drawing(resource);
    if (!drawing.isValid())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawing.setAspectRatioMode(Qt::IgnoreAspectRatio);
    drawing.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return image;
}

QPixmap drawButton(int index) {
    QPixmap pixmap(40, 17);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter,
               QString::fromUtf8(buttonTexts[static_cast<std::size_t>(index)]));
    return pixmap;
}

QPixmap drawGift() {
    QPixmap pixmap = canvas(32, 32);
    QPainter p(&pixmap);
    p.fillRect(QRect(5, 11, 22, 18), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(QRect(5, 11, 21, 17));
    p.fillRect(QRect(14, 11, 4, 18), QColor(255, 200, 0));
    p.fillRect(QRect(5, 17, 22, 4), QColor(255, 140, 0));
    p.setBrush(QColor(255, 170, 0));
    p.drawEllipse(QRect(8, 4, 8, 7));
    p.drawEllipse(QRect(16, 4, 8, 7));
    return pixmap;
}

QPixmap drawHand() {
    QPixmap pixmap = canvas(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.moveTo(3, 0);
    hand.lineTo(5, 0);
    hand.lineTo(6, 7);
    hand.lineTo(13, 8);
    hand.lineTo(13, 15);
    hand.lineTo(4, 15);
    hand.lineTo(2, 9);
    hand.lineTo(5, 9);
    hand.closeSubpath();
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPath(hand);
    return pixmap;
}

// Decoded straight into the pixmap: QPixmap::load would also keep each one in the global pixmap
// cache, beside the store's own copy (and the splash's picture beyond the splash).
QPixmap loadPicture(const QString& path) {
    QImage image(path);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(std::move(image));
}

} // namespace

QPixmap pictureAtScale(const QString& resource) {
    const qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    if (ratio > 1.5 && dot > 0) {
        QPixmap pixmap =
            loadPicture(resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot));
        if (!pixmap.isNull()) {
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return loadPicture(resource);
}

QPixmap PictureStore::picture(const QString& name) {
    auto found = pictures_.find(name);
    if (found != pictures_.end())
        return *found;
    QPixmap pixmap = pictureAtScale(QStringLiteral(":/pictures/") + name);
    if (!pixmap.isNull() && name.startsWith(QLatin1String("chip")))
        pixmap = roundChip(pixmap);
    if (pixmap.isNull()) {
        if (name == QLatin1String("table.jpg"))
            pixmap = drawTable();
        else if (name == QLatin1String("back.jpg"))
            pixmap = drawBack();
        else if (name.startsWith(QLatin1String("face")))
            pixmap = drawFace(name.mid(4, 2).toInt());
        else if (name.startsWith(QLatin1String("chip")))
            pixmap = drawChip(
                static_cast<int>(std::find(chipNames.begin(), chipNames.end(), name.chopped(4)) -
                                 chipNames.begin()));
        else if (name.startsWith(QLatin1String("btn_")))
            pixmap = drawButton(static_cast<int>(
                std::find(buttonNames.begin(), buttonNames.end(), name.chopped(4)) -
                buttonNames.begin()));
        else if (name == QLatin1String("gift.ico"))
            pixmap = drawGift();
        else if (name == QLatin1String("hand.ico"))
            pixmap = drawHand();
    }
    names_.insert(pixmap.cacheKey(), name);
    return *pictures_.insert(name, pixmap);
}

QPixmap PictureStore::render(const QPixmap& picture, QSize deviceSize, qreal ratio) {
    const qint64 key = picture.cacheKey();
    QPixmap pixmap;
    if (picture.isNull() || deviceSize.isEmpty() || deviceSize == picture.size()) {
        rendered_.remove(key); // the picture itself: nothing else to keep
        pixmap = picture;
    } else {
        const auto known = rendered_.constFind(key);
        if (known != rendered_.cend() && known->size() == deviceSize &&
            known->devicePixelRatio() == ratio)
            return *known;
        // The size asked before goes before the new one is made.
        rendered_.remove(key);
        pixmap = QPixmap::fromImage(drawAt(picture, deviceSize));
    }
    if (!pixmap.isNull() && pixmap.devicePixelRatio() != ratio)
        pixmap.setDevicePixelRatio(ratio);
    if (pixmap.cacheKey() != key)
        rendered_.insert(key, pixmap);
    return pixmap;
}

QImage PictureStore::drawAt(const QPixmap& picture, QSize deviceSize) const {
    const QString name = names_.value(picture.cacheKey());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = QStringLiteral(":/pictures/") + name.left(dot);
    const QString ext = name.mid(dot);
    if (dot > 0 && name.startsWith(QLatin1String("face"))) {
        QImage face = drawFaceSvg(base + QStringLiteral(".svg"), deviceSize);
        if (!face.isNull())
            return face;
    }
    // The smallest drawing at least as large as asked, else the largest there is; only their
    // headers are read to choose.
    QString path;
    QSize size;
    if (dot > 0) {
        for (const char* scale : {"", "@2x", "@5x"}) {
            const QString candidate = base + QLatin1String(scale) + ext;
            const QSize candidateSize = QImageReader(candidate).size();
            if (!candidateSize.isValid())
                continue;
            path = candidate;
            size = candidateSize;
            if (size.width() >= deviceSize.width() && size.height() >= deviceSize.height())
                break;
        }
    }
    // The picture handed out is that drawing already (a chip's already round), or the stand-in
    // drawn for a missing resource.
    QImage source;
    if (!path.isEmpty() && size != picture.size()) {
        source = QImage(path);
        source.setDevicePixelRatio(1.0); // the reader gives a name@5x a ratio of 5; pixels here
    }
    const bool squareChip = !source.isNull() && name.startsWith(QLatin1String("chip"));
    if (source.isNull())
        source = picture.toImage();
    if (source.size() != deviceSize)
        source = source.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (squareChip)
        source = roundChip(source, picture.deviceIndependentSize());
    return source;
}

QPixmap PictureStore::identified(const QString& name, Identity identity) {
    QPixmap pixmap = picture(name);
    identities_.insert(pixmap.cacheKey(), identity);
    return pixmap;
}

PictureStore::Identity PictureStore::identify(const QPixmap& picture) const {
    return identities_.value(picture.cacheKey());
}

QPixmap PictureStore::table() {
    return picture(QStringLiteral("table.jpg"));
}

QPixmap PictureStore::back() {
    return identified(QStringLiteral("back.jpg"), {Identity::Kind::Back, 0});
}

QPixmap PictureStore::face(int imageIndex) {
    imageIndex = std::clamp(imageIndex, 1, 28);
    return identified(QStringLiteral("face%1.jpg").arg(imageIndex, 2, 10, QLatin1Char('0')),
                      {Identity::Kind::Face, imageIndex});
}

QPixmap PictureStore::chip(int index) {
    index = std::clamp(index, 0, 5);
    return identified(QString::fromLatin1(chipNames[static_cast<std::size_t>(index)]) +
                          QStringLiteral(".jpg"),
                      {Identity::Kind::Chip, index});
}

QPixmap PictureStore::button(int index) {
    return picture(
        QString::fromLatin1(buttonNames[static_cast<std::size_t>(std::clamp(index, 0, 3))]) +
        QStringLiteral(".gif"));
}

QColor PictureStore::clothColour() {
    const QImage picture = table().toImage();
    if (picture.width() < 8 || picture.height() < 8)
        return Qt::black;
    int red = 0, green = 0, blue = 0, count = 0;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(picture.width() - 8, 0), QPoint(0, picture.height() - 8),
          QPoint(picture.width() - 8, picture.height() - 8)})
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const QColor c = picture.pixelColor(corner + QPoint(x, y));
                red += c.red();
                green += c.green();
                blue += c.blue();
                ++count;
            }
    return QColor(red / count, green / count, blue / count);
}

QIcon PictureStore::windowIcon() {
    return QIcon(picture(QStringLiteral("gift.ico")));
}

QCursor PictureStore::handCursor() {
    // The hot spot is the tip of the raised index finger.
    return QCursor(picture(QStringLiteral("hand.ico")), handCursorHotX, handCursorHotY);
}

} // namespace cuiling
