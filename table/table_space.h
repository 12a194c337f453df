#pragma once

#include "table/flight_path.h"

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace cuiling {

// The table's design space and where it stands in the window. Every control of the table has
// its place in design pixels (the 511 × 514 client area of the layout); the window shows the
// whole design at one factor, min(width ÷ 511, height ÷ 514) of the client area, centred. A
// control moved in design units (a flight, twip by twip) is put where the factor puts it, so a
// resize in mid-flight lands everything in its place at the new size.
class TableSpace {
public:
    // How a control's size follows the factor: its edges rounded, so that controls that meet in
    // the design meet in the window, or a picture's size, the same wherever it stands.
    enum class Sizing { Edges, Picture };
    // A control on the surface, placed at design rectangle; its font, if given, grows with it.
    void add(QWidget* control, const QRect& design, const QFont* font = nullptr,
             Sizing sizing = Sizing::Edges);
    void resizeTo(QWidget* control, QSize designSize);
    QRect designRect(const QWidget* control) const;

    // The control's own place, in twips of the design space, as the flights step.
    Twips twipsOf(const QWidget* control) const;
    // Shows the control at a place of the design space other than its own, as a flight does;
    // its own place stays as it is, and the next fit() puts it back there.
    void showAt(QWidget* control, Twips position) const;

    // Fits the design to a client area of the given size and places every control anew.
    void fit(QWidget* surface, QSize area);

    // A design rectangle on the surface, in the window's pixels.
    QRect toWindow(const QRect& design) const;
    // The size in the window's pixels of a picture of the design size, and the device pixels
    // it covers on a screen of the ratio: from the size and the factor alone, the same wherever
    // the picture stands (in flight too); only its position is rounded on its own. The device
    // pixels are whole ones within the window's pixels, so the view's clip holds them wherever
    // it stands.
    QSize sizeInWindow(QSize design) const;
    QSize deviceSize(QSize design, qreal ratio) const;

private:
    struct Item {
        QRect design;
        QFont font;
        bool scalesFont = false;
        Sizing sizing = Sizing::Edges;
    };
    void apply(QWidget* control, const Item& item) const;
    QSize sizeOf(const Item& item) const;

    QHash<const QWidget*, Item> items_;
    double factor_ = 1.0;
};

} // namespace cuiling
