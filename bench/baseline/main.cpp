// The smallest comparable program: a Qt window with a menu bar and one picture. The game's
// start-up is measured against it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("baseline"));
    window.menuBar()->addMenu(QStringLiteral("游戏(&G)"))->addAction(QStringLiteral(" 退出"));
    auto* picture = new QLabel(&window);
    picture->setPixmap(QPixmap(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString()));
    picture->setFixedSize(511, 514);
    window.setCentralWidget(picture);
    window.show();
    return QApplication::exec();
}
