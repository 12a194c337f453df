#include "about_frm.h"

#include "messages.h"
#include "table/timings.h"
#include "window_parts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace cuiling {

AboutFrm::AboutFrm(QWidget* parent) : QWidget(parent, framelessWindowFlags) {
    setObjectName(QStringLiteral("aboutFrm"));
    setWindowTitle(applicationTitle() + QStringLiteral(" 关于作者"));
    setFixedSize(312, 167);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    const QColor text = QApplication::palette().color(QPalette::ButtonText);
    const QFont font = songFont();
    addLabel(this, QStringLiteral("Label2"), QStringLiteral("版权所有 © 2026 翠岭对局团队"),
             QRect(0, 144, 313, 17), font, text, Qt::AlignHCenter);
    addLabel(this, QStringLiteral("Label5"), QStringLiteral("翠岭学院 软件工程"),
             QRect(184, 104, 121, 17), font, text, Qt::AlignLeft);
    addLabel(this, QStringLiteral("Label4"), QStringLiteral("毕 业 院 校"), QRect(176, 72, 129, 17),
             font, text, Qt::AlignHCenter);
    addLabel(this, QStringLiteral("Label3"), QStringLiteral("翠岭对局团队"),
             QRect(176, 40, 129, 17), font, text, Qt::AlignHCenter);
    addLabel(this, QStringLiteral("Label1"), QStringLiteral("本 软 件 作 者"),
             QRect(176, 16, 137, 17), font, text, Qt::AlignHCenter);
    QLabel* portrait =
        addPicture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/about.jpg"), {8, 8});
    // A double-click anywhere, the picture and the labels included, reaches the window.
    portrait->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QLabel* label : findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Started when the window shows, stopped when it hides.
    timer_ = makeTimer1(this, timings::aboutTickMs);
    connect(timer_, &QTimer::timeout, this, &AboutFrm::tick);
}

void AboutFrm::tick() {
    emit releaseTable();
}

void AboutFrm::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    hide();
    emit releaseTable();
}

void AboutFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_->start();
}

void AboutFrm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_->stop();
}

void AboutFrm::closeEvent(QCloseEvent* event) {
    // A close by the platform only hides the window, and the table must not stay disabled.
    event->accept();
    emit releaseTable();
}

} // namespace cuiling
