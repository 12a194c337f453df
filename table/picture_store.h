#pragma once

#include <QCursor>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace cuiling {

// A picture from the program's resources: on a screen at double scale its name@2x version where
// there is one, drawn in the same place. Null when the resource is missing.
QPixmap pictureAtScale(const QString& resource);

// The table's artwork, each picture loaded when it is first asked for and kept from then on. A
// picture missing from the program's resources is drawn in its place at the catalogue's size, so
// the table stays usable and laid out right.
class PictureStore {
public:
    // What one of the store's pictures shows, for screen readers.
    struct Identity {
        enum class Kind { None, Face, Back, Chip };
        Kind kind = Kind::None;
        int index = 0; // the face's image index (1..28) or the chip's (0..5)
    };

    QPixmap table();
    QPixmap back();
    QPixmap face(int imageIndex); // 1..28: spades, hearts, clubs, diamonds; 8 up to A
    QPixmap chip(int index);      // 0..5: the values 1, 5, 10, 50, 100, 500
    QPixmap button(int index);    // 0..3: open, raise, follow, give up
    QIcon windowIcon();
    QCursor handCursor();

    // The finest drawing the program has of one of the store's pictures (its name@2x), for a
    // picture shown larger than its own size; the picture itself when there is none finer.
    QPixmap finer(const QPixmap& picture);

    // Which card face, back or chip a picture handed out by this store is; None for any other
    // picture. Only pictures already asked for are known, so nothing is decoded to answer.
    Identity identify(const QPixmap& picture) const;

private:
    QPixmap picture(const QString& name);
    QPixmap identified(const QString& name, Identity identity);

    QHash<QString, QPixmap> pictures_;
    QHash<qint64, QString> names_;       // of the pictures handed out, by cache key
    QHash<qint64, QPixmap> finer_;       // by the coarser picture's cache key
    QHash<qint64, Identity> identities_; // by the picture's cache key
};

} // namespace cuiling
