#pragma once

#include <QPixmap>
#include <QWidget>

namespace cuiling {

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
    void rescale();

    bool stretch_;
    int borderStyle_ = 0;
    QPixmap picture_;
    QPixmap shown_; // the picture at the size it is drawn, scaled once per picture or size
    Qt::MouseButton pressedButton_ = Qt::NoButton;
};

} // namespace cuiling
