// The rewarded-ad card change: the offer button and panel, the request to the
// advertisement manager, and the two extra cards dealt when the rewarded
// advertisement closes.
#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/match/RefList.h"
#include "game/match/ZandriManager.h"
#include "game/services/MyAdManager.h"
#include "game/shell/PanelHandlers.h"
#include "game/shell/SoundManager.h"

namespace Zandri {

namespace {

using shell::setShown;

bool rewardedAdCanShow() {
    const auto& ad = MyAdManager::Instance()._rewardedAd;
    return ad && ad->canShowAd();
}

} // namespace

std::optional<bool> ZandriManager::rewardedAdReadiness() const {
    const auto& ad = MyAdManager::Instance()._rewardedAd;
    if (!ad) return std::nullopt;
    return ad->canShowAd();
}

void ZandriManager::subscribeRewardedAd() {
    unsubscribeRewardedAd();
    MyAdManager& ads = MyAdManager::Instance();
    rewardedAdManager_ = engine::Ref<engine::Component>(&ads);
    // The handle keeps a notification that arrives after this controller was
    // destroyed from reaching it.
    rewardedSubscription_ = ads.SubscribeOnRewardedComplete([self = engine::Ref<ZandriManager>(this)] {
        if (ZandriManager* manager = self.get()) manager->OnRewardedComplete();
    });
}

void ZandriManager::unsubscribeRewardedAd() {
    if (rewardedSubscription_)
        if (auto* ads = dynamic_cast<MyAdManager*>(rewardedAdManager_.get()))
            ads->UnsubscribeOnRewardedComplete(*rewardedSubscription_);
    rewardedSubscription_.reset();
    rewardedAdManager_.reset();
}

void ZandriManager::Action_Open_Video_Ad() {
    if (CurrentTurn != 0) return;
    if (SoundManager::Instance) SoundManager::Instance->PlayTapSound();
    setShown(RewardAdUI, true);
    engine().time().setTimeScale(0);
    setShown(RewardAdButton, false);
}

void ZandriManager::Action_Close_Video_Ad() {
    if (SoundManager::Instance) SoundManager::Instance->PlayTapSound();
    setShown(RewardAdUI, false);
    engine().time().setTimeScale(1);
}

void ZandriManager::Show_Reward_Ad() {
    if (rewardedAdCanShow()) {
        // The panel stays open and time paused until the advertisement's
        // close notification deals the cards.
        MyAdManager::Instance().ShowAdReward();
        return;
    }
    setShown(RewardAdUI, false);
    engine().time().setTimeScale(1);
}

void ZandriManager::OnRewardedComplete() { RewardAdded(); }

void ZandriManager::RewardAdded() {
    setShown(RewardAdButton, false);
    setShown(RewardAdUI, false);
    engine().time().setTimeScale(1);

    engine::SceneObject* hand = refAt(PlayersDeck, CurrentTurn);
    if (hand == nullptr) {
        engine().log().error("ZandriManager: no hand for seat " + std::to_string(CurrentTurn) + " to deal the reward");
        return;
    }
    std::erase_if(LocalDeckCard, [](const engine::Ref<DraggingCard>& c) { return !c; });
    for (int k = 0; k < kRewardCards && !LocalDeckCard.empty(); ++k) {
        DraggingCard& card = *LocalDeckCard.front();
        engine::SceneObject& object = card.gameObject();
        object.setParent(hand, true); // appended: the hand's last card
        object.setLocalScale(engine::Vec3(1, 1, 1));
        object.setLocalPosition(engine::Vec3(0, 0, 0));
        object.setActive(true);
        setPlayable(card, true);
        LocalDeckCard.erase(LocalDeckCard.begin());
    }
    SaveMatchInProgress();
}

} // namespace Zandri
