#pragma once

#include <QMainWindow>

namespace cuiling {

class GameFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit GameFrm(QWidget* parent = nullptr);
};

} // namespace cuiling
