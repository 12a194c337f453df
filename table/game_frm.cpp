#include "table/game_frm.h"

namespace cuiling {

GameFrm::GameFrm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("GameFrm");
    setWindowTitle(QStringLiteral("翠岭对局"));
    auto* surface = new QWidget(this);
    surface->setObjectName("Picture1");
    surface->setFixedSize(511, 514);
    setCentralWidget(surface);
}

} // namespace cuiling
