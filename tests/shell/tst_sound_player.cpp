/*
 * Tests the WAV reader parseWav and SoundPlayer, which plays files through a SoundOutput and
 * reports a Result for each sound. Small byte builders assemble RIFF/WAVE files in memory with
 * whatever chunk sizes a row needs, and write puts them in a temporary directory. FakeOutput
 * records each clip's length and keeps its Done callback in a Shared struct that the test owns, so
 * the test decides when and how each sound ends; Heard keeps the Result a sound reported. The last
 * test uses no fake: it points PULSE_SERVER at a Unix socket that accepts connections and never
 * answers.
 */
#include "shell/sound_player.h"
#include "shell/wav_clip.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

using namespace cuiling;

namespace {

// Four bytes, least significant first, the byte order of RIFF sizes and fields.
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A 16-byte PCM fmt chunk; block align is channels × bits / 8 and byte rate is rate × align, so
// 16-bit stereo at 8000 Hz gives align 4 and 32000 bytes per second.
QByteArray fmtChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits) {
    const quint16 align = quint16(channels * bits / 8);
    return "fmt " + le32(16) + le16(tag) + le16(channels) + le32(rate) + le32(rate * align) +
           le16(align) + le16(bits);
}

// A RIFF/WAVE file with the given chunks; the RIFF size is what the chunks add up to.
QByteArray riff(const QByteArray& chunks) {
    // The RIFF size counts the WAVE tag plus the chunks, hence the 4 added.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

QByteArray dataChunk(const QByteArray& samples) {
    // Adds no pad byte after an odd number of samples; rows that need one append it themselves.
    return "data" + le32(quint32(samples.size())) + samples;
}

// Half a second of 16-bit stereo at 8 kHz.
QByteArray goodWav() {
    // 8000 × 4 / 2 = 16000 bytes, at 4 bytes per frame 4000 frames, which is 500 ms at 8000 Hz.
    return riff(fmtChunk(1, 2, 8000, 16) + dataChunk(QByteArray(8000 * 4 / 2, '\x10')));
}

// Stands in for the sound server: notes each sound and answers it when the test says so.
class FakeOutput final : public SoundOutput {
public:
    // Lives in the test rather than in the output, so the test can still read and answer it while
    // the player owns the FakeOutput.
    struct Shared {
        QList<qint64> played; // the length of each sound given, in ms
        QList<Done> waiting;  // answers not yet given
    };
    explicit FakeOutput(Shared* shared) : shared_(shared) {}
    // Never answers on its own; the test later calls the stored Done to end the sound with a
    // chosen status.
    void play(const WavClip& clip, Done done) override {
        shared_->played << clip.durationMs;
        shared_->waiting << std::move(done);
    }

private:
    Shared* shared_;
};

// What a sound reported, once it did.
struct Heard {
    // Empty until the player calls the Done built below.
    std::optional<SoundPlayer::Result> result;
    SoundPlayer::Done done() {
        // Captures this, so the Heard must outlive any call the player makes to it.
        return [this](const SoundPlayer::Result& r) { result = r; };
    }
};

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void longClipIsCut();
    void fallsBackToDefault_data();
    void fallsBackToDefault();
    void nothingPlayableIsSilent();
    void outputIsAskedOnlyForASound();
    void soundsFollowOneAnother();
    void stalledServerIsLeftToRest();

private:
    QString write(const QString& name, const QByteArray& bytes);
    QTemporaryDir dir_;
};

void TestSoundPlayer::initTestCase() {
    QVERIFY(dir_.isValid());
}

