#pragma once
// A match in progress as a short text record, so that an interrupted match can
// be taken up again on the next start: the mode (seats, computer and its
// level, combo, hand rule), the whole MatchState (board, every hand, the
// pile's order, scores, whose turn) and the little the statistics need
// (each seat's best placement, hints used).
//
// The record is line based and read without recursion; every number is
// bounded before it is used, and a record is taken only when its cards add up
// to the deck (each of the 52 exactly once).
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/rules/MatchState.h"

namespace Zandri::rules {

// Raised when the record's layout changes; a record of another version is
// refused rather than guessed at.
inline constexpr int kSavedMatchVersion = 1;
// Far above any real record (about 400 bytes); a longer text is refused unread.
inline constexpr std::size_t kSavedMatchMaxBytes = 4096;

struct SavedMatch {
    MatchState state;
    bool computer = false; // seat 1 is the computer
    int level = 1;         // the computer's level: 0 Easy, 1 Normal, 2 Hard
    std::array<std::int32_t, kMaxSeats> bestPlacement{};
    int hints = 0;
    friend bool operator==(const SavedMatch&, const SavedMatch&) = default;
};

// A record that cannot be taken: unreadable, of another version, or one whose
// match is not a possible one. what() says which.
class SavedMatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string encodeSavedMatch(const SavedMatch& saved);
// Throws SavedMatchError.
SavedMatch decodeSavedMatch(std::string_view text);

// Empty when `state` is a match in progress with an open turn whose cards add
// up to the deck; otherwise the first fault found.
std::string matchFault(const MatchState& state);

} // namespace Zandri::rules
