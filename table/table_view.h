#pragma once

#include "table/picture_pipeline.h"
#include "table/pictures/picture_store.h"
#include "table/table_layout.h"
#include "table/table_space.h"

#include <QTimer>
#include <QWidget>

namespace cuiling {

// The table as the window shows it: the round table and every control on it, laid out from the
// design space at the factor the view's size allows, centred on the cloth, and the pictures made
// for the size and the screen they are shown on.
class TableView : public QWidget {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);

    // The smallest factor the table is shown at: it fits a 640 × 480 screen whole.
    static constexpr double minimumFactor = 0.8;

    PictureStore& pictures() { return pictures_; }
    const TableSpace& space() const { return space_; }
    const TableControls& controls() const { return controls_; }
    const PicturePipeline& pipeline() const { return pipeline_; }

    // The picture will be shown on the view, which keeps its size: made ahead.
    void prepare(const ImageView* view, const QPixmap& picture);
    // Every picture is the one made for the present size and screen.
    bool picturesExact() const;

signals:
    // The controls stand in their own places for a new size.
    void relaidOut();
    // Every picture has been made for the table's present size and screen.
    void picturesRefined();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    // Fits the design to the area and the surface's picture to the surface.
    void fit(QSize area);
    void refinePictures();
    void picturesSettled();

    PictureStore pictures_;
    TableSpace space_;
    PicturePipeline pipeline_;
    TableControls controls_;
    QTimer refineTimer_;
    qreal ratio_ = 0; // the device pixel ratio the pictures were last asked for at
    bool refining_ = false;
};

} // namespace cuiling
