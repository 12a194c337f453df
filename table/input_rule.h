#pragma once

#include <QObject>

#include <cstddef>
#include <deque>
#include <functional>

namespace cuiling {

class Script;

// The one rule for everything the player asks of the table: clicks, keys, shortcuts, menu items,
// screen-reader presses and closing the window. While a move's script plays, what is asked
// waits; when the script is over it is carried out in the order it was asked, one at a time, as
// if the player had waited. What was meant for a control or a window that has gone away
// meanwhile (hidden, disabled, closed) is dropped when its turn comes.
class InputRule : public QObject {
    Q_OBJECT
public:
    // Whether what an input was meant for is still there to take it; empty: always.
    using StillMeant = std::function<bool()>;
    using Action = std::function<void()>;

    explicit InputRule(Script& script, QObject* parent = nullptr);

    // Runs the action now when nothing plays and nothing waits, and otherwise in its turn.
    // What an action asks while it is carried out is part of its turn (Quit closing the
    // window, say) and runs at once.
    void whenIdle(StillMeant stillMeant, Action action);
    // Nothing that waits is carried out any more.
    void dropWaiting() { waiting_.clear(); }

    // A script plays: input waits.
    bool busy() const;
    std::size_t waiting() const { return waiting_.size(); }

private:
    struct Input {
        StillMeant stillMeant;
        Action action;
    };
    void scheduleTurns();
    void carryOutWaiting();
    static void carryOut(const Input& input);

    Script& script_;
    std::deque<Input> waiting_;
    bool scheduled_ = false;
    bool inTurn_ = false;
};

} // namespace cuiling
