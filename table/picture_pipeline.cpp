#include "table/picture_pipeline.h"

#include "basics/timings.h"
#include "table/image_view.h"
#include "table/pictures/picture_store.h"

#include <QSet>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace cuiling {

namespace {

qsizetype bytesOf(const QPixmap& picture) {
    return qsizetype(picture.width()) * picture.height() * picture.depth() / 8;
}

} // namespace

PicturePipeline::PicturePipeline(const PictureStore& store, QObject* parent)
    : QObject(parent), store_(store) {
    // One worker: the pictures of a size are made in the order asked, and the other processor
    // stays with the window system and the sound.
    worker_.setMaxThreadCount(1);
    rest_.setSingleShot(true);
    rest_.setInterval(timings::memoryBackAtRestMs);
    connect(&rest_, &QTimer::timeout, this, &PicturePipeline::atRest);
}

PicturePipeline::~PicturePipeline() {
    // A batch still being made finishes; what it made goes nowhere.
    worker_.waitForDone();
}

bool PicturePipeline::offerKnown(ImageView* view) {
    const auto known = made_.find(Key{view->picture().cacheKey(), view->deviceRect().size()});
    if (known == made_.end() || !view->offerMade(known.key().picture, known->picture))
        return false;
    known->lastUse = ++uses_;
    known->ahead = false;
    return true;
}

void PicturePipeline::request(ImageView* view) {
    if (!views_.contains(view))
        views_.append(view);
    stirred();
    if (offerKnown(view))
        return;
    if (!waiting_.contains(view))
        waiting_.append(view);
    queueStart();
}

void PicturePipeline::prepare(const QPixmap& picture, QSize deviceSize) {
    const Key key{picture.cacheKey(), deviceSize};
    if (picture.isNull() || deviceSize.isEmpty() || deviceSize == picture.size() ||
        made_.contains(key))
        return;
    stirred();
    prepared_.push_back({key, store_.source(picture), true});
    queueStart();
}

void PicturePipeline::forgetSizes() {
    // Whatever is under way was asked for a size that has gone; the views ask again once the
    // size has settled.
    ++generation_;
    waiting_.clear();
    prepared_.clear();
    made_.clear();
    holding_ = true;
    trimDue_ = true;
    stirred();
}

void PicturePipeline::sizesSettled() {
    holding_ = false;
    if (!waiting_.isEmpty() || !prepared_.empty())
        queueStart();
}

qsizetype PicturePipeline::cachedBytes() const {
    qsizetype bytes = 0;
    for (const Kept& kept : made_)
        bytes += bytesOf(kept.picture);
    return bytes;
}

void PicturePipeline::queueStart() {
    // Everything asked in this turn of the event loop goes in one batch.
    if (running_ || startQueued_ || holding_)
        return;
    startQueued_ = true;
    QMetaObject::invokeMethod(this, &PicturePipeline::start, Qt::QueuedConnection);
}

void PicturePipeline::start() {
    startQueued_ = false;
    if (running_ || holding_)
        return;
    std::vector<Job> jobs;
    const auto planned = [&jobs](const Key& key) {
        return std::any_of(jobs.begin(), jobs.end(), [&key](const Job& j) { return j.key == key; });
    };
    for (const QPointer<ImageView>& view : std::as_const(waiting_)) {
        if (!view || !view->hasPicture() || view->isExact() || view->deviceRect().isEmpty() ||
            offerKnown(view))
            continue;
        const Key key{view->picture().cacheKey(), view->deviceRect().size()};
        if (!planned(key))
            jobs.push_back({key, store_.source(view->picture())});
    }
    for (Job& job : prepared_)
        if (!made_.contains(job.key) && !planned(job.key))
            jobs.push_back(std::move(job));
    prepared_.clear();
    if (jobs.empty()) {
        waiting_.clear();
        emit settled();
        return;
    }
    running_ = true;
    worker_.start([this, jobs = std::move(jobs), generation = generation_] {
        std::vector<Made> made;
        made.reserve(jobs.size());
        for (const Job& job : jobs)
            made.push_back({job.key, makePicture(job.source, job.key.size), job.ahead});
        QMetaObject::invokeMethod(
            this,
            [this, made = std::move(made), generation]() mutable {
                deliver(std::move(made), generation);
            },
            Qt::QueuedConnection);
    });
    emit batchStarted();
}

void PicturePipeline::deliver(std::vector<Made> made, quint64 generation) {
    running_ = false;
    emit batchFinished();
    // The pictures the views showed before go as the new ones are taken.
    trimDue_ = true;
    stirred();
    // A batch made for a size that has gone since is dropped whole.
    if (generation == generation_)
        for (Made& one : made)
            made_.insert(one.key, {QPixmap::fromImage(std::move(one.picture)), ++uses_, one.ahead});
    // A view whose size changed while its picture was made waits for the next batch; one whose
    // picture was made and still does not fit (nothing can be made at its size) waits no more.
    QList<QPointer<ImageView>> stillWaiting;
    for (const QPointer<ImageView>& view : std::as_const(waiting_))
        if (view && view->hasPicture() && !view->isExact() && !offerKnown(view) &&
            !made_.contains(Key{view->picture().cacheKey(), view->deviceRect().size()}))
            stillWaiting.append(view);
    waiting_ = stillWaiting;
    boundCache();
    if (waiting_.isEmpty() && prepared_.empty())
        emit settled();
    else
        start();
}

void PicturePipeline::boundCache() {
    // What a view shows costs nothing more for being kept; the rest is spare, and the spare
    // pictures used longest ago go first, those made ahead for a landing last.
    QSet<qint64> shown;
    for (const QPointer<ImageView>& view : std::as_const(views_))
        if (view)
            shown.insert(view->shown().cacheKey());
    struct Spare {
        Key key;
        quint64 lastUse;
        bool ahead;
        qsizetype bytes;
    };
    std::vector<Spare> spare;
    qsizetype spareBytes = 0;
    for (auto it = made_.cbegin(); it != made_.cend(); ++it)
        if (!shown.contains(it->picture.cacheKey())) {
            spare.push_back({it.key(), it->lastUse, it->ahead, bytesOf(it->picture)});
            spareBytes += spare.back().bytes;
        }
    if (spareBytes <= cacheBudget)
        return;
    std::sort(spare.begin(), spare.end(), [](const Spare& a, const Spare& b) {
        return a.ahead != b.ahead ? b.ahead : a.lastUse < b.lastUse;
    });
    for (const Spare& one : spare) {
        if (spareBytes <= cacheBudget)
            break;
        made_.remove(one.key);
        spareBytes -= one.bytes;
    }
    trimDue_ = true;
}

void PicturePipeline::stirred() {
    if (trimDue_)
        rest_.start();
}

void PicturePipeline::atRest() {
    if (running_ || !trimDue_)
        return;
    trimDue_ = false;
#ifdef __GLIBC__
    // The pictures of the sizes before were large and are gone: their memory goes back to the
    // system rather than staying with the allocator.
    malloc_trim(0);
#endif
}

} // namespace cuiling
