#pragma once

#include <QImage>
#include <QString>

namespace cuiling {

// A plain drawing of one of the table's pictures, by its file name ("table.jpg", "face07.jpg",
// "chip3.jpg", "btn_open.gif", "gift.ico", "hand.ico"), at the size the layout gives that
// picture. The table stays usable and laid out right when a picture is missing from the
// program. Null for a name that is none of them. Safe to call from any thread.
QImage drawStandIn(const QString& name);

} // namespace cuiling
