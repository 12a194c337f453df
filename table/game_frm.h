#pragma once

#include "match/table_port.h"
#include "table/picture_store.h"
#include "table/table_events.h"
#include "table/table_layout.h"
#include "table/table_services.h"

#include <QMainWindow>

namespace cuiling {

class ImageView;
class Match;

// The table window: the round table with its cards, chips, picture buttons and labels. It
// shows and plays everything the match asks for through the port, and passes the player's
// clicks on to the match.
class GameFrm : public QMainWindow, public TablePort {
    Q_OBJECT
public:
    explicit GameFrm(QWidget* parent = nullptr);

    // The match the table's events go to; null leaves them without effect.
    void setMatch(Match* match);
    void setEvents(TableEvents events) { events_ = std::move(events); }
    void setServices(TableServices services) { services_ = std::move(services); }

    // Multiplies every flight's duration; 0 lands each picture at once, on the same path.
    void setFlightTimeScale(double scale) { flightTimeScale_ = scale; }
    PictureStore& pictures() { return pictures_; }
    const TableControls& controls() const { return controls_; }

    // Slides source onto target's place along the table's path and puts it back home. Returns
    // false when the window went away during the flight.
    bool imagesMove(ImageView* source, ImageView* target);

    void clearCard(int side, int slot) override;
    void showCardFace(int side, int slot, int imageIndex) override;
    void showCardBack(int side, int slot) override;
    void sendCard(const DealtFaces& faces, const std::string& soundFile) override;
    void sendChip(int amount, int side, int pot) override;
    void chipVisible(int room) override;
    void moveChipToRaisePile(int index) override;
    void clearRaisePile() override;
    void setRaiseCommandsVisible(bool visible) override;
    void setLabel(TableLabel label, const std::string& text) override;
    void setButtonVisible(ActionButton button, bool visible) override;
    void setButtonPressed(ActionButton button, bool pressed) override;
    void setDealEnabled(bool enabled) override;
    void GobackInit(int playerScore) override;
    void clear() override;
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void playSound(const std::string& path) override;
    void beep() override;
    void closeTable() override;
    void endProgram() override;

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Busy;

    void buildMenus();
    void connectEvents();
    // Every press of a table control, by mouse, key or screen reader, comes here: a control
    // that is hidden or disabled does nothing, and nothing enters the match during a move.
    void act(const QWidget* control, const std::function<void()>& run);
    ImageView* cardPlace(int side, int slot) const;
    int flightDuration(const ImageView* source, const ImageView* target) const;

    PictureStore pictures_;
    TableControls controls_;
    TableEvents events_;
    TableServices services_;
    double flightTimeScale_ = 1.0;
    bool centred_ = false;
    int busy_ = 0;              // flights and sounds under way
    bool closePending_ = false; // a close that arrived during one of them
    bool acting_ = false;       // a press is being handled by the match
};

} // namespace cuiling
