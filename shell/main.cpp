#include "app.h"
#include "display_check.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Without a display Qt would abort; a player gets one line saying what is missing instead.
    if (const std::string missing = cuiling::missingDisplayMessage(argc, argv); !missing.empty()) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        return 1;
    }
    QApplication application(argc, argv);
    cuiling::App game;
    game.start();
    return QApplication::exec();
}
