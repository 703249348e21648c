// The end of the match (result board), the rewarded-ad offer button and the
// hand trim after a reward.
#include <algorithm>
#include <climits>

#include "engine/engine.h"
#include "game/match/RefList.h"
#include "game/match/ZandriManager.h"

namespace Zandri {

void ZandriManager::ShowWinnerScreen() {
    if (GameCompletUI) GameCompletUI->setActive(true);

    // Best first; equal scores keep their seat order, which also keeps the
    // panels of seats not in play behind a player who ends with 0.
    const auto scoreOf = [](const engine::Ref<PlayerUI>& p) { return p ? p->Score : INT_MIN; };
    std::stable_sort(UIPlayer.begin(), UIPlayer.end(),
                     [&](const engine::Ref<PlayerUI>& a, const engine::Ref<PlayerUI>& b) { return scoreOf(b) < scoreOf(a); });

    engine::SceneObject* board = nullptr;
    const std::vector<engine::Ref<WinScreenPlayer>>* rows = nullptr;
    switch (NoOfPlayers) {
    case 4: board = Win4Player.get(); rows = &WinPlayers4; break;
    case 3: board = Win3Player.get(); rows = &WinPlayers3; break;
    case 2: board = Win2Player.get(); rows = &WinPlayers2; break;
    default: break;
    }
    if (rows != nullptr) {
        if (board) board->setActive(true);
        for (int i = 0; i < NoOfPlayers; ++i) {
            WinScreenPlayer* row = refAt(*rows, i);
            PlayerUI* panel = refAt(UIPlayer, i);
            if (row == nullptr || panel == nullptr) {
                engine().log().error("ZandriManager: result row " + std::to_string(i) + " or its panel is missing");
                continue;
            }
            if (row->Parent) row->Parent->setActive(true);
            if (row->txtName && panel->txtPlayerName) row->txtName->text = panel->txtPlayerName->text;
            if (row->txtScore && panel->txtPlayerScore) row->txtScore->text = panel->txtPlayerScore->text;
            if (row->ProfilePic && panel->ProfilePic) row->ProfilePic->sprite = panel->ProfilePic->sprite;
        }
    }
    afterResultBoard();
}

void ZandriManager::afterResultBoard() {
    // The interstitial advertisement and the "Game_Finish" analytics event
    // follow the result board once the advertising and analytics layers exist.
}

std::optional<bool> ZandriManager::rewardedAdReadiness() const {
    // No advertising layer yet: treated as an advertisement that cannot be
    // shown, so the offer button stays hidden.
    return false;
}

void ZandriManager::subscribeRewardedAd() {
    // The rewarded advertisement's completion notification is subscribed here
    // once the advertising layer exists.
}

void ZandriManager::unsubscribeRewardedAd() {}

void ZandriManager::updateOfferButton() {
    const std::optional<bool> ready = rewardedAdReadiness();
    if (!ready || !RewardAdButton) return;  // no advertisement object: leave the button as it is
    RewardAdButton->setActive(*ready && CurrentTurn == 0 && OnTableCard <= kLastOfferTableCard);
}

void ZandriManager::Remove_Cards_After_Reward_AD(int PlayerID) {
    engine::SceneObject* hand = refAt(PlayersDeck, PlayerID);
    engine::SceneObject* pile = DragParent.get();
    if (hand == nullptr || pile == nullptr) {
        engine().log().error("ZandriManager: no hand or pile to trim seat " + std::to_string(PlayerID));
        return;
    }
    while (hand->childCount() > static_cast<std::size_t>(kHandSize)) {
        engine::SceneObject* last = hand->child(hand->childCount() - 1);
        last->setParent(pile, true);
        if (auto* card = last->getComponent<DraggingCard>()) LocalDeckCard.emplace_back(card);
        last->setLocalPosition(engine::Vec3(0, 0, 0));
        engine().log().info("Remove_Cards_After_Reward_AD");
    }
}

} // namespace Zandri
