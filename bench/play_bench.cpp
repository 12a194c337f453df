// Plays deals on the real table window with real sounds and prints how long the player waits:
// how long card.wav, gen.wav and GiveUP.wav each hold the game against their own length, a
// whole deal (from the click on the pile to the player's turn) and the computer's reply to a
// follow (from the click to the player's next turn or the end of the deal). For a deal and a
// reply it also prints the floor: the time spent outside the sounds plus the length of every
// sound played, which is what the move would last if each sound held the game for its length.
//   play_bench [deals]     (under an X server and a sound server, from the build's bin/)
#include "match/match.h"
#include "match/random_source.h"
#include "shell/sound_player.h"
#include "shell/wav_clip.h"
#include "table/game_frm.h"
#include "table/table_services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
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
    std::printf("%-36s n %3zu  min %7.1f  p50 %7.1f  p90 %7.1f  max %7.1f ms\n", what, ms.size(),
                percentile(ms, 0), percentile(ms, 0.5), percentile(ms, 0.9), percentile(ms, 1));
}

// The exact length of a clip in milliseconds.
double lengthMs(const QString& path) {
    const auto clip = loadWav(path);
    if (!clip)
        return 0;
    return 1000.0 * double(clip->pcm.size()) /
           double(clip->format.bytesPerFrame() * clip->format.sampleRate);
}

// Times every sound of a move: how long the sounds held the game and how long they are.
struct SoundLedger {
    double heldMs = 0;
    double lengthMs = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const QString wav = QCoreApplication::applicationDirPath() + "/wav/";

    GameFrm table;
    ClockRandom random(1);
    random.pinSeed(1);
    Match match(table.port(), random);
    match.setSoundFolder(QDir::toNativeSeparators(wav).toStdString());
    SoundPlayer sound;
    SoundLedger ledger;
    QHash<QString, double> lengths;
    // How long each sound holds the table: from its step's start to its end.
    const auto timed = [&](const TableServices::Done& done) {
        auto held = std::make_shared<QElapsedTimer>();
        held->start();
        return [&, held, done](const SoundPlayer::Result& result) {
            ledger.heldMs += held->nsecsElapsed() / 1e6;
            if (!lengths.contains(result.source))
                lengths.insert(result.source, lengthMs(result.source));
            ledger.lengthMs += lengths.value(result.source);
            done();
        };
    };
    TableServices services;
    services.playSound = [&](const QString& path, const TableServices::Done& done) {
        sound.play(path, timed(done));
    };
    services.beep = [&](const TableServices::Done& done) { sound.beep(timed(done)); };
    services.showMessage = [](const QString&, const QString&, MessageIcon,
                              const TableServices::Done& done) { done(); };
    services.endProgram = [] {};
    table.setServices(services);
    table.setMatch(&match);
    table.show();
    if (!QTest::qWaitForWindowExposed(&table))
        return 1;
    // As the game does when its table shows; the player then takes a moment over the settings.
    sound.prepare(wav + "card.wav");
    QTest::qWait(1000);

    // The largest stake level, so that no side runs out of points within the run.
    match.newMatch();
    match.applyStakeLevel(4);
    match.applyDifficulty(1);
    match.settingsConfirmed(true);

    std::vector<double> dealMs, dealFloorMs, dealRatio, replyMs, replyFloorMs, replyRatio;
    QElapsedTimer clock;
    const auto move = [&](auto&& action, std::vector<double>& total, std::vector<double>& floor,
                          std::vector<double>& ratio) {
        ledger = {};
        QSignalSpy over(&table, &GameFrm::scriptFinished);
        clock.start();
        action();
        // The move is over when the table has played its script.
        if (table.busy() && !over.wait(60000))
            std::fprintf(stderr, "a move did not end within a minute\n");
        const double ms = clock.nsecsElapsed() / 1e6;
        const double least = ms - ledger.heldMs + ledger.lengthMs;
        total.push_back(ms);
        floor.push_back(least);
        ratio.push_back(ms / least);
    };
    for (int i = 0; i < deals; ++i) {
        move([&] { match.deal(); }, dealMs, dealFloorMs, dealRatio);
        // Follows until the computer ends the deal, timing each of its replies.
        for (int moves = 0; moves < 6 && match.state().pot != 0; ++moves)
            move([&] { match.playerFollow(); }, replyMs, replyFloorMs, replyRatio);
        if (match.state().pot != 0) {
            QSignalSpy over(&table, &GameFrm::scriptFinished);
            match.playerGiveUp();
            if (table.busy())
                over.wait(60000);
        }
    }

    for (const char* name : {"card.wav", "gen.wav", "GiveUP.wav"}) {
        std::vector<double> heldMs;
        const double length = lengthMs(wav + name);
        for (int i = 0; i < 10; ++i) {
            QEventLoop heard;
            clock.start();
            sound.play(wav + name, [&](const SoundPlayer::Result&) {
                heldMs.push_back(clock.nsecsElapsed() / 1e6);
                heard.quit();
            });
            heard.exec();
        }
        char what[64];
        std::snprintf(what, sizeof what, "%s (%.0f ms) holds the game", name, length);
        report(what, heldMs);
    }
    report("deal, click to the player's turn", dealMs);
    report("  its floor (flights + clip lengths)", dealFloorMs);
    std::printf("%-36s p50 %.3f  p90 %.3f\n", "  deal / floor", percentile(dealRatio, 0.5),
                percentile(dealRatio, 0.9));
    std::printf("%-36s %.3f\n", "  first deal / floor", dealRatio.front());
    report("computer's reply to a follow", replyMs);
    report("  its floor (flights + clip lengths)", replyFloorMs);
    std::printf("%-36s p50 %.3f  p90 %.3f\n", "  reply / floor", percentile(replyRatio, 0.5),
                percentile(replyRatio, 0.9));
    return 0;
}
