/*
 * Writes a match in progress as whitespace-separated words and builds it again from such text.
 * encodeSavedMatch and decodeSavedMatch go through the same fields in the same order, so a change
 * to one needs the same change in the other and a new kSavedMatchVersion. Reader checks the form
 * and range of single words; matchFault then judges the rebuilt state as a whole, since words in
 * range can still make an impossible match.
 */
#include "game/rules/SavedMatch.h"

#include <charconv>
#include <limits>
#include <vector>

namespace Zandri::rules {

namespace {

constexpr std::string_view kMagic = "zandri-match";
// A seat's score stays far below this (49 cells, combo at most 12 lines).
constexpr int kMaxScore = 1'000'000;

// The count goes before the cards so that Reader::list knows how many to read: cards 5 and 17 in
// hand1 give "hand1 2 5 17", an empty hand "hand1 0".
void putList(std::string& out, const char* name, const Card* first, int count) {
    out += name;
    out += ' ';
    out += std::to_string(count);
    for (int k = 0; k < count; ++k) {
        out += ' ';
        out += std::to_string(first[k].index);
    }
    out += '\n';
}

// Reads the record's words one by one; every fault is a SavedMatchError.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::string_view word() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
        if (start == pos_) throw SavedMatchError("the record ends early");
        return text_.substr(start, pos_ - start);
    }
    void expect(std::string_view keyword) {
        if (word() != keyword)
            throw SavedMatchError("the record has no \"" + std::string(keyword) + "\" where expected");
    }
    int number(int min, int max) {
        const std::string_view w = word();
        int value = 0;
        // from_chars stops at the first foreign character, so its end must be that of the word:
        // "12x" stops after 12 and is refused. A number too large for int sets the error and is
        // refused the same way.
        const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (error != std::errc{} || end != w.data() + w.size())
            throw SavedMatchError("a value of the record is not a number");
        if (value < min || value > max) throw SavedMatchError("a value of the record is out of range");
        return value;
    }
    template <int Capacity>
    void list(std::string_view keyword, CardList<Capacity>& into) {
        expect(keyword);
        // Bounding the count by Capacity first keeps the pushes within the list. A card listed
        // twice passes here; matchFault finds it.
        const int n = number(0, Capacity);
        into.clear();
        for (int k = 0; k < n; ++k) into.push(deckCard(number(0, kDeckSize - 1)));
    }
    bool atEnd() {
        while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
        return pos_ == text_.size();
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

// The state is written without a check. onTable, turnOpen and finished are left out, as decoding
// sets them for a match with an open turn.
std::string encodeSavedMatch(const SavedMatch& saved) {
    const MatchState& m = saved.state;
    std::string out;
    out.reserve(512);
    out += std::string(kMagic) + ' ' + std::to_string(kSavedMatchVersion) + '\n';
    out += "mode " + std::to_string(m.rules.seats) + ' ' + (m.rules.combo ? "1" : "0") + ' ' +
           (m.rules.hands == HandRule::Kept ? "kept" : "fresh") + ' ' + (saved.computer ? "1" : "0") + ' ' +
           std::to_string(saved.level) + '\n';
    out += "turn " + std::to_string(m.turn) + ' ' + std::to_string(m.turnsOpened) + '\n';
    out += "scores";
    for (std::int32_t s : m.scores) out += ' ' + std::to_string(s);
    out += "\nbest";
    for (std::int32_t b : saved.bestPlacement) out += ' ' + std::to_string(b);
    out += "\nhints " + std::to_string(saved.hints) + "\nboard";
    for (const Card& c : m.board.cells) out += ' ' + (c.empty() ? std::string("-1") : std::to_string(c.index));
    out += '\n';
    // Hands of all kMaxSeats seats are written, in play or not, so that the layout does not depend
    // on the seat count.
    for (int s = 0; s < kMaxSeats; ++s) {
        const std::string name = "hand" + std::to_string(s);
        putList(out, name.c_str(), m.hands[static_cast<std::size_t>(s)].cards.data(),
                m.hands[static_cast<std::size_t>(s)].size());
    }
    putList(out, "pile", m.pile.cards.data(), m.pile.size());
    out += "end\n";
    return out;
}

SavedMatch decodeSavedMatch(std::string_view text) {
    if (text.size() > kSavedMatchMaxBytes) throw SavedMatchError("the record is too long");
    Reader in(text);
    if (in.word() != kMagic) throw SavedMatchError("not a saved match");
    // The version is settled before the fields, whose layout depends on it. Its range is open
    // upwards so that a later version gets its own message instead of "out of range".
    const int version = in.number(0, std::numeric_limits<int>::max());
    if (version != kSavedMatchVersion)
        throw SavedMatchError("the saved match is of version " + std::to_string(version) + ", this program reads " +
                              std::to_string(kSavedMatchVersion));
    SavedMatch saved;
    MatchState& m = saved.state;
    in.expect("mode");
    m.rules.seats = in.number(kMinSeats, kMaxSeats);
    m.rules.combo = in.number(0, 1) == 1;
    const std::string_view hands = in.word();
    if (hands == "kept") m.rules.hands = HandRule::Kept;
    else if (hands == "fresh") m.rules.hands = HandRule::Fresh;
    else throw SavedMatchError("the saved match names no hand rule");
    saved.computer = in.number(0, 1) == 1;
    saved.level = in.number(0, 2);
    in.expect("turn");
    // The seat count is not applied here: turn 3 in a match of two seats passes this line and is
    // refused by matchFault.
    m.turn = in.number(0, kMaxSeats - 1);
    m.turnsOpened = in.number(1, 10'000);
    in.expect("scores");
    for (std::int32_t& s : m.scores) s = in.number(0, kMaxScore);
    in.expect("best");
    for (std::int32_t& b : saved.bestPlacement) b = in.number(0, kMaxScore);
    in.expect("hints");
    saved.hints = in.number(0, 10'000);
    in.expect("board");
    for (Card& c : m.board.cells) {
        const int index = in.number(-1, kDeckSize - 1);
        c = index < 0 ? Card{} : deckCard(index);
    }
    for (int s = 0; s < kMaxSeats; ++s) in.list("hand" + std::to_string(s), m.hands[static_cast<std::size_t>(s)]);
    in.list("pile", m.pile);
    in.expect("end");
    if (!in.atEnd()) throw SavedMatchError("the record goes on after its end");
    // The count is derived from the board and the flags are fixed before matchFault runs, as it
    // demands an open turn and a matching count.
    m.onTable = m.board.filled();
    m.turnOpen = true;
    m.finished = false;
    if (const std::string fault = matchFault(m); !fault.empty()) throw SavedMatchError(fault);
    return saved;
}

// The order of the checks matters: turn indexes the hands further down, after it is known to be a
// seat's.
std::string matchFault(const MatchState& m) {
    if (m.rules.seats < kMinSeats || m.rules.seats > kMaxSeats) return "the match has no valid seat count";
    if (m.finished || !m.turnOpen) return "the match has no open turn";
    if (m.turn < 0 || m.turn >= m.rules.seats) return "the turn is not a seat's";
    if (m.onTable != m.board.filled()) return "the count of cards on the board is wrong";
    if (m.onTable >= kCells) return "the board is full";
    for (int cell : kStartCells)
        if (m.board.isEmpty(cell)) return "a start cell is empty";
    for (int s = 0; s < kMaxSeats; ++s) {
        if (s >= m.rules.seats && !m.hands[static_cast<std::size_t>(s)].empty())
            return "a seat not in play holds cards";
        if (m.scores[static_cast<std::size_t>(s)] < 0) return "a score is negative";
    }
    std::array<int, kDeckSize> seen{};
    bool strange = false;
    const auto count = [&seen, &strange](const Card& c) {
        if (c.empty()) return;
        // The index bound is tested before deckCard and seen use the index. A card that differs
        // from the deck's card of the same index is strange too.
        if (c.index >= kDeckSize || !(deckCard(c.index) == c)) strange = true;
        else ++seen[c.index];
    };
    for (const Card& c : m.board.cells) count(c);
    for (const Card& c : m.pile) count(c);
    // Kept hands hold cards of their own, so they join the tally beside board and pile. The seat
    // to move may hold up to kMaxHand cards, a waiting one up to kHandSize.
    if (m.rules.hands == HandRule::Kept) {
        for (const Hand& h : m.hands)
            for (const Card& c : h) count(c);
        if (m.hands[static_cast<std::size_t>(m.turn)].size() > kMaxHand) return "a hand is too large";
        for (int s = 0; s < m.rules.seats; ++s)
            if (s != m.turn && m.hands[static_cast<std::size_t>(s)].size() > kHandSize)
                return "a waiting hand is too large";
    } else {
        // Fresh hands: the current hand is the pile's first entries, the
        // other seats hold nothing.
        const Hand& hand = m.hands[static_cast<std::size_t>(m.turn)];
        // These cards are already counted as part of the pile; counting the hand too would report
        // them as there twice. The size test comes first so that the loop below stays inside the
        // pile.
        if (hand.size() > kHandSize || hand.size() > m.pile.size()) return "the hand is not the pile's front";
        for (int k = 0; k < hand.size(); ++k)
            if (!(hand[k] == m.pile[k])) return "the hand is not the pile's front";
        for (int s = 0; s < kMaxSeats; ++s)
            if (s != m.turn && !m.hands[static_cast<std::size_t>(s)].empty()) return "a waiting seat holds cards";
    }
    // Reported before the tally is read: a strange card was not counted, so the gap it leaves
    // would otherwise show as a missing card.
    if (strange) return "a card is not one of the deck";
    for (int k = 0; k < kDeckSize; ++k)
        if (seen[static_cast<std::size_t>(k)] != 1)
            return "card " + std::to_string(k) +
                   (seen[static_cast<std::size_t>(k)] == 0 ? " is missing" : " is there twice");
    return {};
}

} // namespace Zandri::rules
