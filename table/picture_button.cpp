#include "table/picture_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace cuiling {

void PictureButton::setBorderStyle(int style) {
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    update();
}

void PictureButton::trigger() {
    // What a press asks waits for the move or runs later; no view goes away under it.
    emit pressed(Qt::LeftButton);
    emit released(Qt::LeftButton);
    emit clicked(Qt::LeftButton);
}

void PictureButton::paintEvent(QPaintEvent* event) {
    ImageView::paintEvent(event);
    // The focus mark shows only once the player moves the focus with the keyboard, so the
    // table looks the same as ever to a player who uses the mouse.
    const bool focusMark = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (borderStyle_ == 0 && !focusMark)
        return;
    QPainter painter(this);
    if (borderStyle_ == 1) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (focusMark) {
        painter.setPen(QPen(QColor(255, 255, 0), 2, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    pressedButton_ = event->button();
    emit pressed(event->button());
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        event->button() == pressedButton_ && rect().contains(event->position().toPoint());
    pressedButton_ = Qt::NoButton;
    emit released(event->button());
    if (click)
        emit clicked(event->button());
}

void PictureButton::hideEvent(QHideEvent* event) {
    ImageView::hideEvent(event);
    // A view hidden while held down never gets its release, as the mouse grab ends with the
    // hide; release it here so that a pressed look does not outlive the press.
    if (pressedButton_ != Qt::NoButton) {
        const Qt::MouseButton button = pressedButton_;
        pressedButton_ = Qt::NoButton;
        emit released(button);
    }
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            trigger();
        return;
    }
    ImageView::keyPressEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event) {
    ImageView::focusInEvent(event);
    update();
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    ImageView::focusOutEvent(event);
    update();
}

} // namespace cuiling
