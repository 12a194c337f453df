#include "table/pictures/picture_maker.h"

#include "basics/drawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace cuiling {

namespace {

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

} // namespace

QImage roundChip(const QImage& square, QSizeF designSize) {
    // Pixels in, pixels out: a ratio the reader gave the square from its name plays no part.
    QImage source = square;
    source.setDevicePixelRatio(1.0);
    QImage round(source.size(), QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter p(&round);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal x = source.width() / designSize.width();
    const qreal y = source.height() / designSize.height();
    // A little above and left of the middle, 0.9 design pixels in from the edges.
    QPainterPath circle;
    circle.addEllipse(
        QRectF(0.6 * x, 0.6 * y, (designSize.width() - 1.8) * x, (designSize.height() - 1.8) * y));
    p.setClipPath(circle);
    p.drawImage(0, 0, source);
    p.end();
    return round;
}

QImage makePicture(const PictureSource& source, QSize deviceSize) {
    if (deviceSize.isEmpty() || deviceSize == source.design.size())
        return source.design;
    Drawing drawing;
    if (source.file) {
        const QString resource = QStringLiteral(":/pictures/") + source.file->name;
        if (source.file->kind == PictureKind::Face) {
            const QString svg =
                resource.left(resource.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".svg");
            QImage face = drawFaceSvg(svg, deviceSize);
            if (!face.isNull())
                return face;
        }
        drawing = finestDrawing(resource, {"", "@2x", "@5x"}, deviceSize);
    }
    QImage picture;
    if (!drawing.path.isEmpty() && drawing.size != source.design.size()) {
        picture = QImage(drawing.path);
        picture.setDevicePixelRatio(1.0);
    }
    const bool squareChip =
        source.file && source.file->kind == PictureKind::Chip && !picture.isNull();
    // Otherwise the design picture is the finest there is (a chip's already round, or the
    // stand-in drawn for a missing picture).
    if (picture.isNull())
        picture = source.design;
    if (picture.size() != deviceSize)
        picture = picture.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (squareChip)
        picture = roundChip(picture, QSizeF(source.design.size()));
    picture.setDevicePixelRatio(1.0);
    return picture;
}

} // namespace cuiling
