#pragma once

#include "table/flight_path.h"

#include <QObject>
#include <QRect>

namespace cuiling {

class ImageView;
class Script;
class TableView;

// Cards and chips in the air. A control flies from its own place along the table's path to
// another control's place and back home, as one step of the script. A press on the home of
// the control in the air goes to that control, to be carried out when it is back, as if the
// player had waited for it.
class TableMotion : public QObject {
    Q_OBJECT
public:
    TableMotion(TableView& view, Script& script, QObject* parent = nullptr);

    // Multiplies every flight's duration; 0 lands each picture at once, on the same path. A
    // scale that is not a number from 0 to maxFlightTimeScale is refused and changes nothing.
    static constexpr double maxFlightTimeScale = 100;
    bool setFlightTimeScale(double scale);
    double flightTimeScale() const { return flightTimeScale_; }

    // Slides source onto target's place along the table's path and puts it back home, as the
    // next step of the script.
    void imagesMove(ImageView* source, ImageView* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int flightDuration(const ImageView* source, const ImageView* target) const;
    void place(Twips at);
    bool handOverPress(QWidget* widget, QEvent* event);

    TableView& view_;
    Script& script_;
    double flightTimeScale_ = 1.0;
    ImageView* flier_ = nullptr;
    Twips flierAt_{};
    // The control that a press on its home went to, until that press is released or lost.
    ImageView* pressedFlier_ = nullptr;
    QRect pressedHome_;       // in the design space
    bool forwarding_ = false; // a press handed to the control in the air is on its way
};

} // namespace cuiling
