#pragma once

#include <QString>

namespace cuiling {

// The path of one of the game's plain files or folders ("wav", "help.html"). It is looked for
// beside the program first, as in the build tree and a hand-made copy, then in the installed
// data folder found relative to the program (games/ beside share/games/cuiling/), so a moved
// installation still finds it. When neither exists the path beside the program is returned,
// and the file counts as missing there.
QString dataPath(const QString& programFolder, const QString& name);

// The same for the running program's own folder.
QString dataPath(const QString& name);

} // namespace cuiling
