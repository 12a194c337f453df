#pragma once

#include "table/pictures/picture_maker.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <vector>

namespace cuiling {

class ImageView;
class PictureStore;

// Makes the table's pictures at the sizes the views show them, on a worker thread, and hands
// each to the views that still want it. One batch is made at a time; what was asked meanwhile
// waits for the next, and a picture made for a size no view shows any more is dropped. Nothing
// on the GUI thread waits for a picture: until it comes, the view's stand-in shows.
//
// While the table's size changes (a drag of the window's border) nothing is made: what was
// asked or made for the sizes before goes, and the pictures are made once the size has settled.
// The memory of pictures gone goes back to the system once the pipeline has been at rest a
// while, not in the middle of a resize, where the next paint would take it back at once.
class PicturePipeline : public QObject {
    Q_OBJECT
public:
    explicit PicturePipeline(const PictureStore& store, QObject* parent = nullptr);
    ~PicturePipeline() override;

    // How many bytes of made pictures that no view shows are kept, at most, to be shown again
    // at once (a face dealt again to the same place, a chip on the pot again). What was made
    // ahead for a flight's landing goes last.
    static constexpr qsizetype cacheBudget = 16 * 1024 * 1024;

    // The view wants its picture at its present device size.
    void request(ImageView* view);
    // The picture will be wanted at this device size: it is made ahead, so that it shows at
    // once when it comes (the face of a card in the air, made before the card lands).
    void prepare(const QPixmap& picture, QSize deviceSize);
    // The table is shown at another size: what was asked, made ahead or made for the sizes
    // before goes, a batch under way included, and nothing is made until sizesSettled().
    void forgetSizes();
    // The table's size has settled: what is asked from now on is made.
    void sizesSettled();
    // Nothing asked for is still being made.
    bool idle() const { return !running_ && waiting_.isEmpty(); }

    // The bytes of the made pictures kept for showing again.
    qsizetype cachedBytes() const;

signals:
    // Every picture asked for has been handed out or dropped.
    void settled();
    // The worker starts on a batch of pictures, and hands it back.
    void batchStarted();
    void batchFinished();

private:
    struct Key {
        qint64 picture;
        QSize size;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.picture, key.size.width(), key.size.height());
    }
    struct Job {
        Key key;
        PictureSource source;
        bool ahead = false; // made ahead, for a view that does not show it yet
    };
    struct Made {
        Key key;
        QImage picture;
        bool ahead = false;
    };
    struct Kept {
        QPixmap picture;
        quint64 lastUse = 0;
        bool ahead = false;
    };

    void queueStart();
    void start();
    void deliver(std::vector<Made> made, quint64 generation);
    bool offerKnown(ImageView* view);
    void boundCache();
    void stirred();
    void atRest();

    const PictureStore& store_;
    QThreadPool worker_;
    QList<QPointer<ImageView>> waiting_;
    QList<QPointer<ImageView>> views_; // every view that asked: what they show is not spare
    std::vector<Job> prepared_;
    QHash<Key, Kept> made_;  // for the present sizes, so a picture shown again is there at once
    quint64 generation_ = 0; // counts the sizes forgotten: a batch of an older one is dropped
    quint64 uses_ = 0;
    bool running_ = false;
    bool startQueued_ = false;
    bool holding_ = false;
    QTimer rest_;
    bool trimDue_ = false; // pictures went since the memory last went back
};

} // namespace cuiling
