#include "table/picture_pipeline.h"

#include "table/image_view.h"
#include "table/picture_store.h"

namespace cuiling {

PicturePipeline::PicturePipeline(const PictureStore& store, QObject* parent)
    : QObject(parent), store_(store) {
    // One worker: the pictures of a size are made in the order asked, and the other processor
    // stays with the window system and the sound.
    worker_.setMaxThreadCount(1);
}

PicturePipeline::~PicturePipeline() {
    // A batch still being made finishes; what it made goes nowhere.
    worker_.waitForDone();
}

bool PicturePipeline::offerKnown(ImageView* view) {
    const auto known = made_.constFind(Key{view->picture().cacheKey(), view->deviceRect().size()});
    return known != made_.cend() && view->offerMade(known.key().picture, *known);
}

void PicturePipeline::request(ImageView* view) {
    if (offerKnown(view))
        return;
    if (!waiting_.contains(view))
        waiting_.append(view);
    // Everything asked in this turn of the event loop goes in one batch.
    if (!running_ && !startQueued_) {
        startQueued_ = true;
        QMetaObject::invokeMethod(this, &PicturePipeline::start, Qt::QueuedConnection);
    }
}

void PicturePipeline::prepare(const QPixmap& picture, QSize deviceSize) {
    const Key key{picture.cacheKey(), deviceSize};
    if (picture.isNull() || deviceSize.isEmpty() || deviceSize == picture.size() ||
        made_.contains(key))
        return;
    prepared_.push_back({key, store_.source(picture)});
    if (!running_ && !startQueued_) {
        startQueued_ = true;
        QMetaObject::invokeMethod(this, &PicturePipeline::start, Qt::QueuedConnection);
    }
}

void PicturePipeline::forgetSizes() {
    made_.clear();
}

qsizetype PicturePipeline::cachedBytes() const {
    qsizetype bytes = 0;
    for (const QPixmap& picture : made_)
        bytes += qsizetype(picture.width()) * picture.height() * picture.depth() / 8;
    return bytes;
}

void PicturePipeline::start() {
    startQueued_ = false;
    if (running_)
        return;
    std::vector<Job> jobs;
    for (const QPointer<ImageView>& view : std::as_const(waiting_)) {
        if (!view || !view->hasPicture() || view->isExact() || view->deviceRect().isEmpty() ||
            offerKnown(view))
            continue;
        const Key key{view->picture().cacheKey(), view->deviceRect().size()};
        if (std::none_of(jobs.begin(), jobs.end(), [&key](const Job& j) { return j.key == key; }))
            jobs.push_back({key, store_.source(view->picture())});
    }
    for (Job& job : prepared_)
        if (!made_.contains(job.key) &&
            std::none_of(jobs.begin(), jobs.end(),
                         [&job](const Job& j) { return j.key == job.key; }))
            jobs.push_back(std::move(job));
    prepared_.clear();
    if (jobs.empty()) {
        waiting_.clear();
        emit settled();
        return;
    }
    running_ = true;
    worker_.start([this, jobs = std::move(jobs)] {
        std::vector<Made> made;
        made.reserve(jobs.size());
        for (const Job& job : jobs)
            made.push_back({job.key, makePicture(job.source, job.key.size)});
        QMetaObject::invokeMethod(
            this, [this, made = std::move(made)]() mutable { deliver(std::move(made)); },
            Qt::QueuedConnection);
    });
    emit batchStarted();
}

void PicturePipeline::deliver(std::vector<Made> made) {
    running_ = false;
    emit batchFinished();
    for (Made& one : made)
        made_.insert(one.key, QPixmap::fromImage(std::move(one.picture)));
    // A view whose size changed while its picture was made waits for the next batch; one whose
    // picture was made and still does not fit (nothing can be made at its size) waits no more.
    QList<QPointer<ImageView>> stillWaiting;
    for (const QPointer<ImageView>& view : std::as_const(waiting_))
        if (view && view->hasPicture() && !view->isExact() && !offerKnown(view) &&
            !made_.contains(Key{view->picture().cacheKey(), view->deviceRect().size()}))
            stillWaiting.append(view);
    waiting_ = stillWaiting;
    if (waiting_.isEmpty() && prepared_.empty())
        emit settled();
    else
        start();
}

} // namespace cuiling
