#pragma once

#include <QWidget>

#include <cstdint>

class QTimer;

namespace cuiling {

// The farewell: shown when the table has closed; it closes itself on its third second, and any
// close of it ends the program.
class EndFrm : public QWidget {
    Q_OBJECT
public:
    static constexpr int lastTick = 3;

    explicit EndFrm(QWidget* parent = nullptr);

    // One tick of Timer1.
    void tick();
    std::int16_t tickCount() const { return tickCount_; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer* timer_ = nullptr;
    std::int16_t tickCount_ = 0;
};

} // namespace cuiling
