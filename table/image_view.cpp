#include "table/image_view.h"

#include "table/picture_store.h"
#include "table/table_space.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace cuiling {

ImageView::ImageView(bool stretch, QWidget* parent) : QWidget(parent), stretch_(stretch) {
    // Transparent over the table picture: Qt paints the table under it, we add the picture.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void ImageView::setPicture(const QPixmap& picture) {
    if (picture.cacheKey() == picture_.cacheKey()) {
        emit pictureChanged(picture_); // the same picture again: nothing to redraw
        return;
    }
    picture_ = picture;
    if (!stretch_ && !picture_.isNull()) {
        if (space_)
            space_->resizeTo(this, designSize());
        else
            resize(QSizeF(QSizeF(designSize()) * scale_).toSize());
    }
    rescale();
    update();
    emit pictureChanged(picture_);
}

void ImageView::setBorderStyle(int style) {
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    update();
}

void ImageView::trigger() {
    // What a press asks waits for the move or runs later; no view goes away under it.
    emit pressed(Qt::LeftButton);
    emit released(Qt::LeftButton);
    emit clicked(Qt::LeftButton);
}

void ImageView::setScale(double factor) {
    if (factor == scale_)
        return;
    scale_ = factor;
    // Until the size settles, the picture made for the last size stands in, stretched as it
    // is drawn: a drag of the window's border makes no new pictures.
    refined_ = shown_.isNull() || shown_.size() == deviceSize();
    update();
}

bool ImageView::refine() {
    if (refined_)
        return false;
    rescale();
    update();
    return true;
}

QSize ImageView::deviceSize() const {
    const qreal ratio = devicePixelRatioF();
    const QSizeF shownSize = stretch_ ? QSizeF(size()) : QSizeF(designSize()) * scale_;
    return QSize(qRound(shownSize.width() * ratio), qRound(shownSize.height() * ratio));
}

void ImageView::rescale() {
    refined_ = true;
    if (picture_.isNull()) {
        shown_ = QPixmap();
        return;
    }
    const QSize target = deviceSize();
    const qreal ratio = devicePixelRatioF();
    if (store_) {
        // Made from the smallest drawing of the picture that is at least that large.
        shown_ = store_->render(picture_, target, ratio);
        return;
    }
    shown_ = target == picture_.size()
                 ? picture_
                 : picture_.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (shown_.devicePixelRatio() != ratio)
        shown_.setDevicePixelRatio(ratio);
}

void ImageView::paintEvent(QPaintEvent*) {
    // The focus mark shows only once the player moves the focus with the keyboard, so the
    // table looks the same as ever to a player who uses the mouse.
    const bool focusMark = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (shown_.isNull() && borderStyle_ == 0 && !focusMark)
        return;
    QPainter painter(this);
    if (!shown_.isNull() && refined_)
        painter.drawPixmap(0, 0, shown_);
    else if (!shown_.isNull())
        painter.drawPixmap(QRectF(QPointF(0, 0), QSizeF(deviceSize()) / devicePixelRatioF()),
                           shown_, QRectF(shown_.rect()));
    if (borderStyle_ == 1) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (focusMark) {
        painter.setPen(QPen(QColor(255, 255, 0), 2, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void ImageView::resizeEvent(QResizeEvent*) {
    if (stretch_ && !picture_.isNull() && shown_.size() != deviceSize()) {
        if (scale_ == 1.0)
            rescale();
        else
            refined_ = false; // stands in until refine()
    }
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    pressedButton_ = event->button();
    emit pressed(event->button());
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        event->button() == pressedButton_ && rect().contains(event->position().toPoint());
    pressedButton_ = Qt::NoButton;
    emit released(event->button());
    if (click)
        emit clicked(event->button());
}

void ImageView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A view hidden while held down never gets its release, as the mouse grab ends with the
    // hide; release it here so that a pressed look does not outlive the press.
    if (pressedButton_ != Qt::NoButton) {
        const Qt::MouseButton button = pressedButton_;
        pressedButton_ = Qt::NoButton;
        emit released(button);
    }
}

void ImageView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ImageView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ImageView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace cuiling
