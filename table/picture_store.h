#pragma once

#include <QCursor>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace cuiling {

// The table's artwork, each picture loaded once. A picture missing from the program's resources
// is drawn in its place at the catalogue's size, so the table stays usable and laid out right.
class PictureStore {
public:
    QPixmap table();
    QPixmap back();
    QPixmap face(int imageIndex); // 1..28: spades, hearts, clubs, diamonds; 8 up to A
    QPixmap chip(int index);      // 0..5: the values 1, 5, 10, 50, 100, 500
    QPixmap button(int index);    // 0..3: open, raise, follow, give up
    QIcon windowIcon();
    QCursor handCursor();

private:
    QPixmap picture(const QString& name);

    QHash<QString, QPixmap> pictures_;
};

} // namespace cuiling
