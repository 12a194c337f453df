#include "basics/drawings.h"

#include <QImageReader>

namespace cuiling {

Drawing finestDrawing(const QString& resource, std::initializer_list<const char*> scales,
                      QSize size) {
    const qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    Drawing found;
    for (const char* scale : scales) {
        const QString candidate = resource.left(dot) + QLatin1String(scale) + resource.mid(dot);
        const QSize candidateSize = QImageReader(candidate).size();
        if (!candidateSize.isValid())
            continue;
        found = {candidate, candidateSize};
        if (candidateSize.width() >= size.width() && candidateSize.height() >= size.height())
            break;
    }
    return found;
}

} // namespace cuiling
