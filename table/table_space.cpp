#include "table/table_space.h"

#include "table/table_design.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace cuiling {

namespace {

int scaled(int design, double factor) {
    return static_cast<int>(std::lround(design * factor));
}

} // namespace

void TableSpace::add(QWidget* control, const QRect& design, const QFont* font, Sizing sizing) {
    const Item item{design, font ? *font : QFont(), font != nullptr, sizing};
    apply(control, item);
    items_.insert(control, item);
}

void TableSpace::resizeTo(QWidget* control, QSize designSize) {
    auto found = items_.find(control);
    if (found == items_.end())
        return;
    found->design.setSize(designSize);
    control->resize(sizeOf(*found));
}

QRect TableSpace::designRect(const QWidget* control) const {
    return items_.value(control).design;
}

void TableSpace::showAt(QWidget* control, Twips position) const {
    const auto found = items_.constFind(control);
    if (found == items_.cend())
        return;
    QRect there = found->design;
    there.moveTopLeft(QPoint(twipsToPixels(position.left), twipsToPixels(position.top)));
    control->move(toWindow(there).topLeft());
}

Twips TableSpace::twipsOf(const QWidget* control) const {
    const QPoint at = designRect(control).topLeft();
    return {at.x() * twipsPerPixel, at.y() * twipsPerPixel};
}

QRect TableSpace::toWindow(const QRect& design) const {
    // Edges rather than sizes are rounded, so controls that meet in the design meet here.
    const int left = scaled(design.left(), factor_);
    const int top = scaled(design.top(), factor_);
    return QRect(left, top, std::max(scaled(design.left() + design.width(), factor_) - left, 1),
                 std::max(scaled(design.top() + design.height(), factor_) - top, 1));
}

QSize TableSpace::sizeInWindow(QSize design) const {
    return QSize(std::max(scaled(design.width(), factor_), 1),
                 std::max(scaled(design.height(), factor_), 1));
}

QSize TableSpace::deviceSize(QSize design, qreal ratio) const {
    const QSize logical = sizeInWindow(design);
    const auto device = [ratio](int logical) {
        return std::max(static_cast<int>(std::floor(logical * ratio + 1e-9)), 1);
    };
    return QSize(device(logical.width()), device(logical.height()));
}

QSize TableSpace::sizeOf(const Item& item) const {
    return item.sizing == Sizing::Picture ? sizeInWindow(item.design.size())
                                          : toWindow(item.design).size();
}

void TableSpace::apply(QWidget* control, const Item& item) const {
    control->setGeometry(QRect(toWindow(item.design).topLeft(), sizeOf(item)));
    if (item.scalesFont) {
        QFont font = item.font;
        font.setPointSizeF(item.font.pointSizeF() * factor_);
        control->setFont(font);
    }
}

void TableSpace::fit(QWidget* surface, QSize area) {
    factor_ = std::min(area.width() / double(tableClientSize.width()),
                       area.height() / double(tableClientSize.height()));
    const QSize table(scaled(tableClientSize.width(), factor_),
                      scaled(tableClientSize.height(), factor_));
    const QPoint origin((area.width() - table.width()) / 2, (area.height() - table.height()) / 2);
    surface->setGeometry(QRect(origin, toWindow(QRect(QPoint(0, 0), tableSurfaceSize)).size()));
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        apply(const_cast<QWidget*>(it.key()), it.value());
}

} // namespace cuiling
