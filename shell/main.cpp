#include "app.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    cuiling::App game;
    game.start();
    return QApplication::exec();
}