// Stops the whole run with qFatal if the file cannot be opened or is written short.
QString TestSoundPlayer::write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestSoundPlayer::parse_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("good");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("sampleFormat");
    QTest::addColumn<qint64>("durationMs");

    QTest::newRow("16-bit stereo")
        << goodWav() << true << 2 << int(PcmFormat::Sample::Int16) << qint64(500);
    // 11025 / 4 = 2756 one-byte frames; 2756 × 1000 / 11025 is just under 250, and the expected
    // 249 shows the duration rounds down.
    QTest::newRow("8-bit mono") << riff(fmtChunk(1, 1, 11025, 8) +
                                        dataChunk(QByteArray(11025 / 4, '\x80')))
                                << true << 1 << int(PcmFormat::Sample::UInt8) << qint64(249);
    // An odd-sized chunk is padded to an even length before the next one.
    QTest::newRow("odd chunk before the data")
        << riff(fmtChunk(1, 1, 8000, 16) + "LIST" + le32(3) + "abc" + QByteArray(1, '\0') +
                dataChunk(QByteArray(1600, '\0')))
        << true << 1 << int(PcmFormat::Sample::Int16) << qint64(100);
    // A recording cut off mid-frame, its header still giving the whole length: the whole
    // frames that are there play.
    QTest::newRow("data cut short") << goodWav().left(44 + 8000 + 3) << true << 2
                                    << int(PcmFormat::Sample::Int16) << qint64(250);
    // What a recorder that never came back to write the length leaves.
    QTest::newRow("data chunk claiming 2 GB")
        << riff(fmtChunk(1, 2, 44100, 16) + "data" + le32(0x7FFFFFF0u) + QByteArray(8820, '\0'))
        << true << 2 << int(PcmFormat::Sample::Int16) << qint64(50);
    QTest::newRow("data chunk claiming 4 GB")
        << riff(fmtChunk(1, 1, 8000, 8) + "data" + le32(0xFFFFFFFFu) + QByteArray(800, '\x80'))
        << true << 1 << int(PcmFormat::Sample::UInt8) << qint64(100);

    const auto bad = [](const char* name, const QByteArray& bytes) {
        // Rejected rows check only that no clip comes back; the other columns are unused.
        QTest::newRow(name) << bytes << false << 0 << 0 << qint64(0);
    };
    bad("zero bytes", QByteArray());
    bad("truncated header", goodWav().left(30));
    QByteArray noise(4096, '\0');
    // A fixed seed makes the noise the same on every run.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    bad("random bytes", noise);
    // 4100 is 4 for the WAVE tag plus the 4096 noise bytes, so the header is consistent and only
    // the content is bad.
    bad("random bytes behind a RIFF header", "RIFF" + le32(4100) + "WAVE" + noise);
    bad("data chunk claiming 2 GB with nothing in it",
        riff(fmtChunk(1, 2, 44100, 16) + "data" + le32(0x7FFFFFF0u)));
    // A data chunk is rejected when no format chunk precedes it.
    bad("data before the format", riff(dataChunk(QByteArray(64, '\0')) + fmtChunk(1, 1, 8000, 16)));
    bad("floating point", riff(fmtChunk(3, 1, 8000, 32) + dataChunk(QByteArray(64, '\0'))));
    bad("24-bit", riff(fmtChunk(1, 1, 8000, 24) + dataChunk(QByteArray(66, '\0'))));
    bad("six channels", riff(fmtChunk(1, 6, 8000, 16) + dataChunk(QByteArray(120, '\0'))));
    bad("zero sample rate", riff(fmtChunk(1, 1, 0, 16) + dataChunk(QByteArray(64, '\0'))));
    bad("empty data", riff(fmtChunk(1, 1, 8000, 16) + dataChunk(QByteArray())));
    bad("no data chunk", riff(fmtChunk(1, 1, 8000, 16)));
    bad("not a WAVE", "RIFF" + le32(4) + "AVI ");
}

void TestSoundPlayer::parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, good);
    QFETCH(int, channels);
    QFETCH(int, sampleFormat);
    QFETCH(qint64, durationMs);
    const std::optional<WavClip> clip = parseWav(bytes);
    QCOMPARE(clip.has_value(), good);
    if (!good)
        return;
    QCOMPARE(clip->format.channels, channels);
    QCOMPARE(int(clip->format.sample), sampleFormat);
    QCOMPARE(clip->durationMs, durationMs);
    // The kept samples always end on a whole frame.
    QCOMPARE(clip->pcm.size() % clip->format.bytesPerFrame(), 0);
}

void TestSoundPlayer::longClipIsCut() {
    // Twenty seconds of sound: only the first few are kept.
    const auto clip = parseWav(riff(fmtChunk(1, 1, 8000, 8) + dataChunk(QByteArray(160000, 1))));
    QVERIFY(clip);
    QCOMPARE(clip->durationMs, longestClipMs);
    // At 8000 bytes a second, the kept samples are exactly longestClipMs worth.
    QCOMPARE(clip->pcm.size(), qsizetype(8000 * longestClipMs / 1000));
}

