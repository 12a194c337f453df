#include "table/image_view.h"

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
    if (!stretch_ && !picture_.isNull())
        resize(picture_.deviceIndependentSize().toSize());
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

void ImageView::rescale() {
    if (picture_.isNull() || !stretch_ || picture_.deviceIndependentSize().toSize() == size())
        shown_ = picture_;
    else
        shown_ = picture_.scaled(size() * picture_.devicePixelRatio(), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    shown_.setDevicePixelRatio(picture_.devicePixelRatio());
}

void ImageView::paintEvent(QPaintEvent*) {
    if (shown_.isNull() && borderStyle_ == 0)
        return;
    QPainter painter(this);
    if (!shown_.isNull())
        painter.drawPixmap(0, 0, shown_);
    if (borderStyle_ == 1) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ImageView::resizeEvent(QResizeEvent*) {
    if (stretch_)
        rescale();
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

} // namespace cuiling
