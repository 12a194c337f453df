#pragma once

#include <QString>

#include <vector>

namespace cuiling {

// What a picture of the table is. The kind, not the file's name, says how the picture is made
// at other sizes (a card face from its drawing, a chip cut round) and what stands in for it when
// its file is missing.
enum class PictureKind { Surface, Back, Face, Chip, Button, WindowIcon, Cursor };

// One picture of the table: its kind, its place among those of its kind (a face's image index
// 1..28, a chip's 0..5, a button's by ActionButton), and its file among the program's pictures.
// Finer drawings of it are name@2x and name@5x beside it, a card face's also name.svg.
struct PictureFile {
    PictureKind kind;
    int index = 0;
    QString name;
};

// Every picture of the table, one row each.
const std::vector<PictureFile>& tablePictures();
// The row of the kind and index; the first of its kind for an index that has none.
const PictureFile& pictureFile(PictureKind kind, int index = 0);

} // namespace cuiling
