#pragma once

#include "match/random_source.h"
#include "sound_player.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace cuiling {

class AboutFrm;
class EndFrm;
class GameFrm;
class Guide;
class Match;
class SetFrm;
class StartFrm;

// The running game: owns the match and every window, and leads from the splash through the
// table to the farewell.
class App : public QObject {
    Q_OBJECT
public:
    App();
    ~App() override;

    // Shows the splash and returns; the program then runs on window events.
    void start();

private:
    void splashClosed();
    void tableClosed();
    void startMatch();
    void quit();
    void settingsClosed();
    void openHelp();
    void showAbout();
    void releaseTable();
    // Ends the program at once: no close handler runs, every event loop returns.
    void endProgram();

    ClockRandom random_;
    SoundPlayer sound_;
    QPointer<GameFrm> table_;
    std::unique_ptr<Match> match_;
    QPointer<StartFrm> splash_;
    QPointer<SetFrm> settings_;
    QPointer<AboutFrm> about_;
    QPointer<EndFrm> farewell_;
    std::unique_ptr<Guide> guide_;
    bool dealWasEnabled_ = false; // the table's deal button when the settings opened
    bool ending_ = false;
};

} // namespace cuiling
