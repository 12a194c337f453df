#include "table/pictures/picture_store.h"

#include "hand_cursor.h"
#include "table/pictures/standin_pictures.h"

#include <QImage>

#include <algorithm>

namespace cuiling {

QPixmap PictureStore::picture(const PictureFile& file) {
    auto found = pictures_.find(file.name);
    if (found != pictures_.end())
        return *found;
    // The design size in plain pixels: finer drawings are made from their own files when a
    // size needs them, never mixed into this one.
    QImage image(QStringLiteral(":/pictures/") + file.name);
    image.setDevicePixelRatio(1.0);
    if (!image.isNull() && file.kind == PictureKind::Chip)
        image = roundChip(image, QSizeF(image.size()));
    if (image.isNull())
        image = drawStandIn(file);
    QPixmap pixmap = QPixmap::fromImage(image);
    sources_.insert(pixmap.cacheKey(), {file, std::move(image)});
    return *pictures_.insert(file.name, pixmap);
}

PictureSource PictureStore::source(const QPixmap& picture) const {
    const auto known = sources_.constFind(picture.cacheKey());
    return known != sources_.cend() ? *known : PictureSource{std::nullopt, picture.toImage()};
}

QPixmap PictureStore::identified(const PictureFile& file, Identity identity) {
    QPixmap pixmap = picture(file);
    identities_.insert(pixmap.cacheKey(), identity);
    return pixmap;
}

PictureStore::Identity PictureStore::identify(const QPixmap& picture) const {
    return identities_.value(picture.cacheKey());
}

QPixmap PictureStore::table() {
    return picture(pictureFile(PictureKind::Surface));
}

QPixmap PictureStore::back() {
    return identified(pictureFile(PictureKind::Back), {Identity::Kind::Back, 0});
}

QPixmap PictureStore::face(int imageIndex) {
    imageIndex = std::clamp(imageIndex, 1, 28);
    return identified(pictureFile(PictureKind::Face, imageIndex),
                      {Identity::Kind::Face, imageIndex});
}

QPixmap PictureStore::chip(int index) {
    index = std::clamp(index, 0, 5);
    return identified(pictureFile(PictureKind::Chip, index), {Identity::Kind::Chip, index});
}

QPixmap PictureStore::button(int index) {
    return picture(pictureFile(PictureKind::Button, std::clamp(index, 0, 3)));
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
    return QIcon(picture(pictureFile(PictureKind::WindowIcon)));
}

QCursor PictureStore::handCursor() {
    // The hot spot is the tip of the raised index finger.
    return QCursor(picture(pictureFile(PictureKind::Cursor)), handCursorHotX, handCursorHotY);
}

} // namespace cuiling