void TestSoundPlayer::fallsBackToDefault_data() {
    QTest::addColumn<QString>("file");
    // A null QByteArray means no file is written; QByteArray("") is empty but not null, so that
    // row writes a zero-byte file.
    QTest::addColumn<QByteArray>("bytes"); // written unless the file is to be missing
    QTest::addColumn<bool>("fallsBack");
    QTest::newRow("good file") << "card.wav" << goodWav() << false;
    QTest::newRow("missing file") << "gone.wav" << QByteArray() << true;
    QTest::newRow("zero bytes") << "zero.wav" << QByteArray("") << true;
    QTest::newRow("truncated header") << "short.wav" << goodWav().left(20) << true;
    QTest::newRow("random bytes") << "noise.wav" << QByteArray(999, '\x5a') << true;
    QTest::newRow("2 GB header, no samples")
        << "huge.wav" << riff(fmtChunk(1, 2, 44100, 16) + "data" + le32(0x80000000u)) << true;
}

void TestSoundPlayer::fallsBackToDefault() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fallsBack);
    const QString fallback = write(QStringLiteral("default.wav"), goodWav());
    QString path = dir_.filePath(file);
    // isNull, not isEmpty, so the zero-byte row still gets its file.
    if (!bytes.isNull())
        path = write(file, bytes);

    FakeOutput::Shared output;
    SoundPlayer player(fallback, dir_.filePath(QStringLiteral("beep.wav")),
                       std::make_unique<FakeOutput>(&output));
    Heard heard;
    player.play(path, heard.done());
    // The good file and the default are both goodWav, so 500 ms plays either way; only the
    // reported source tells them apart.
    QCOMPARE(output.played, QList<qint64>{500});
    // A NoServer answer from the output is reported as Outcome::NoDevice.
    output.waiting.takeFirst()(SoundOutput::Status::NoServer);
    QVERIFY(heard.result);
    QCOMPARE(heard.result->source, fallsBack ? fallback : path);
    QCOMPARE(heard.result->outcome, SoundPlayer::Outcome::NoDevice);
}

void TestSoundPlayer::nothingPlayableIsSilent() {
    // Neither the file nor the default sound can be read: nothing plays, nothing waits. Each
    // still answers from the event loop, in turn, and never from inside the call.
    FakeOutput::Shared output;
    SoundPlayer player(dir_.filePath(QStringLiteral("no-default.wav")),
                       dir_.filePath(QStringLiteral("no-beep.wav")),
                       std::make_unique<FakeOutput>(&output));
    QStringList order;
    const auto note = [&order](const QString& what) {
        return [&order, what](const SoundPlayer::Result& r) {
            order << what + (r.outcome == SoundPlayer::Outcome::Unplayable ? " unplayable" : "");
        };
    };
    player.play(dir_.filePath(QStringLiteral("none.wav")), note("sound"));
    player.beep(note("beep"));
    // Neither callback has run by the time the calls return; QTRY_COMPARE then spins the event
    // loop until both have, in the order asked.
    QVERIFY(order.isEmpty());
    QTRY_COMPARE(order, (QStringList{"sound unplayable", "beep unplayable"}));
    QVERIFY(output.played.isEmpty());
}

void TestSoundPlayer::outputIsAskedOnlyForASound() {
    const QString beep = write(QStringLiteral("beep.wav"), goodWav());
    FakeOutput::Shared output;
    // The default sound does not exist; a beep needs only the beep file.
    SoundPlayer player(QStringLiteral(":/none.wav"), beep, std::make_unique<FakeOutput>(&output));
    // Building the player asks nothing of the output.
    QVERIFY(output.played.isEmpty());
    Heard heard;
    player.beep(heard.done());
    QCOMPARE(output.played.size(), 1);
    // The result comes only once the output answers.
    QVERIFY(!heard.result);
    output.waiting.takeFirst()(SoundOutput::Status::Played);
    QVERIFY(heard.result);
    QCOMPARE(heard.result->source, beep);
    QCOMPARE(heard.result->outcome, SoundPlayer::Outcome::Played);
}

