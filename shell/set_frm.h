#pragma once

#include "messages.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace cuiling {

class Match;
class TablePort;

// The settings of a match: the player's name, the difficulty and the stake level. Made fresh
// at every opening and destroyed when it closes.
class SetFrm : public QWidget {
    Q_OBJECT
public:
    SetFrm(Match& match, MessageFunction message, QWidget* parent = nullptr);

    // OK: checks the entries in order and stops at the first fault; hands a good set-up to the
    // table and closes the window.
    void confirm();

signals:
    // The window has closed, by OK, Cancel or the platform; the table is due to be shown.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void stakeLevelPicked(int index);

    Match& match_;
    MessageFunction message_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* stakeLevel_ = nullptr;
    QLineEdit* ante_ = nullptr;
    QLineEdit* cap_ = nullptr;
    std::array<QRadioButton*, 3> difficulty_{};
};

} // namespace cuiling
