#include "window_parts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace cuiling {

QFont songFont() {
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(9.75);
    return font;
}

QFont kaiFont(qreal pointSize, bool bold) {
    QFont font(QStringLiteral("楷体_GB2312"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void showCentred(QWidget* window) {
    const auto centre = [window] {
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (screen)
            window->move(screen->geometry().center() - window->rect().center());
    };
    // Placed before it is mapped, so it never flashes in a corner; placed again once shown, in
    // case it came up on another screen.
    centre();
    window->show();
    centre();
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                 const QFont& font, const QColor& colour, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* addPicture(QWidget* parent, const QString& name, const QString& resource,
                   const QPoint& topLeft) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    const QPixmap pixmap(resource);
    if (!pixmap.isNull()) {
        picture->setPixmap(pixmap);
        picture->setGeometry(QRect(topLeft, pixmap.size()));
    } else {
        picture->setGeometry(QRect(topLeft, QSize(0, 0)));
    }
    return picture;
}

QTimer* startTimer1(QWidget* window, int intervalMs) {
    auto* timer = new QTimer(window);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(intervalMs);
    timer->start();
    return timer;
}

} // namespace cuiling
