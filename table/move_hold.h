#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

namespace cuiling {

// A move is the whole handling of one player event by the match: every flight, sound and
// message it causes and the computer's reply. While one runs, every user event of the
// application — clicks, keys, shortcuts, menu use, a close from the window manager — is held
// back and then delivered in the order it came, once the move is over. Only the message box
// that the move itself opened takes input meanwhile; timers run on.
class MoveHold : public QObject {
    Q_OBJECT
public:
    explicit MoveHold(QObject* parent = nullptr);
    ~MoveHold() override;

    bool running() const { return depth_ > 0; }

    // Marks a move from its construction to its destruction.
    class Scope {
    public:
        explicit Scope(MoveHold& hold);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QPointer<MoveHold> hold_;
    };

    // Marks what the program does of its own accord during a move (the match closing the
    // table, say): the events it causes are not the user's, and pass.
    class Own {
    public:
        explicit Own(MoveHold& hold) : hold_(&hold) { ++hold.ownDepth_; }
        ~Own() {
            if (hold_)
                --hold_->ownDepth_;
        }
        Own(const Own&) = delete;
        Own& operator=(const Own&) = delete;

    private:
        QPointer<MoveHold> hold_;
    };

signals:
    // The last move has ended and what was held has been handed back to the event queue.
    void finished();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void begin();
    void end();
    void scheduleReplay();
    void replayNext();
    static bool isHeldKind(const QEvent* event);
    static bool belongsToActiveModal(const QObject* receiver);

    int depth_ = 0;
    int ownDepth_ = 0;
    bool replayScheduled_ = false;
    const QEvent* replaying_ = nullptr;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

} // namespace cuiling
