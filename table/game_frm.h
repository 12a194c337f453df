#pragma once

#include "table/table_events.h"

#include <QMainWindow>

#include <functional>

class QAction;

namespace cuiling {

class ImageView;
class InputRule;
class Match;
class PictureStore;
class PortPlayer;
class Script;
class TableMotion;
class TablePort;
class TableView;
class WindowStates;
struct TableControls;
struct TableServices;

// The items of the table's menu bar that act (Mud_GStart, Mud_GEnd, Mud_Chelp, Mud_about).
struct TableMenu {
    QAction* startMatch = nullptr;
    QAction* fullScreen = nullptr; // Mud_GFull, F11: the table fills the screen, and back
    QAction* quit = nullptr;
    QAction* help = nullptr;
    QAction* about = nullptr;
};

// The table window: its menus, full screen and closing, and the one way in for everything the
// player asks of the table. The table itself is its TableView; the match speaks to it through
// port(), whose effects are played one after another as the script of a move.
class GameFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit GameFrm(QWidget* parent = nullptr);
    ~GameFrm() override;

    // The match the table's events go to; null leaves them without effect.
    void setMatch(Match* match);
    void setEvents(TableEvents events) { events_ = std::move(events); }
    void setServices(TableServices services);

    // What the match shows, plays and asks through.
    TablePort& port();

    // A move's script is playing. Whatever the player asks meanwhile waits for its end.
    bool busy() const;
    // The one way in for what the player asks of the window (menu items, closing it): it runs
    // at once when the table is idle, and otherwise when the script is over, after what was
    // asked before it; it is dropped if the window has been hidden by then.
    void whenIdle(std::function<void()> action);

    void toggleFullScreen();
    // A window that does not fit the room (logical pixels, its frame's share taken off) is
    // made as large as the room holds at the table's proportions; one that fits stays as it is.
    void fitInto(const QSize& room);

    bool setFlightTimeScale(double scale);
    double flightTimeScale() const;
    PictureStore& pictures();
    TableView& tableView() { return *view_; }
    const TableControls& controls() const;
    const TableMenu& menu() const { return menu_; }

    // Slides source onto target's place and back home, as the next step of the script.
    void imagesMove(ImageView* source, ImageView* target);

signals:
    void closed();
    // The table has played out every effect it was given.
    void scriptFinished();
    // Every picture has been made for the table's present size and screen.
    void picturesRefined();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void connectEvents();
    // Every press of a table control, by mouse, key or screen reader, comes here: a control
    // that is hidden or disabled when its turn comes does nothing.
    void act(const QWidget* control, std::function<void()> run);
    // Moves the keyboard focus as the last effect of the move under way.
    void afterMove(void (*focus)(const TableControls&));
    // The window closes: hidden, and nothing that waits for it is carried out any more.
    void shut();

    Script* script_;
    InputRule* input_;
    TableView* view_;
    TableMotion* motion_;
    PortPlayer* port_;
    TableMenu menu_;
    TableEvents events_;
    WindowStates* windowStates_;
};

} // namespace cuiling
