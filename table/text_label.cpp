#include "table/text_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace cuiling {

namespace {

// Where a text's pixels lie from its drawing origin: a glyph may reach left of the origin or
// past its advance ("j", italics), and those pixels must fit as well.
struct Extent {
    int left = 0;  // from the origin, zero or less
    int right = 0; // from the origin
    int width() const { return right - left; }
};

Extent extentOf(const QFontMetrics& metrics, const QString& text) {
    if (text.isEmpty())
        return {};
    const QRect ink = metrics.boundingRect(text);
    return {std::min(0, ink.left()),
            std::max(metrics.horizontalAdvance(text), ink.left() + ink.width())};
}

} // namespace

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TextLabel::write(const QString& text) {
    setText(text);
    updateToolTip();
    emit written(text);
}

void TextLabel::setElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    updateToolTip();
    update();
}

QString TextLabel::shownText() const {
    const QString whole = text();
    const int room = contentsRect().width();
    const QFontMetrics metrics = fontMetrics();
    if (elideMode_ == Qt::ElideNone || extentOf(metrics, whole).width() <= room)
        return whole;
    // Elided to the advance first, then narrower while overhangs still stick out.
    QString shown;
    for (int width = room; width > 0; --width) {
        shown = metrics.elidedText(whole, elideMode_, width);
        if (extentOf(metrics, shown).width() <= room)
            break;
    }
    return shown;
}

void TextLabel::paintEvent(QPaintEvent* event) {
    if (elideMode_ == Qt::ElideNone) {
        QLabel::paintEvent(event);
        return;
    }
    const QString shown = shownText();
    const QRect area = contentsRect();
    const Extent extent = extentOf(fontMetrics(), shown);
    // The pixels, not the advances, are placed by the alignment, so none falls off an edge.
    int left = area.left();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (align & Qt::AlignHCenter)
        left += (area.width() - extent.width()) / 2;
    else if (align & Qt::AlignRight)
        left += area.width() - extent.width();
    const QRect place(left - extent.left, area.top(), extent.width(), area.height());

    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, place,
                          int(Qt::AlignLeft | (alignment() & Qt::AlignVertical_Mask)) |
                              Qt::TextSingleLine | Qt::TextDontClip,
                          option.palette, isEnabled(), shown, foregroundRole());
}

void TextLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateToolTip();
}

void TextLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange)
        updateToolTip();
}

void TextLabel::updateToolTip() {
    // The tooltip tells what the label could not show; a label that shows it all needs none.
    if (elideMode_ == Qt::ElideNone)
        return;
    const QString whole = text();
    setToolTip(shownText() == whole ? QString() : whole);
}

} // namespace cuiling
