#include "data_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The installed data folder relative to the program's folder, set by the build from the install
// layout; relative, so no absolute path is compiled in.
#ifndef CUILING_DATA_FROM_PROGRAM
#define CUILING_DATA_FROM_PROGRAM "../share/games/cuiling"
#endif

namespace cuiling {

QString dataPath(const QString& programFolder, const QString& name) {
    const QString beside = programFolder + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed =
        QDir::cleanPath(programFolder + QLatin1Char('/') +
                        QStringLiteral(CUILING_DATA_FROM_PROGRAM) + QLatin1Char('/') + name);
    return QFileInfo::exists(installed) ? installed : beside;
}

QString dataPath(const QString& name) {
    return dataPath(QCoreApplication::applicationDirPath(), name);
}

} // namespace cuiling
