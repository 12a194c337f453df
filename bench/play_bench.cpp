// Plays deals on the real table window with real sounds and prints how long the player waits:
// a whole deal (from the click on the pile to the player's turn) and the computer's reply to a
// follow (from the click to the player's next turn or the end of the deal).
//   play_bench [deals]     (under an X server and a sound server, from the build's bin/)
#include "match/match.h"
#include "match/random_source.h"
#include "shell/sound_player.h"
#include "table/game_frm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace cuiling;

namespace {

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

void report(const char* what, const std::vector<double>& ms) {
    std::printf("%-34s n %3zu  min %7.1f  p50 %7.1f  p90 %7.1f  max %7.1f ms\n", what, ms.size(),
                percentile(ms, 0), percentile(ms, 0.5), percentile(ms, 0.9), percentile(ms, 1));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    GameFrm table;
    ClockRandom random(1);
    random.pinSeed(1);
    Match match(table, random);
    match.setSoundFolder(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/wav/").toStdString());
    SoundPlayer sound;
    TableServices services;
    services.playSound = [&](const QString& path) { sound.play(path); };
    services.beep = [&] { sound.beep(); };
    services.showMessage = [](const QString&, const QString&, MessageIcon) {};
    services.endProgram = [] {};
    table.setServices(services);
    table.setMatch(&match);
    table.show();
    if (!QTest::qWaitForWindowExposed(&table))
        return 1;

    // The largest stake level, so that no side runs out of points within the run.
    match.newMatch();
    match.applyStakeLevel(4);
    match.applyDifficulty(1);
    match.settingsConfirmed(true);

    std::vector<double> dealMs, replyMs;
    QElapsedTimer clock;
    for (int i = 0; i < deals; ++i) {
        clock.start();
        match.deal();
        dealMs.push_back(clock.nsecsElapsed() / 1e6);
        // Follows until the computer ends the deal, timing each of its replies.
        for (int moves = 0; moves < 6 && match.state().pot != 0; ++moves) {
            clock.start();
            match.playerFollow();
            replyMs.push_back(clock.nsecsElapsed() / 1e6);
        }
        if (match.state().pot != 0)
            match.playerGiveUp();
    }
    std::vector<double> soundMs;
    const QString card = QCoreApplication::applicationDirPath() + "/wav/card.wav";
    for (int i = 0; i < 10; ++i) {
        clock.start();
        sound.play(card);
        soundMs.push_back(clock.nsecsElapsed() / 1e6);
    }
    report("card.wav (0.13 s) played to its end", soundMs);
    report("deal, click to the player's turn", dealMs);
    report("computer's reply to a follow", replyMs);
    return 0;
}
