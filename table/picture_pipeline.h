#pragma once

#include "table/picture_maker.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>

#include <vector>

namespace cuiling {

class ImageView;
class PictureStore;

// Makes the table's pictures at the sizes the views show them, on a worker thread, and hands
// each to the views that still want it. One batch is made at a time; what was asked meanwhile
// waits for the next, and a picture made for a size no view shows any more is dropped. Nothing
// on the GUI thread waits for a picture: until it comes, the view's stand-in shows.
class PicturePipeline : public QObject {
    Q_OBJECT
public:
    explicit PicturePipeline(const PictureStore& store, QObject* parent = nullptr);
    ~PicturePipeline() override;

    // The view wants its picture at its present device size.
    void request(ImageView* view);
    // The picture will be wanted at this device size: it is made ahead, so that it shows at
    // once when it comes (the face of a card in the air, made before the card lands).
    void prepare(const QPixmap& picture, QSize deviceSize);
    // The pictures kept for the present sizes go: the table is shown at another size.
    void forgetSizes();
    // Nothing asked for is still being made.
    bool idle() const { return !running_ && waiting_.isEmpty(); }

    // How many bytes of made pictures that no view shows are kept, at most, for showing again.
    static constexpr qsizetype cacheBudget = 16 * 1024 * 1024;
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
    };
    struct Made {
        Key key;
        QImage picture;
    };

    void start();
    void deliver(std::vector<Made> made);
    bool offerKnown(ImageView* view);

    const PictureStore& store_;
    QThreadPool worker_;
    QList<QPointer<ImageView>> waiting_;
    std::vector<Job> prepared_;
    QHash<Key, QPixmap> made_; // for the present sizes, so a picture shown again is there at once
    bool running_ = false;
    bool startQueued_ = false;
};

} // namespace cuiling
