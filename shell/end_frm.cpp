#include "end_frm.h"

#include "basics/timings.h"
#include "messages.h"
#include "window_parts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

namespace cuiling {

EndFrm::EndFrm(QWidget* parent) : QWidget(parent, framelessWindowFlags) {
    setObjectName(QStringLiteral("EndFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(applicationTitle() + QStringLiteral(" 再见"));
    setFixedSize(307, 218);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    setPalette(background);

    const QPalette system = QApplication::palette();
    addPicture(this, QStringLiteral("Picture"), QStringLiteral(":/pictures/farewell.jpg"), {0, 0});
    // Label4 and Label1 meet on one line and read as one sentence in two colours.
    addLabel(this, QStringLiteral("Label1"), QStringLiteral("次使用本软件！"),
             QRect(72, 96, 145, 17), songFont(), system.color(QPalette::HighlightedText),
             Qt::AlignRight);
    addLabel(this, QStringLiteral("Label2"), QStringLiteral("版权所有 © 2026 翠岭对局团队"),
             QRect(32, 176, 257, 17), songFont(), system.color(QPalette::HighlightedText),
             Qt::AlignHCenter);
    addLabel(this, QStringLiteral("Label3"), QStringLiteral("翠 岭 对 局"), QRect(40, 24, 201, 33),
             kaiFont(21.75, false), QColor(255, 128, 0), Qt::AlignHCenter);
    addLabel(this, QStringLiteral("Label4"), QStringLiteral("欢迎你再一"), QRect(64, 96, 73, 17),
             songFont(), system.color(QPalette::ButtonText), Qt::AlignLeft);

    timer_ = startTimer1(this, timings::farewellTickMs);
    connect(timer_, &QTimer::timeout, this, &EndFrm::tick);
}

void EndFrm::tick() {
    ++tickCount_;
    if (tickCount_ == lastTick)
        close();
}

void EndFrm::closeEvent(QCloseEvent* event) {
    timer_->stop();
    event->accept();
    emit closed();
}

} // namespace cuiling
