#pragma once
// Between the match scene's objects and the rules core: the scene's card
// records and cells as plain rules values, the engine's shared generator as
// the core's random source, and the core's ranks as the match's.
#include <vector>

#include "engine/object.h"
#include "engine/random.h"
#include "game/match/Cards.h"
#include "game/rules/Board.h"
#include "game/rules/Computer.h"
#include "game/rules/Random.h"
#include "game/rules/Rank.h"

class Slot;
class DraggingCard;

namespace Zandri {

// The record as a rules card; no record, or a rank value the core cannot
// hold (outside 1..255), gives the empty card. The deck index is the record's
// cardindex when that is 0..51.
rules::Card toRulesCard(const Cards* card);

// The cards on `cells` (index i is board cell i, up to 49 cells). A cell that
// is gone or has CardIndex -1 is free; one marked taken without a card record
// is taken but ranks as nothing (rules::kUnrankedCard).
rules::Board toRulesBoard(const std::vector<engine::Ref<::Slot>>& cells);

// The hand in hand order; a card without a record keeps its place as an
// empty entry. Cards beyond the core's largest hand are left out.
rules::Hand toRulesHand(const std::vector<engine::Ref<::DraggingCard>>& cards);

constexpr UserSpecificarion toUserSpecificarion(rules::Rank rank) {
    return static_cast<UserSpecificarion>(static_cast<int>(rank));
}

// The engine's generator, seen by the core: every draw is the engine's own.
class EngineRandomSource final : public rules::RandomSource {
public:
    explicit EngineRandomSource(engine::Random& random) : random_(random) {}
    int range(int minInclusive, int maxExclusive) override { return random_.range(minInclusive, maxExclusive); }

private:
    engine::Random& random_;
};

} // namespace Zandri
