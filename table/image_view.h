#pragma once

#include <QPixmap>
#include <QWidget>

namespace cuiling {

class PictureStore;
class TableSpace;

// A picture on the table with no background of its own. With stretch on it keeps its size and
// scales any picture to it; with stretch off it takes the size of each picture it is given.
// Border style 1 draws the single-line frame of a pressed picture button.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(bool stretch, QWidget* parent = nullptr);

    bool stretch() const { return stretch_; }

    const QPixmap& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isNull(); }
    void setPicture(const QPixmap& picture);
    void clearPicture() { setPicture(QPixmap()); }
    // The picture's size in the table's design space.
    QSize designSize() const { return picture_.deviceIndependentSize().toSize(); }

    // The table's space places the view and gives it the table's factor; the store draws its
    // pictures at the size the view shows them.
    void setSpace(TableSpace* space) { space_ = space; }
    void setPictureStore(PictureStore* store) { store_ = store; }
    // Drawn at factor × the design size, in the screen's device pixels. After a change of
    // factor the last picture stands in, stretched, until refine() makes it for the new size.
    void setScale(double factor);
    // Returns whether a picture was made anew.
    bool refine();
    // What is drawn, in device pixels: the picture made for the size it is shown at.
    const QPixmap& shown() const { return shown_; }

    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

    // A press and release of the primary button, for the keyboard and screen readers: the
    // same signals as the mouse gives, so a key does exactly what a click does.
    void trigger();

signals:
    // Every assignment, the same picture again and clearing included.
    void pictureChanged(const QPixmap& picture);
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);
    // A press and a release of the same button, the release over the picture.
    void clicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Makes the picture for the size it is shown at.
    void rescale();
    QSize deviceSize() const;

    bool stretch_;
    int borderStyle_ = 0;
    QPixmap picture_;
    QPixmap shown_; // the picture at the size it is drawn, scaled once per picture or size
    bool refined_ = true;
    double scale_ = 1.0;
    TableSpace* space_ = nullptr;
    PictureStore* store_ = nullptr;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
};

} // namespace cuiling
