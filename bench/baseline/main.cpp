// The smallest comparable program: a Qt window with a menu bar, one picture and a line of text
// in each face the game's table uses, so that it maps the same fonts. The game's start-up is
// measured against it. With --drag PICTURE it instead drags its window's border from its size
// to the whole screen and back, as table_flight_bench does with the table, and prints how long
// each size took to handle and paint: the floor of the X server and the toolkit.
#include "basics/interface_font.h"
#include "bench/border_drag.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>

namespace {

QLabel* line(QWidget* parent, const QString& text, const QFont& font, int top) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white"));
    label->setGeometry(8, top, 495, 40);
    return label;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool dragging = argc > 2 && QByteArray(argv[1]) == "--drag";
    // The faces as the game asks for them, and its interface face for the menus.
    QFont interface = QApplication::font();
    if (const QString family = cuiling::interfaceFamily(); !family.isEmpty())
        interface.setFamilies({family});
    QApplication::setFont(interface);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("baseline"));
    window.menuBar()->addMenu(QStringLiteral("游戏(&G)"))->addAction(QStringLiteral(" 退出"));
    auto* picture = new QLabel(&window);
    picture->setPixmap(QPixmap(argc > 1 ? QString::fromLocal8Bit(argv[argc - 1]) : QString()));
    if (dragging)
        picture->setMinimumSize(511, 514);
    else
        picture->setFixedSize(511, 514);

    line(picture, QStringLiteral("你总共的分数: 10000　封顶分数: 1000"), cuiling::songFont(), 16);
    line(picture, QStringLiteral("翠岭对局 你赢了"), cuiling::kaiFont(21.75), 56);
    line(picture, QStringLiteral("玩家姓名 分"), interface, 96);

    window.setCentralWidget(picture);
    window.show();
    if (dragging) {
        QTimer::singleShot(500, &window, [&window] {
            printDrag("bare window border drag", dragBorder(window));
            QCoreApplication::quit();
        });
    }
    return QApplication::exec();
}
