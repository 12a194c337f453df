#pragma once

#include "table/image_view.h"

namespace cuiling {

// A picture on the table that acts as a button: the deal pile, the action buttons and the
// player's chips. It answers the mouse and Space, shows the keyboard focus, and border style 1
// draws the single-line frame of a pressed picture button.
class PictureButton : public ImageView {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr) : ImageView(false, parent) {}

    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

    // A press and release of the primary button, for the keyboard and screen readers: the
    // same signals as the mouse gives, so a key does exactly what a click does.
    void trigger();

    // What pressing it would do now, as a screen reader says it with the button ("加注 150，
    // 本局底分 250" for a chip of the raise panel); empty when its name says it all.
    const QString& hint() const { return hint_; }
    void setHint(const QString& hint) { hint_ = hint; }

signals:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);
    // A press and a release of the same button, the release over the picture.
    void clicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int borderStyle_ = 0;
    QString hint_;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
};

} // namespace cuiling
