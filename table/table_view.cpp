#include "table/table_view.h"

#include "basics/timings.h"
#include "table/image_view.h"

#include <QEvent>

#include <algorithm>

namespace cuiling {

TableView::TableView(QWidget* parent) : QWidget(parent), pipeline_(pictures_) {
    setObjectName(QStringLiteral("clientArea"));
    // The table can be made smaller down to what a 640 × 480 screen holds with its menu bar
    // and a title bar, and as large as the screen.
    setMinimumSize(QSizeF(QSizeF(tableClientSize) * minimumFactor).toSize());
    controls_ = buildTable(this, pictures_, space_);
    for (auto* view : findChildren<ImageView*>())
        view->setPipeline(&pipeline_);
    for (QWidget* control : controls_.surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->installEventFilter(this);
    // The dark cloth around the round table, to the window's edges.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, pictures_.clothColour());
    setPalette(palette);
    setAutoFillBackground(true);

    refineTimer_.setSingleShot(true);
    connect(&refineTimer_, &QTimer::timeout, this, &TableView::refinePictures);
    connect(&pipeline_, &PicturePipeline::settled, this, &TableView::picturesSettled);
    resize(tableClientSize);
    fit(tableClientSize);
}

void TableView::fit(QSize area) {
    space_.fit(controls_.surface, area);
    // The surface reaches past its picture, to the right and below.
    ImageView* surface = controls_.surface;
    surface->setSpace(&space_);
    surface->setPictureRect(QRect(QPoint(0, 0), space_.sizeInWindow(surface->designSize())));
}

void TableView::prepare(const ImageView* view, const QPixmap& picture) {
    pipeline_.prepare(picture, view->deviceRect().size());
}

bool TableView::picturesExact() const {
    const auto views = findChildren<ImageView*>();
    return std::all_of(views.begin(), views.end(), [](const ImageView* view) {
        return !view->hasPicture() || view->isExact();
    });
}

bool TableView::eventFilter(QObject* watched, QEvent* event) {
    // A control that goes takes the keyboard focus with it. Handed on by Qt, the focus would
    // land on whatever comes next in the chain, 取消 among them, and Enter would press that
    // instead of 确定: only the player moves the focus between controls.
    if (event->type() == QEvent::Hide)
        if (auto* control = qobject_cast<QWidget*>(watched); control && control->hasFocus())
            control->clearFocus();
    return false;
}

void TableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool TableView::event(QEvent* event) {
    // Moved to a screen of another scale, the pictures are made anew for it, though the size in
    // the screen's logical pixels stays.
    const bool newScreen = event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                           || event->type() == QEvent::DevicePixelRatioChange
#endif
        ;
    const bool done = QWidget::event(event);
    if (newScreen && devicePixelRatioF() != ratio_)
        relayout();
    return done;
}

void TableView::relayout() {
    fit(size());
    emit relaidOut();
    // The pictures of the last size stand in, stretched; the new ones are made once the size
    // has settled, so a drag of the window's border makes none.
    pipeline_.forgetSizes();
    // The first pictures for a screen are made at once: the window is new, not being dragged.
    refineTimer_.start(ratio_ == 0 ? 0 : timings::refineAfterResizeMs);
}

void TableView::refinePictures() {
    ratio_ = devicePixelRatioF();
    refining_ = true;
    pipeline_.sizesSettled();
    controls_.surface->refine();
    for (auto* view : controls_.surface->findChildren<ImageView*>(Qt::FindDirectChildrenOnly))
        view->refine();
    if (pipeline_.idle())
        picturesSettled();
}

void TableView::picturesSettled() {
    if (!refining_ || refineTimer_.isActive())
        return;
    refining_ = false;
    emit picturesRefined();
}

} // namespace cuiling
