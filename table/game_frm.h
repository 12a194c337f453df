#pragma once

#include "match/table_port.h"
#include "table/picture_store.h"
#include "table/table_events.h"
#include "table/table_layout.h"
#include "table/table_services.h"
#include "table/table_space.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>

class QAction;

namespace cuiling {

class ImageView;
class InputRule;
class Match;
class Script;

// The items of the table's menu bar that act (Mud_GStart, Mud_GEnd, Mud_Chelp, Mud_about).
struct TableMenu {
    QAction* startMatch = nullptr;
    QAction* fullScreen = nullptr; // Mud_GFull, F11: the table fills the screen, and back
    QAction* quit = nullptr;
    QAction* help = nullptr;
    QAction* about = nullptr;
};

// The table window: the round table with its cards, chips, picture buttons and labels. It
// plays everything the match asks for through the port as a script, one effect after another,
// and passes the player's clicks on to the match.
class GameFrm : public QMainWindow, public TablePort {
    Q_OBJECT
public:
    explicit GameFrm(QWidget* parent = nullptr);

    // The match the table's events go to; null leaves them without effect.
    void setMatch(Match* match);
    void setEvents(TableEvents events) { events_ = std::move(events); }
    void setServices(TableServices services) { services_ = std::move(services); }

    // A move's script is playing. Whatever the player asks meanwhile waits for its end.
    bool busy() const;
    // The one way in for what the player asks of the window (menu items, closing it): it runs
    // at once when the table is idle, and otherwise when the script is over, after what was
    // asked before it; it is dropped if the window has been hidden by then.
    void whenIdle(std::function<void()> action);

    // The smallest factor the table is shown at: it fits a 640 × 480 screen whole.
    static constexpr double minimumFactor = 0.8;
    void toggleFullScreen();

    // Multiplies every flight's duration; 0 lands each picture at once, on the same path. A
    // scale that is not a number from 0 to maxFlightTimeScale is refused and changes nothing.
    static constexpr double maxFlightTimeScale = 100;
    bool setFlightTimeScale(double scale);
    double flightTimeScale() const { return flightTimeScale_; }
    PictureStore& pictures() { return pictures_; }
    const TableControls& controls() const { return controls_; }
    const TableMenu& menu() const { return menu_; }

    // Slides source onto target's place along the table's path and puts it back home, as the
    // next step of the script.
    void imagesMove(ImageView* source, ImageView* target);

    void clearCard(Side side, int slot) override;
    void showCardFace(Side side, int slot, int imageIndex) override;
    void showCardBack(Side side, int slot) override;
    void sendCard(const DealtFaces& faces, const std::string& soundFile) override;
    void sendChip(int amount, Side side, int pot) override;
    void chipVisible(int room) override;
    void moveChipToRaisePile(int index) override;
    void clearRaisePile() override;
    void setRaiseCommandsVisible(bool visible) override;
    void setLabel(TableLabel label, const std::string& text) override;
    void setButtonVisible(ActionButton button, bool visible) override;
    void setButtonPressed(ActionButton button, bool pressed) override;
    void setDealEnabled(bool enabled) override;
    void backToBetweenDeals(int playerScore) override;
    void clear() override;
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void playSound(const std::string& path) override;
    void beep() override;
    void closeTable() override;
    void endProgram() override;

signals:
    void closed();
    // The table has played out every effect it was given.
    void scriptFinished();
    // Every picture has been drawn finely for the table's present size.
    void picturesRefined();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void relayout();
    void refinePictures();
    void paintCloth();
    void connectEvents();
    // Every press of a table control, by mouse, key or screen reader, comes here: a control
    // that is hidden or disabled when its turn comes does nothing.
    void act(const QWidget* control, std::function<void()> run);
    // The window closes: hidden, and nothing that waits for it is carried out any more.
    void shut();
    void hideActions();
    ImageView* cardPlace(Side side, int slot) const;
    int flightDuration(const ImageView* source, const ImageView* target) const;

    PictureStore pictures_;
    TableSpace space_;
    QWidget* clientArea_ = nullptr;
    QTimer refineTimer_;
    bool maximisedBeforeFullScreen_ = false;
    bool remaximise_ = false; // full screen has ended; maximised again once back to normal
    TableControls controls_;
    TableMenu menu_;
    TableEvents events_;
    TableServices services_;
    double flightTimeScale_ = 1.0;
    Script* script_;
    InputRule* input_;
    // The control in the air and its own place: a click on that place is a click on it, to be
    // carried out when it is back, as if the player had waited.
    ImageView* flier_ = nullptr;
    QRect flierHome_; // in the design space
    ImageView* pressedFlier_ = nullptr;
    QRect pressedHome_;       // in the design space
    bool forwarding_ = false; // a press handed to the control in the air is on its way
};

} // namespace cuiling
