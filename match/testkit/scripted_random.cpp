#include "match/testkit/scripted_random.h"

#include "rules/cards.h"

namespace cuiling {

namespace {

// The middle of the interval that gives value (1-based) out of count.
double middleOf(int value, int count) {
    return (value - 0.5) / count;
}

} // namespace

double ScriptedRandom::next() {
    if (values_.empty()) {
        throw ScriptRanOut();
    }
    const double x = values_.front();
    values_.pop_front();
    return x;
}

void ScriptedRandom::reseedFromClock() {
    if (log_ != nullptr) {
        log_->push_back("reseed");
    }
}

bool ScriptedRandom::pushCards(std::string_view cards) {
    std::vector<double> numbers;
    std::size_t pos = 0;
    while (pos < cards.size()) {
        if (cards[pos] == ' ') {
            ++pos;
            continue;
        }
        const auto card = parseCard(cards.substr(pos, 2));
        if (!card) {
            return false;
        }
        numbers.push_back(middleOf(card->suit, 4));
        numbers.push_back(middleOf(card->rank, 7));
        pos += 2;
    }
    values_.insert(values_.end(), numbers.begin(), numbers.end());
    return true;
}

void ScriptedRandom::pushRoll(int roll) {
    push(middleOf(roll, 20));
}

void ScriptedRandom::pushRaise(int amount) {
    push(middleOf(amount / 100, 49));
}

} // namespace cuiling
