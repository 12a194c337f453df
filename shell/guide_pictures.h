#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QTextObjectInterface>

#include <memory>

class QSvgRenderer;
class QTextDocument;

namespace cuiling {

// The pictures of the game's own guide window, drawn where the page puts them at the screen's
// own pixels: a vector drawing is drawn from its shapes at any desktop scale, never made at the
// page's size and enlarged. The document's own resource loading (and its limits) gives the
// pictures' bytes.
class GuidePictures : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // Takes the place of the document's own drawing of pictures.
    static void install(QTextDocument* document);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    explicit GuidePictures(QObject* parent);

    struct Picture {
        std::shared_ptr<QSvgRenderer> drawing; // a vector picture
        QImage image;                          // any other picture
        QSizeF size;                           // its own size, where the page gives none
        QImage drawn; // the vector picture drawn at the device size it was last shown at
    };
    Picture& picture(QTextDocument* document, const QString& name);

    QHash<QString, Picture> pictures_;
};

} // namespace cuiling
