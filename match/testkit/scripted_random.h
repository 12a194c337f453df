#pragma once

#include "match/random_source.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace cuiling {

// Random numbers given in advance. Reseeds are written to the log, when there is one, so a
// test sees them in order with the table's effects.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::string>* log = nullptr) : log_(log) {}

    double next() override;
    void reseedFromClock() override;

    void push(double x) { values_.push_back(x); }
    // The numbers that draw these cards in order ("8S 9H TC QD KD AD"); false when the text
    // is not a list of cards.
    bool pushCards(std::string_view cards);
    // The number that makes the computer's roll 1..20.
    void pushRoll(int roll);
    // The number that makes the computer's raise draw amount (a multiple of 100).
    void pushRaise(int amount);

    std::size_t remaining() const { return values_.size(); }
    // How many numbers were asked for when none was left (each answered with 0).
    int underruns() const { return underruns_; }

private:
    std::vector<std::string>* log_;
    std::deque<double> values_;
    int underruns_ = 0;
};

} // namespace cuiling
