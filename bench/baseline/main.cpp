// The smallest comparable program: a Qt window with a menu bar, one picture and a line of text
// in each face the game's table uses, so that it maps the same fonts. The game's start-up is
// measured against it.
#include "table/interface_font.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>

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
    // The faces as the game asks for them: its Song and Kai names with the same substitutes, and
    // its interface face for the menus.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("AR PL SungtiL GB"), QStringLiteral("SimSun")});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"),
                               {QStringLiteral("AR PL KaitiM GB"), QStringLiteral("KaiTi")});
    QFont interface = QApplication::font();
    if (const QString family = cuiling::interfaceFamily(); !family.isEmpty())
        interface.setFamilies({family});
    QApplication::setFont(interface);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("baseline"));
    window.menuBar()->addMenu(QStringLiteral("游戏(&G)"))->addAction(QStringLiteral(" 退出"));
    auto* picture = new QLabel(&window);
    picture->setPixmap(QPixmap(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString()));
    picture->setFixedSize(511, 514);

    QFont song(QStringLiteral("宋体"));
    song.setPointSizeF(9.75);
    QFont kai(QStringLiteral("楷体_GB2312"));
    kai.setPointSizeF(21.75);
    line(picture, QStringLiteral("你总共的分数: 10000　封顶分数: 1000"), song, 16);
    line(picture, QStringLiteral("翠岭对局 你赢了"), kai, 56);
    line(picture, QStringLiteral("玩家姓名 分"), interface, 96);

    window.setCentralWidget(picture);
    window.show();
    return QApplication::exec();
}
