#pragma once

#include "table/pictures/picture_kinds.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace cuiling {

// What one of the table's pictures is drawn from: its file among the program's pictures (none
// for a picture that is not the table's: it is only scaled) and the picture at its design size,
// as the table first shows it (a chip already cut round, or the stand-in drawing of a missing
// picture).
struct PictureSource {
    std::optional<PictureFile> file;
    QImage design;
};

// The picture at exactly deviceSize pixels, with a device pixel ratio of 1: reduced smoothly
// from the smallest drawing of it at least that large (name, name@2x, name@5x), a card face
// drawn from its SVG at exactly that size, a chip cut round at that size. Never enlarged,
// unless it is larger than the finest drawing there is. At the design size it is the design
// picture itself. Reads only the program's resources, so it may run on any thread.
QImage makePicture(const PictureSource& source, QSize deviceSize);

// A square photograph of a chip cut to the round chip on it. The circle is where the artwork
// draws the chip, placed in the square's own pixels whatever size it is drawn at.
QImage roundChip(const QImage& square, QSizeF designSize);

} // namespace cuiling
