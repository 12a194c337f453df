#pragma once

#include "table/pictures/picture_maker.h"

#include <QColor>
#include <QCursor>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace cuiling {

// The table's artwork at its design size, each picture loaded when it is first asked for and
// kept from then on. A picture missing from the program's resources is drawn in its place at the
// catalogue's size, so the table stays usable and laid out right. The pictures at the sizes the
// table shows them are made from these by makePicture().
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
    // The colour of the cloth in the corners of the table's picture, for the table's
    // surroundings in a window larger than the table.
    QColor clothColour();
    QIcon windowIcon();
    QCursor handCursor();

    // What a picture handed out by this store is drawn from at other sizes; a picture that is
    // not the store's has no name and is only scaled.
    PictureSource source(const QPixmap& picture) const;

    // Which card face, back or chip a picture handed out by this store is; None for any other
    // picture. Only pictures already asked for are known, so nothing is decoded to answer.
    Identity identify(const QPixmap& picture) const;

private:
    QPixmap picture(const PictureFile& file);
    QPixmap identified(const PictureFile& file, Identity identity);

    QHash<QString, QPixmap> pictures_;     // by file name
    QHash<qint64, PictureSource> sources_; // of the pictures handed out, by cache key
    QHash<qint64, Identity> identities_;   // by the picture's cache key
};

} // namespace cuiling
