#pragma once

#include <QWidget>

class QTimer;

namespace cuiling {

// The author's credits. Made once and afterwards only hidden and shown again. While it shows,
// its timer gives the table back its input at every tick; hidden, it wakes nothing.
class AboutFrm : public QWidget {
    Q_OBJECT
public:
    explicit AboutFrm(QWidget* parent = nullptr);

    // One tick of Timer1.
    void tick();

    // Hides the window and gives the table back its input and the keyboard: a double-click,
    // Esc, Enter or a screen reader's press.
    void dismiss();

signals:
    // The table window may take input again.
    void releaseTable();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer* timer_ = nullptr;
};

} // namespace cuiling
