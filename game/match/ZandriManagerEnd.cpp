// The end of the match (result board, interstitial advertisement, analytics),
// the rewarded-ad offer button and the hand trim after a reward.
#include <algorithm>
#include <chrono>
#include <climits>

#include "engine/engine.h"
#include "game/match/RefList.h"
#include "game/match/ZandriManager.h"
#include "game/services/Analytics.h"
#include "game/services/MyAdManager.h"
#include "game/shell/TitleScreen.h"

namespace Zandri {

// Fills the result board in a fixed order: sound, sort, headline, rows, then the advertisement and
// the analytics. UIPlayer itself is sorted and stays sorted, so after this call index 0 is the
// best score and no longer seat 0. Code that finds a panel by its seat has to run before it.
void ZandriManager::ShowWinnerScreen() {
    if (GameCompletUI) GameCompletUI->setActive(true);
    playResultSound(); // while UIPlayer is still in seat order

    // Best first; equal scores keep their seat order, which also keeps the
    // panels of seats not in play behind a player who ends with 0.
    const auto scoreOf = [](const engine::Ref<PlayerUI>& p) { return p ? p->Score : INT_MIN; };
    // Each panel's seat, read before the sort: the headline names seats.
    std::vector<const PlayerUI*> seatOf;
    for (const auto& panel : UIPlayer) seatOf.push_back(panel.get());
    // A missing panel counts as INT_MIN and sinks to the end, so the loop that collects seats and
    // scores meets the real panels first. Scores 10, 30, 30 for seats 0, 1, 2 give the seat order
    // 1, 2, 0.
    std::stable_sort(
        UIPlayer.begin(), UIPlayer.end(),
        [&](const engine::Ref<PlayerUI>& a, const engine::Ref<PlayerUI>& b) { return scoreOf(b) < scoreOf(a); });

    engine::SceneObject* board = nullptr;
    const std::vector<engine::Ref<WinScreenPlayer>>* rows = nullptr;
    // With another number of players rows stays null: no result rows are filled, but the headline
    // is set and afterResultBoard still runs.
    switch (NoOfPlayers) {
    case 4:
        board = Win4Player.get();
        rows = &WinPlayers4;
        break;
    case 3:
        board = Win3Player.get();
        rows = &WinPlayers3;
        break;
    case 2:
        board = Win2Player.get();
        rows = &WinPlayers2;
        break;
    default: break;
    }
    // Two parallel lists in ranking order: seats[i] is the seat that came in at position i and
    // scores[i] is its score.
    std::vector<int> seats, scores;
    for (int i = 0; i < NoOfPlayers; ++i) {
        const PlayerUI* panel = refAt(UIPlayer, i);
        if (panel == nullptr) break;
        // The distance into the unsorted list is the seat number; a panel that stood third before
        // the sort gives 2.
        seats.push_back(static_cast<int>(std::find(seatOf.begin(), seatOf.end(), panel) - seatOf.begin()));
        scores.push_back(panel->Score);
    }
    if (txtWinner && !seats.empty()) txtWinner->text = WinnerHeadline(seats, scores, TitleScreen::ISAION);
    const std::vector<int> places = PlaceNumbers(scores);

    if (rows != nullptr) {
        if (board) board->setActive(true);
        for (int i = 0; i < NoOfPlayers; ++i) {
            WinScreenPlayer* row = refAt(*rows, i);
            PlayerUI* panel = refAt(UIPlayer, i);
            // One missing row or panel costs only its own line; the other players are still shown.
            if (row == nullptr || panel == nullptr) {
                engine().log().error("ZandriManager: result row " + std::to_string(i) + " or its panel is missing");
                continue;
            }
            if (row->Parent) row->Parent->setActive(true);
            if (row->txtName && panel->txtPlayerName) row->txtName->text = panel->txtPlayerName->text;
            if (row->txtScore && panel->txtPlayerScore) row->txtScore->text = panel->txtPlayerScore->text;
            if (row->ProfilePic && panel->ProfilePic) row->ProfilePic->sprite = panel->ProfilePic->sprite;
            // places is shorter than NoOfPlayers when the collecting loop stopped at a missing
            // panel, hence the bound.
            if (row->txtPlace && static_cast<std::size_t>(i) < places.size())
                row->txtPlace->text = std::to_string(places[static_cast<std::size_t>(i)]);
        }
    }
    afterResultBoard();
}

// Expects both lists best first, as the sort leaves them, so comparing the first two scores is
// enough to find a tie for the win: 40, 40, 10 is a draw, while 40, 10, 10 has a winner. Seats
// count from 0 and names from 1, so seat 2 reads as "Player 3 wins".
std::string ZandriManager::WinnerHeadline(const std::vector<int>& seats, const std::vector<int>& scores,
                                          bool computer) {
    if (seats.empty() || scores.size() != seats.size()) return "";
    if (scores.size() > 1 && scores[1] == scores[0]) return "Draw";
    const int winner = seats[0];
    if (computer && winner == 0) return "You win!";
    if (computer && winner == 1) return "The computer wins";
    return "Player " + std::to_string(winner + 1) + " wins";
}

// Equal scores share a place and the next lower score skips the places used up: 50, 40, 40, 10
// gives 1, 2, 2, 4. Only neighbours are compared, so the scores must come in sorted.
std::vector<int> ZandriManager::PlaceNumbers(const std::vector<int>& scores) {
    std::vector<int> places;
    for (std::size_t i = 0; i < scores.size(); ++i)
        places.push_back(i > 0 && scores[i] == scores[i - 1] ? places.back() : static_cast<int>(i) + 1);
    return places;
}

void ZandriManager::afterResultBoard() {
    MyAdManager::Instance().ShowAdInterstitial();
    MyAdManager::Instance().LoadAdInterstitial();

    // The elapsed time of the match; a clock set back during the match gives 0.
    const std::chrono::duration<double, std::ratio<60>> elapsed = std::chrono::system_clock::now() - GameStartTime;
    // The ratio of 60 makes count() a fraction of minutes; a match of 90 seconds reports 1.5.
    const double minutes = std::max(0.0, elapsed.count());
    Analytics::LogEventWithDataIfEnabled("Game_Finish",
                                         {{"Game_Type", std::string(TitleScreen::ISAION ? "AI" : "Multiplayer")},
                                          {"No_Of_Player", TitleScreen::NoOfPlayers},
                                          {"Game_Duration", minutes}});
}

void ZandriManager::updateOfferButton() {
    const std::optional<bool> ready = rewardedAdReadiness();
    if (!ready || !RewardAdButton) return; // no advertisement object: leave the button as it is
    // The seat test matches Action_Open_Video_Ad, which ignores the tap unless it is the turn of
    // seat 0.
    RewardAdButton->setActive(*ready && CurrentTurn == 0 && OnTableCard <= kLastOfferTableCard);
}

// Cuts a hand back to kHandSize from its end, which is where RewardAdded appends the extra cards.
// The removed cards join the back of LocalDeckCard while rewards are dealt from its front, so they
// come up again only after the cards already waiting there.
void ZandriManager::Remove_Cards_After_Reward_AD(int PlayerID) {
    engine::SceneObject* hand = refAt(PlayersDeck, PlayerID);
    engine::SceneObject* pile = DragParent.get();
    if (hand == nullptr || pile == nullptr) {
        engine().log().error("ZandriManager: no hand or pile to trim seat " + std::to_string(PlayerID));
        return;
    }
    // The count is read afresh on each pass, and moving the last child to the pile is what brings
    // it down. A hand at or below the limit is left alone.
    while (hand->childCount() > static_cast<std::size_t>(kHandSize)) {
        engine::SceneObject* last = hand->child(hand->childCount() - 1);
        last->setParent(pile, true);
        if (auto* card = last->getComponent<DraggingCard>()) LocalDeckCard.emplace_back(card);
        last->setLocalPosition(engine::Vec3(0, 0, 0));
        engine().log().info("Remove_Cards_After_Reward_AD");
    }
}

} // namespace Zandri
