#include "guide_pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QXmlStreamReader>

#include <cmath>

namespace cuiling {

namespace {

// The SVG reader fetches the file an <image> names by itself, past the document's check of what
// the guide may read, and it goes by an element's name alone, whatever its prefix or namespace.
// So the drawing is read here as that reader reads it, and one with such an element anywhere is
// not drawn at all. Nor is one that is not well-formed XML, such as a compressed drawing, which
// the SVG reader would unpack and read unseen.
bool mayReadFiles(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("image"))
            return true;
    return reader.hasError();
}

} // namespace

GuidePictures::GuidePictures(QObject* parent) : QObject(parent) {}

void GuidePictures::install(QTextDocument* document) {
    document->documentLayout()->registerHandler(QTextFormat::ImageObject,
                                                new GuidePictures(document));
}

GuidePictures::Picture& GuidePictures::picture(QTextDocument* document, const QString& name) {
    auto found = pictures_.find(name);
    if (found != pictures_.end())
        return *found;
    Picture picture;
    // Asked as raw bytes: asked as an image, the document would make a bitmap of a drawing.
    const QVariant data = document->resource(QTextDocument::UserResource, QUrl(name));
    if (data.userType() == QMetaType::QByteArray) {
        QByteArray bytes = data.toByteArray();
        if (bytes.contains("<svg")) {
            auto drawing = std::make_shared<QSvgRenderer>();
            if (!mayReadFiles(bytes) && drawing->load(bytes) && drawing->isValid()) {
                picture.size = drawing->defaultSize();
                picture.drawing = std::move(drawing);
            }
        } else {
            // A bitmap; the image reader's own SVG support would read the files an <image>
            // names, and a compressed drawing hides them from the check above.
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            if (!reader.format().startsWith("svg"))
                picture.image = reader.read();
        }
    } else if (data.userType() == QMetaType::QImage || data.userType() == QMetaType::QPixmap) {
        picture.image = data.value<QImage>();
    }
    if (!picture.drawing)
        picture.size = picture.image.deviceIndependentSize();
    return *pictures_.insert(name, picture);
}

QSizeF GuidePictures::intrinsicSize(QTextDocument* document, int, const QTextFormat& format) {
    const QTextImageFormat image = format.toImageFormat();
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    if (hasWidth && hasHeight)
        return {image.width(), image.height()};
    // One side given: the other keeps the picture's proportions, as in a browser.
    const QSizeF own = picture(document, image.name()).size;
    if (own.isEmpty())
        return {hasWidth ? image.width() : 0, hasHeight ? image.height() : 0};
    if (hasWidth)
        return {image.width(), image.width() * own.height() / own.width()};
    if (hasHeight)
        return {image.height() * own.width() / own.height(), image.height()};
    return own;
}

void GuidePictures::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                               const QTextFormat& format) {
    Picture& shown = picture(document, format.toImageFormat().name());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QTransform toDevice = painter->deviceTransform();
    if (shown.drawing && toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 &&
        qFuzzyCompare(toDevice.m11(), toDevice.m22())) {
        // Drawn once at the device pixels the page gives it and copied pixel for pixel from a
        // whole device pixel on: scrolling draws no shapes again.
        const QRectF device = toDevice.mapRect(rect);
        const QSize size = device.size().toSize();
        if (shown.drawn.size() != size) {
            shown.drawn = QImage(size, QImage::Format_ARGB32_Premultiplied);
            shown.drawn.fill(Qt::transparent);
            QPainter onto(&shown.drawn);
            onto.setRenderHint(QPainter::Antialiasing);
            onto.setRenderHint(QPainter::SmoothPixmapTransform);
            shown.drawing->render(&onto, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        shown.drawn.setDevicePixelRatio(toDevice.m11());
        const QPointF corner(std::round(device.x()), std::round(device.y()));
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(toDevice.inverted().map(corner), shown.drawn);
    } else if (shown.drawing) {
        shown.drawing->render(painter, rect);
    } else if (!shown.image.isNull()) {
        painter->drawImage(rect, shown.image);
    }
    painter->restore();
}

} // namespace cuiling
