#pragma once

#include <QSize>
#include <QString>

#include <initializer_list>

namespace cuiling {

// A picture's drawings are its file and finer ones beside it, named with a scale before the
// extension (":/pictures/about.jpg", ":/pictures/about@2x.jpg", …). The smallest of those
// given that is at least size pixels, else the largest there is, with its size; only their
// headers are read. An empty path when there is none.
struct Drawing {
    QString path;
    QSize size;
};
Drawing finestDrawing(const QString& resource, std::initializer_list<const char*> scales,
                      QSize size);

} // namespace cuiling
