#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;
class QWindow;

namespace cuiling {

// A window's states: normal, maximised, full screen, and the way back from full screen to the
// state it left. What the player asks is a goal; the window is taken there one change at a
// time, and each change is asked of the window system only once it has reported the last one
// (the state, with the size that belongs to it). No change is decided by a clock, and none is
// asked while the window is hidden: a hidden window takes up the way to its goal when it shows.
class WindowStates : public QObject {
    Q_OBJECT
public:
    explicit WindowStates(QWidget* window);

    // F11: full screen, or back to what the window was before it.
    void toggleFullScreen();
    bool fullScreenWanted() const { return wantFullScreen_; }

signals:
    // What the full-screen item shows: the goal, which the window system may also change.
    void fullScreenWantedChanged(bool wanted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shown();
    void reported(Qt::WindowStates states);
    // The next change on the way to the goal, when the window system has answered the last.
    void advance();
    void ask(Qt::WindowStates states);
    void setWanted(bool fullScreen);

    QWidget* window_;
    QPointer<QWindow> handle_; // where the window system's reports arrive
    bool wantFullScreen_ = false;
    bool maximisedUnder_ = false; // full screen was entered from maximised: back to maximised
    bool returning_ = false;      // normal was asked on the way back to maximised
    std::optional<Qt::WindowStates> asked_; // asked, not reported yet
    Qt::WindowStates reported_;             // as the window system last told it
};

} // namespace cuiling
