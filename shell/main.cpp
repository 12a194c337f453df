#include "table/game_frm.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    cuiling::GameFrm table;
    table.show();
    return QApplication::exec();
}
