#pragma once

#include "match/table_port.h"
#include "table/table_services.h"

#include <QObject>

namespace cuiling {

class Announcer;
class ImageView;
class PictureStore;
class Script;
class TableMotion;
class TableView;
struct TableControls;

// What the match asks of the table, played as the script of a move: each call adds its effect
// to the script, and the table shows them one after another.
class PortPlayer : public QObject, public TablePort {
    Q_OBJECT
public:
    PortPlayer(TableView& view, TableMotion& motion, Script& script, QObject* parent = nullptr);

    void setServices(TableServices services) { services_ = std::move(services); }

    void clearCard(Side side, int slot) override;
    void showCardFace(Side side, int slot, int imageIndex) override;
    void showCardBack(Side side, int slot) override;
    void sendCard(const DealtFaces& faces, const std::string& soundFile) override;
    void sendChip(int amount, Side side, int pot) override;
    void chipVisible(int room) override;
    void moveChipToRaisePile(int index) override;
    void clearRaisePile() override;
    void setRaiseCommandsVisible(bool visible) override;
    void describeRaiseChips(const std::array<std::string, 6>& hints) override;
    void setLabel(TableLabel label, const std::string& text) override;
    void setButtonVisible(ActionButton button, bool visible) override;
    void setButtonPressed(ActionButton button, bool pressed) override;
    void setDealEnabled(bool enabled) override;
    void backToBetweenDeals(int playerScore) override;
    void clear() override;
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void announce(const std::string& text) override;
    void playSound(const std::string& path) override;
    void beep() override;
    void closeTable() override;
    void endProgram() override;

signals:
    // The script has come to the table's closing.
    void closing();

private:
    ImageView* cardPlace(Side side, int slot) const;
    void hideActions();

    TableView& view_;
    const TableControls& controls_;
    PictureStore& pictures_;
    TableMotion& motion_;
    Script& script_;
    Announcer* announcer_;
    TableServices services_;
};

} // namespace cuiling
