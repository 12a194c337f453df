#pragma once

#include <QObject>

#include <deque>
#include <functional>

namespace cuiling {

// The effects of a move as the table plays them: one after another, each over before the next
// begins (the card has landed, the sound has ended, the message was dismissed). A step is
// started with a function to call when it is over; a step that is over at once lets the next
// begin at once, so a script of such steps plays out inside the call that adds it.
class Script : public QObject {
    Q_OBJECT
public:
    // Safe to call at any time and more than once: only the first call of the step under way
    // counts, and none after the script has gone.
    using Done = std::function<void()>;
    using Step = std::function<void(Done done)>;

    explicit Script(QObject* parent = nullptr);

    // Appends a step; when nothing plays it begins at once.
    void then(Step step);
    // Appends a step that is over as soon as it has run.
    void thenRun(std::function<void()> effect);

    // A step is under way or waiting.
    bool playing() const { return current_ != 0 || !steps_.empty(); }

signals:
    // The last step is over.
    void finished();

private:
    void playOn();
    void stepOver(quint64 step);

    std::deque<Step> steps_;
    quint64 current_ = 0; // the number of the step under way, 0 when none
    quint64 numbered_ = 0;
    bool starting_ = false;
};

} // namespace cuiling
