#include "table/picture_store.h"

#include "hand_cursor.h"
#include "table/standin_pictures.h"
#include "table/table_layout.h"

#include <QGuiApplication>

#include <QImage>

#include <algorithm>
#include <array>

namespace cuiling {

namespace {

constexpr std::array<const char*, 6> chipNames{"chip1",  "chip5",   "chip10",
                                               "chip50", "chip100", "chip500"};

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
    // The design size in plain pixels: finer drawings are made from their own files when a
    // size needs them, never mixed into this one.
    QImage image(QStringLiteral(":/pictures/") + name);
    image.setDevicePixelRatio(1.0);
    if (!image.isNull() && name.startsWith(QLatin1String("chip")))
        image = roundChip(image, QSizeF(image.size()));
    if (image.isNull())
        image = drawStandIn(name);
    QPixmap pixmap = QPixmap::fromImage(image);
    sources_.insert(pixmap.cacheKey(), {name, std::move(image)});
    return *pictures_.insert(name, pixmap);
}

PictureSource PictureStore::source(const QPixmap& picture) const {
    const auto known = sources_.constFind(picture.cacheKey());
    return known != sources_.cend() ? *known : PictureSource{QString(), picture.toImage()};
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
    return picture(actionPictureName(static_cast<ActionButton>(std::clamp(index, 0, 3))) +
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
