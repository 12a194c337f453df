#pragma once

#include "table/pictures/picture_kinds.h"

#include <QImage>

namespace cuiling {

// A plain drawing of one of the table's pictures, by its kind and index, at the size the layout
// gives that picture. The table stays usable and laid out right when a picture is missing from
// the program. Null for an index its kind does not have. Safe to call from any thread.
QImage drawStandIn(const PictureFile& file);

} // namespace cuiling