// A sound asked for while another plays begins when that one is over, and each reports in turn.
void TestSoundPlayer::soundsFollowOneAnother() {
    const QString first = write(QStringLiteral("first.wav"), goodWav());
    const QString second =
        write(QStringLiteral("second.wav"),
              riff(fmtChunk(1, 1, 8000, 8) + dataChunk(QByteArray(800, '\x80'))));
    FakeOutput::Shared output;
    // The first file is also the default sound, which the missing third file falls back to.
    SoundPlayer player(first, first, std::make_unique<FakeOutput>(&output));
    QStringList order;
    player.play(first, [&](const SoundPlayer::Result& r) { order << "first " + r.source; });
    player.play(second, [&](const SoundPlayer::Result& r) { order << "second " + r.source; });
    player.play(dir_.filePath(QStringLiteral("gone.wav")),
                [&](const SoundPlayer::Result& r) { order << "third " + r.source; });
    // While the first sound is waiting for its answer, the other two are held back from the
    // output.
    QCOMPARE(output.played, QList<qint64>{500});
    output.waiting.takeFirst()(SoundOutput::Status::Played);
    QCOMPARE(order, QStringList{"first " + first});
    QCOMPARE(output.played, (QList<qint64>{500, 100}));
    // A Failed answer still lets the next sound start.
    output.waiting.takeFirst()(SoundOutput::Status::Failed);
    // The missing file plays the default sound, after the second.
    QCOMPARE(output.played, (QList<qint64>{500, 100, 500}));
    output.waiting.takeFirst()(SoundOutput::Status::Played);
    // The third reports the default's path as its source, not the missing file's.
    QCOMPARE(order, (QStringList{"first " + first, "second " + second, "third " + first}));
}

// A sound server that takes the connection and then never answers: the first sound gives up
// after its guard, and the sounds after it do not ask that server again for a while.
void TestSoundPlayer::stalledServerIsLeftToRest() {
    const QString socketPath = dir_.filePath(QStringLiteral("stalled.sock"));
    // Non-blocking, so accept returns -1 once no connection is pending and the loop in
    // takeConnections ends.
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    QVERIFY(server >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = socketPath.toLocal8Bit();
    // The zero-initialised address keeps the byte after the path as its terminating NUL, so the
    // path must be shorter than sun_path.
    QVERIFY(native.size() < qsizetype(sizeof address.sun_path));
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    QCOMPARE(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    QCOMPARE(::listen(server, 8), 0);
    // The player is expected to reach this socket through the PulseAudio server variable.
    qputenv("PULSE_SERVER", "unix:" + native);
    // The connections the game made so far; they are held open and never answered.
    QList<int> taken;
    // Accepts every connection waiting and keeps it open without answering; returns how many have
    // been taken so far.
    const auto takeConnections = [&] {
        for (int fd; (fd = ::accept(server, nullptr, nullptr)) >= 0;)
            taken << fd;
        return taken.size();
    };

    const QString clip = write(QStringLiteral("short.wav"),
                               riff(fmtChunk(1, 1, 8000, 8) + dataChunk(QByteArray(400, 1))));
    {
        // No output is passed, so the player uses its own sound server output.
        SoundPlayer player(clip, clip); // to the sound server
        Heard first;
        player.play(clip, first.done());
        // Allows up to ten seconds for the first sound's guard to give up.
        QTRY_VERIFY_WITH_TIMEOUT(first.result.has_value(), 10000);
        QCOMPARE(first.result->outcome, SoundPlayer::Outcome::DeviceError);
        QCOMPARE(takeConnections(), 1);

        Heard second, third;
        player.play(clip, second.done());
        player.beep(third.done());
        QTRY_VERIFY(third.result.has_value());
        QCOMPARE(second.result->outcome, SoundPlayer::Outcome::DeviceError);
        QCOMPARE(third.result->outcome, SoundPlayer::Outcome::DeviceError);
        // Still one connection: the two sounds after the stall reported DeviceError without
        // connecting again.
        QCOMPARE(takeConnections(), 1);
    }
    // The held connections and the socket are closed only after the player has been destroyed.
    for (int fd : taken)
        ::close(fd);
    ::close(server);
    qunsetenv("PULSE_SERVER");
}

QTEST_MAIN(TestSoundPlayer)
#include "tst_sound_player.moc"
