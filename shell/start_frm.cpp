#include "start_frm.h"

#include "basics/design_units.h"
#include "basics/timings.h"
#include "messages.h"
#include "window_parts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace cuiling {

StartFrm::StartFrm(QWidget* parent) : QWidget(parent, framelessWindowFlags) {
    setObjectName(QStringLiteral("StartFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Never shown (no title bar), but it lets the desktop and its tools tell the windows apart.
    setWindowTitle(applicationTitle() + QStringLiteral(" 启动"));
    setFixedSize(312, 206);

    // Drawn bottom first: picture, rights notice, title, trough, bar.
    addPicture(this, QStringLiteral("Picture"), QStringLiteral(":/pictures/splash.jpg"), {0, 0});
    const QPalette system = palette();
    addLabel(this, QStringLiteral("Label1"), QStringLiteral("版权所有 © 2026 翠岭对局团队"),
             QRect(8, 176, 297, 17), songFont(), system.color(QPalette::HighlightedText),
             Qt::AlignLeft);
    addLabel(this, QStringLiteral("Label2"), QStringLiteral("翠 岭 对 局"), QRect(0, 40, 313, 49),
             kaiFont(36, true), QColor(255, 128, 0), Qt::AlignHCenter);

    auto* trough = new QLabel(this);
    trough->setObjectName(QStringLiteral("Label3"));
    trough->setGeometry(twipsToPixels(120), twipsToPixels(2280), twipsToPixels(troughWidthTwips),
                        twipsToPixels(255));
    trough->setFrameStyle(QFrame::Box | QFrame::Plain);
    trough->setAutoFillBackground(true);
    QPalette troughPalette = trough->palette();
    troughPalette.setColor(QPalette::Window, system.color(QPalette::Button));
    troughPalette.setColor(QPalette::WindowText, Qt::black);
    trough->setPalette(troughPalette);

    bar_ = new QLabel(this);
    bar_->setObjectName(QStringLiteral("Label4"));
    bar_->setAutoFillBackground(true);
    QPalette barPalette = bar_->palette();
    barPalette.setColor(QPalette::Window, QColor(255, 0, 0));
    bar_->setPalette(barPalette);
    bar_->setGeometry(twipsToPixels(160), twipsToPixels(2320), twipsToPixels(barWidthTwips_),
                      twipsToPixels(195));

    timer_ = startTimer1(this, timings::splashTickMs);
    connect(timer_, &QTimer::timeout, this, &StartFrm::tick);
}

void StartFrm::tick() {
    barWidthTwips_ += barStepTwips;
    bar_->resize(twipsToPixels(barWidthTwips_), bar_->height());
    if (troughWidthTwips - barMarginTwips <= barWidthTwips_) {
        timer_->stop();
        close();
    }
}

void StartFrm::closeEvent(QCloseEvent* event) {
    timer_->stop();
    event->accept();
    emit closed();
}

} // namespace cuiling
