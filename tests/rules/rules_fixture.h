#pragma once
// Small helpers for the rules tests: cards by name and boards laid by hand.
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/rules/Board.h"
#include "game/rules/Card.h"
#include "game/rules/Random.h"

namespace rulestest {

using namespace Zandri::rules;

inline Card S(int v) { return makeCard(v, Suit::Spades); }
inline Card H(int v) { return makeCard(v, Suit::Heart); }
inline Card D(int v) { return makeCard(v, Suit::Diamond); }
inline Card C(int v) { return makeCard(v, Suit::Club); }

inline Board boardWith(std::initializer_list<std::pair<int, Card>> cards) {
    Board b;
    for (const auto& [cell, card] : cards) b.at(cell) = card;
    return b;
}

// Hands out scripted draws and records each request.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> answers = {}) : answers_(std::move(answers)) {}
    int range(int lo, int hi) override {
        requests.emplace_back(lo, hi);
        const int a = next_ < answers_.size() ? answers_[next_++] : lo;
        return a < lo || a >= hi ? lo : a;
    }
    std::vector<std::pair<int, int>> requests;

private:
    std::vector<int> answers_;
    std::size_t next_ = 0;
};

} // namespace rulestest
