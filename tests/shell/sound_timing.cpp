// Plays each WAV file given on the command line through the real audio output and prints how
// long each sound took to be over against the file's own length. Run it by hand, e.g. under a
// private PulseAudio server; it asserts nothing.
#include "shell/sound_player.h"
#include "shell/wav_clip.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    cuiling::SoundPlayer player;
    const char* outcomes[] = {"played", "no device", "unplayable", "device error"};
    std::printf("%-40s %10s %10s  %s\n", "file", "length ms", "held ms", "outcome");
    for (const QString& path : app.arguments().mid(1)) {
        const auto clip = cuiling::loadWav(path);
        QElapsedTimer timer;
        timer.start();
        cuiling::SoundPlayer::Result result;
        bool over = false;
        player.play(path, [&](const cuiling::SoundPlayer::Result& r) {
            result = r;
            over = true;
        });
        const QDeadlineTimer limit(60000);
        while (!over && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        std::printf("%-40s %10lld %10lld  %s (%s)\n", qPrintable(path),
                    clip ? static_cast<long long>(clip->durationMs) : -1LL,
                    static_cast<long long>(timer.elapsed()),
                    outcomes[static_cast<int>(result.outcome)], qPrintable(result.source));
    }
    return 0;
}
