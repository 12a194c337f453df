#include "table/script.h"

#include <QPointer>

namespace cuiling {

Script::Script(QObject* parent) : QObject(parent) {}

void Script::then(Step step) {
    steps_.push_back(std::move(step));
    if (current_ == 0 && !starting_)
        playOn();
}

void Script::thenRun(std::function<void()> effect) {
    then([effect = std::move(effect)](const Done& done) {
        effect();
        done();
    });
}

void Script::playOn() {
    // A loop rather than recursion: a long run of steps that end at once stays flat.
    while (current_ == 0 && !steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        current_ = ++numbered_;
        starting_ = true;
        step([self = QPointer<Script>(this), number = current_] {
            if (self)
                self->stepOver(number);
        });
        starting_ = false;
    }
    if (!playing())
        emit finished();
}

void Script::stepOver(quint64 step) {
    if (step != current_)
        return;
    current_ = 0;
    // A step that ends inside its own start is followed by the loop that started it.
    if (!starting_)
        playOn();
}

} // namespace cuiling
