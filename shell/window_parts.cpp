#include "window_parts.h"

#include "basics/drawings.h"
#include "basics/timings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace cuiling {

namespace {

QRect freeArea(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint clampedTo(const QRect& area, QPoint topLeft) {
    return {std::max(topLeft.x(), area.left()), std::max(topLeft.y(), area.top())};
}

// A window manager adds its title bar above the place a window asked for, once the window is
// mapped; then the frame's own corner is put back on the screen. The frame may become known a
// little after the first exposure, so it is looked at then and a few times during a second.
class FrameKeeper : public QObject {
public:
    static inline const QString name = QStringLiteral("frameKeeper");

    FrameKeeper(QWidget* window, WindowFit fit)
        : QObject(window), window_(window), fit_(std::move(fit)) {
        setObjectName(name);
        window->windowHandle()->installEventFilter(this);
        timer_.setInterval(timings::frameCheckMs);
        connect(&timer_, &QTimer::timeout, this, &FrameKeeper::keepOnScreen);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_->windowHandle() && event->type() == QEvent::Expose &&
            window_->windowHandle()->isExposed() && !timer_.isActive()) {
            keepOnScreen();
            timer_.start();
        }
        return false;
    }

private:
    void keepOnScreen() {
        const QRect area = freeArea(window_);
        // Once the window manager's frame is known, a window that may be made smaller is
        // made to fit with it.
        const QSize frame = window_->frameGeometry().size() - window_->size();
        const QSize framed = window_->frameGeometry().size();
        if (fit_ && area.isValid() &&
            (framed.width() > area.width() || framed.height() > area.height()))
            fit_(area.size() - frame);
        const QPoint corner = window_->frameGeometry().topLeft();
        if (area.isValid() && clampedTo(area, corner) != corner)
            window_->move(clampedTo(area, corner));
        if (++checks_ > timings::frameChecks)
            deleteLater();
    }

    QWidget* window_;
    WindowFit fit_;
    QTimer timer_;
    int checks_ = 0;
};

// Restores its window whenever the window manager has minimised it.
class Unminimiser : public QObject {
public:
    explicit Unminimiser(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowStateChange &&
            window_->isMinimized())
            // From the event loop, once the minimised state has been taken in.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (window_->isMinimized() && window_->isVisible())
                        window_->showNormal();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void showCentred(QWidget* window, WindowFit fit) {
    const auto centre = [window] {
        const QRect area = freeArea(window);
        if (area.isValid())
            window->move(clampedTo(area, area.center() - window->rect().center()));
    };
    if (const QRect area = freeArea(window); fit && area.isValid())
        fit(area.size());
    // Placed before it is mapped, so it never flashes in a corner; placed again once shown, in
    // case it came up on another screen.
    centre();
    window->show();
    centre();
    if (!window->findChild<QObject*>(FrameKeeper::name, Qt::FindDirectChildrenOnly))
        new FrameKeeper(window, std::move(fit));
}

void keepAbove(QWidget* window, QWidget* table) {
    if (!window || !table)
        return;
    // Both need native windows for the hint; a parent widget would also disable and delete the
    // small window with the table, which the game does not want.
    window->winId();
    table->winId();
    window->windowHandle()->setTransientParent(table->windowHandle());
}

void keepUnminimised(QWidget* window) {
    new Unminimiser(window);
}

void takeFocus(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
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

QPixmap pictureAtRatio(const QString& resource, qreal ratio) {
    QImage picture(resource);
    if (picture.isNull())
        return {};
    const QSize device = (QSizeF(picture.size()) * ratio).toSize();
    if (picture.width() < device.width() || picture.height() < device.height()) {
        const Drawing finer = finestDrawing(resource, {"@2x", "@3x"}, device);
        if (!finer.path.isEmpty() && finer.size.width() > picture.width())
            picture = QImage(finer.path);
    }
    // Its pixels as they are: the reader gives a name@2x a ratio of 2 of its own.
    picture.setDevicePixelRatio(1.0);
    if (picture.size() != device)
        picture = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(picture));
}

QLabel* addPicture(QWidget* parent, const QString& name, const QString& resource,
                   const QPoint& topLeft) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    const QPixmap pixmap = pictureAtRatio(resource, parent->devicePixelRatioF());
    if (!pixmap.isNull()) {
        picture->setPixmap(pixmap);
        picture->setGeometry(QRect(topLeft, pixmap.deviceIndependentSize().toSize()));
    } else {
        picture->setGeometry(QRect(topLeft, QSize(0, 0)));
    }
    return picture;
}

QTimer* makeTimer1(QWidget* window, int intervalMs) {
    auto* timer = new QTimer(window);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(intervalMs);
    return timer;
}

QTimer* startTimer1(QWidget* window, int intervalMs) {
    QTimer* timer = makeTimer1(window, intervalMs);
    timer->start();
    return timer;
}

} // namespace cuiling
