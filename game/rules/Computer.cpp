/*
 * Builds what a computer seat may know and passes it to the search of its level. viewOf copies the
 * board, the rules and one hand out of the match, so no search sees another seat's cards.
 * unseenCards derives the rest of the deck from that view alone.
 */
#include "game/rules/Computer.h"

#include <cctype>

namespace Zandri::rules {

std::string_view levelName(Level level) {
    switch (level) {
    case Level::Easy: return "Easy";
    case Level::Normal: return "Normal";
    case Level::Hard: return "Hard";
    }
    return "Normal";
}

std::optional<Level> parseLevel(std::string_view text) {
    for (Level level : {Level::Easy, Level::Normal, Level::Hard}) {
        const std::string_view name = levelName(level);
        // Equal lengths keep text[i] in range below, and a mere prefix such as "eas" is refused.
        if (name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(text[i]));
        if (same) return level;
    }
    return std::nullopt;
}

SeatView viewOf(const MatchState& match, int seat) {
    SeatView view;
    view.board = match.board;
    view.rules = match.rules;
    view.seat = seat;
    if (seat >= 0 && seat < kMaxSeats) view.hand = match.hands[static_cast<std::size_t>(seat)];
    return view;
}

namespace {
// Which deck card a seen card is: by value and suit when they are a deck
// card's, whatever index the card carries (a scene may number its deck its
// own way), else by its index.
int deckPlace(const Card& c) {
    const int suit = static_cast<int>(c.suit);
    // The range checks keep makeCard from throwing. An ace of hearts (value 35, suit 2) gives (2 -
    // 1) * 13 + 12 = 25 even if it carries another index.
    if (isRankValue(c.value) && suit >= 1 && suit <= 4) return makeCard(c.value, c.suit).index;
    return c.index < kDeckSize ? c.index : -1;
}
} // namespace

Pile unseenCards(const SeatView& view) {
    std::array<bool, kDeckSize> seen{};
    const auto see = [&](const Card& c) {
        // An unranked card has value 0 and index 0; without this test deckPlace would return 0 and
        // the two of spades would count as seen.
        if (c.empty()) return;
        if (const int k = deckPlace(c); k >= 0) seen[static_cast<std::size_t>(k)] = true;
    };
    for (const Card& c : view.board.cells) see(c);
    for (const Card& c : view.hand) see(c);
    Pile unseen;
    for (int k = 0; k < kDeckSize; ++k)
        if (!seen[static_cast<std::size_t>(k)]) unseen.push(deckCard(k));
    return unseen;
}

std::optional<Move> chooseMove(const SeatView& view, Level level, RandomSource& random) {
    switch (level) {
    case Level::Easy: return chooseEasy(view, random);
    case Level::Normal: return chooseNormal(view, random);
    case Level::Hard: return chooseHard(view, random);
    }
    return chooseNormal(view, random);
}

} // namespace Zandri::rules
