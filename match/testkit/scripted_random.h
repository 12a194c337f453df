#pragma once

#include "match/random_source.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cuiling {

// Thrown when the match asks for a number that the test did not script: a test that runs out
// fails at once instead of drawing the same card again and again.
class ScriptRanOut : public std::logic_error {
public:
    ScriptRanOut() : std::logic_error("the scripted random numbers ran out") {}
};

// Random numbers given in advance. Reseeds are written to the log, when there is one, so a
// test sees them in order with the table's effects.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::string>* log = nullptr) : log_(log) {}

    double next() override; // throws ScriptRanOut when no number is left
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

private:
    std::vector<std::string>* log_;
    std::deque<double> values_;
};

} // namespace cuiling
