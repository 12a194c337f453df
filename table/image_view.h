#pragma once

#include <QPixmap>
#include <QWidget>

namespace cuiling {

class PicturePipeline;
class TableSpace;

// A picture on the table with no background of its own. With stretch on it keeps its size and
// shows any picture at it; with stretch off it takes the size of each picture it is given.
//
// The picture is drawn 1:1 in the screen's device pixels: made, off the GUI thread, at exactly
// its device size, which comes from its design size and the table's factor alone, so it stays
// the same wherever the view stands, in flight too. Until that picture is there (a new size, a
// new screen, a new picture) the last one stands in, stretched.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(bool stretch, QWidget* parent = nullptr);

    bool stretch() const { return stretch_; }

    // The picture at its design size, as the store hands it out.
    const QPixmap& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isNull(); }
    void setPicture(const QPixmap& picture);
    void clearPicture() { setPicture(QPixmap()); }
    // The picture's size in the table's design space.
    QSize designSize() const { return picture_.size(); }

    // The table's space places the view; the pipeline makes its pictures.
    void setSpace(TableSpace* space) { space_ = space; }
    const TableSpace* space() const { return space_; }
    void setPipeline(PicturePipeline* pipeline) { pipeline_ = pipeline; }
    // Where the picture lies in the view, when it does not fill it (the table's surface
    // reaches past its picture).
    void setPictureRect(const QRect& rect);

    // The device pixels of the window's backing store that the picture covers: its size from
    // its design size and the table's factor alone (the same wherever it stands, whole device
    // pixels within the view), its place the view's place in the window times the device pixel
    // ratio, rounded. A view outside the table's space: its edges in the window, times the
    // device pixel ratio, each rounded once.
    QRect deviceRect() const;
    // What is drawn: the picture made for deviceRect()'s size, or the stand-in until then.
    const QPixmap& shown() const { return shown_; }
    // The picture shown is the one made for the view's present device size.
    bool isExact() const;
    // Asks for the picture at the view's present device size, if it is not shown already.
    void refine();
    // The picture made at a device size, from the pipeline: taken if the view still shows
    // that picture at that size, dropped otherwise. Returns whether it was taken.
    bool offerMade(qint64 pictureKey, const QPixmap& made);

signals:
    // Every assignment, the same picture again and clearing included.
    void pictureChanged(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool stretch_;
    QPixmap picture_;
    QPixmap shown_;      // at a device size, or a stand-in
    qint64 shownOf_ = 0; // the cache key of the picture that shown_ was made from
    QRect pictureRect_;  // null: the whole view
    TableSpace* space_ = nullptr;
    PicturePipeline* pipeline_ = nullptr;
};

} // namespace cuiling
