#include "table/input_rule.h"

#include "table/script.h"

#include <utility>

namespace cuiling {

InputRule::InputRule(Script& script, QObject* parent) : QObject(parent), script_(script) {
    connect(&script_, &Script::finished, this, &InputRule::scheduleTurns);
}

bool InputRule::busy() const {
    return script_.playing();
}

void InputRule::whenIdle(StillMeant stillMeant, Action action) {
    Input input{std::move(stillMeant), std::move(action)};
    if (busy() || (!waiting_.empty() && !inTurn_)) {
        waiting_.push_back(std::move(input));
        return;
    }
    carryOut(input);
}

void InputRule::carryOut(const Input& input) {
    if (!input.stillMeant || input.stillMeant())
        input.action();
}

// What waited for the script is carried out from the event loop, not from inside the step
// that ended it.
void InputRule::scheduleTurns() {
    if (waiting_.empty() || std::exchange(scheduled_, true))
        return;
    QMetaObject::invokeMethod(this, &InputRule::carryOutWaiting, Qt::QueuedConnection);
}

void InputRule::carryOutWaiting() {
    scheduled_ = false;
    // One at a time: when one starts a script, the rest wait for its end in turn.
    while (!busy() && !waiting_.empty()) {
        const Input input = std::move(waiting_.front());
        waiting_.pop_front();
        inTurn_ = true;
        carryOut(input);
        inTurn_ = false;
    }
}

} // namespace cuiling
