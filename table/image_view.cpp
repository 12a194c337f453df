#include "table/image_view.h"

#include "table/picture_pipeline.h"
#include "table/table_space.h"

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
    if (!stretch_ && !picture_.isNull() && space_)
        space_->resizeTo(this, designSize());
    refine();
    update();
    emit pictureChanged(picture_);
}

void ImageView::setPictureRect(const QRect& rect) {
    if (rect == pictureRect_)
        return;
    pictureRect_ = rect;
    update();
}

QRect ImageView::deviceRect() const {
    const QRect logical = pictureRect_.isNull() ? rect() : pictureRect_;
    const QPoint at = mapTo(window(), logical.topLeft());
    const qreal ratio = devicePixelRatioF();
    const auto device = [ratio](int logical) { return qRound(logical * ratio); };
    if (space_) {
        // The size from the design and the table's factor, the same wherever the view stands;
        // the position rounded on its own.
        const QRect design = space_->designRect(this);
        return QRect(QPoint(device(at.x()), device(at.y())),
                     space_->deviceSize(design.isValid() ? design.size() : designSize(), ratio));
    }
    return QRect(
        QPoint(device(at.x()), device(at.y())),
        QPoint(device(at.x() + logical.width()) - 1, device(at.y() + logical.height()) - 1));
}

bool ImageView::isExact() const {
    return !picture_.isNull() && shownOf_ == picture_.cacheKey() &&
           shown_.size() == deviceRect().size();
}

void ImageView::refine() {
    if (picture_.isNull()) {
        shown_ = QPixmap();
        shownOf_ = 0;
        return;
    }
    if (isExact())
        return;
    // At its design size the picture is its own; any other size is made off the GUI thread.
    if (deviceRect().size() == picture_.size())
        offerMade(picture_.cacheKey(), picture_);
    else if (pipeline_)
        pipeline_->request(this);
}

bool ImageView::offerMade(qint64 pictureKey, const QPixmap& made) {
    if (pictureKey != picture_.cacheKey() || made.size() != deviceRect().size())
        return false;
    shown_ = made;
    shownOf_ = pictureKey;
    update();
    return true;
}

void ImageView::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    // The device rectangle back in the view's own coordinates: whole device pixels.
    const QRect device = deviceRect();
    const qreal ratio = devicePixelRatioF();
    const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0)));
    const QRectF target(QPointF(device.topLeft()) / ratio - origin, QSizeF(device.size()) / ratio);
    if (isExact()) {
        // One device pixel of the picture to each of the screen's: no painter scaling.
        painter.drawPixmap(target, shown_, QRectF(shown_.rect()));
        return;
    }
    // A stand-in until the picture for this size is made: the last one made for this picture,
    // else the picture at its design size.
    const QPixmap& standIn =
        shownOf_ == picture_.cacheKey() && !shown_.isNull() ? shown_ : picture_;
    // Quick rather than smooth: during a drag of the border it is drawn at every size.
    painter.drawPixmap(target, standIn, QRectF(standIn.rect()));
}

void ImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A view made larger than its picture's design size never shows it at that size; one that
    // comes back to it shows the design picture at once.
    if (hasPicture() && !isExact() && deviceRect().size() == picture_.size())
        offerMade(picture_.cacheKey(), picture_);
}

} // namespace cuiling
