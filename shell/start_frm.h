#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace cuiling {

// The splash: a red bar fills its trough in about 3.3 s, then the window closes itself.
class StartFrm : public QWidget {
    Q_OBJECT
public:
    // Sizes in twips (15 to the pixel), kept exact so the bar grows by 125 twips a tick.
    static constexpr int barStartTwips = 135;
    static constexpr int barStepTwips = 125;
    static constexpr int troughWidthTwips = 4335;
    static constexpr int barMarginTwips = 75;

    explicit StartFrm(QWidget* parent = nullptr);

    // One tick of Timer1: grow the bar; close the window once it is full.
    void tick();
    int barWidthTwips() const { return barWidthTwips_; }

signals:
    // The window has closed, whether by its own timer or by the platform.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* bar_ = nullptr;
    QTimer* timer_ = nullptr;
    int barWidthTwips_ = barStartTwips;
};

} // namespace cuiling
