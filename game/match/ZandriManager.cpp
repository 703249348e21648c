// Set-up, turn cycle, hands and turn timer of the match controller.
#include "game/match/ZandriManager.h"

#include <algorithm>
#include <string>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/tween/text_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "game/kvo/ExtensionMethods.h"
#include "game/match/RefList.h"
#include "game/shell/CallBackDelay.h"
#include "game/shell/GameConstant.h"
#include "game/shell/KVOHud.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TitleScreen.h"

namespace Zandri {

namespace {

// Indexes into both Slots and DummyCards. There are four of them, which is why onStart begins with
// OnTableCard at 4.
constexpr int kStartCells[] = {9, 10, 16, 17};

engine::Image* imageOf(engine::SceneObject& object) { return object.getComponent<engine::Image>(); }

// Puts a card object under `parent` at local position zero and scale one.
void placeUnder(engine::SceneObject& card, engine::SceneObject& parent) {
    // The parent is set first because local scale and position are relative to it; resetting them
    // before the move would not leave the card centred on its new parent.
    card.setParent(&parent, true);
    card.setLocalScale(engine::Vec3(1, 1, 1));
    card.setLocalPosition(engine::Vec3(0, 0, 0));
}

// What both ways of dealing share: the pile is shuffled and cleared of
// destroyed cards, `deal` fills the current seat's hand from it, and only
// that seat's hand is shown.
template <class Deal>
void dealCurrentHand(ZandriManager& manager, Deal deal) {
    // Every seat's hand is visited, not just the current one, so that the hand of the seat that
    // has just played is hidden as the new one appears.
    for (int i = 0; i < static_cast<int>(manager.PlayersDeck.size()); ++i) {
        engine::SceneObject* hand = manager.PlayersDeck[static_cast<std::size_t>(i)].get();
        if (hand == nullptr) continue;
        if (i == manager.CurrentTurn) {
            ExtensionMethods::Shuffle(manager.LocalDeckCard);
            // The deal callbacks dereference pile entries without a null check, so destroyed cards
            // must be gone before `deal` runs.
            std::erase_if(manager.LocalDeckCard, [](const engine::Ref<DraggingCard>& c) { return !c; });
            deal(*hand);
        }
        hand->setActive(i == manager.CurrentTurn);
    }
}

} // namespace

void ZandriManager::onEnable() {
    Instance = this;
    subscribeRewardedAd();
}

void ZandriManager::onDisable() {
    unsubscribeRewardedAd();
    // Cleared only while it still points here: if another manager has already taken over Instance,
    // disabling this one must not wipe it.
    if (Instance.get() == this) Instance.reset();
}

void ZandriManager::onStart() {
    // The cells normally initialise themselves when they first become active;
    // doing it here as well (it runs once per cell) keeps the start cards'
    // data whatever order the scene created its objects in.
    for (auto& slot : Slots)
        if (slot) slot->ensureInitialised();

    // Counts the four start cards in advance. RemoveCard adds one for each card played, so 45
    // placements bring it to 49, the full board that ChangeTurn tests for.
    OnTableCard = 4;
    NoOfPlayers = TitleScreen::NoOfPlayers;

    for (int i = 0; i < NoOfPlayers; ++i) {
        PlayerUI* panel = refAt(UIPlayer, i);
        if (panel == nullptr) {
            engine().log().error("ZandriManager: no player panel for seat " + std::to_string(i));
            continue;
        }
        if (panel->Parent) panel->Parent->setActive(true);
        if (panel->PlayerColorRing && static_cast<std::size_t>(i) < PlayerBoarderColor.size())
            panel->PlayerColorRing->color = PlayerBoarderColor[static_cast<std::size_t>(i)];
        if (panel->txtPlayerName) panel->txtPlayerName->text = "Player " + std::to_string(i + 1);
        if (panel->ProfilePic && static_cast<std::size_t>(i) < PlayerSp.size())
            panel->ProfilePic->sprite = PlayerSp[static_cast<std::size_t>(i)];
        if (panel->txtPlayerScore) panel->txtPlayerScore->text = "0";
        PlayerScores.push_back(0);
    }
    // Seat 1 is the computer's. This has to follow the loop above, which has just named that seat
    // "Player 2".
    if (TitleScreen::ISAION)
        if (PlayerUI* computer = refAt(UIPlayer, 1); computer && computer->txtPlayerName)
            computer->txtPlayerName->text = ComputerSeatName(TitleScreen::AILevel);

    if (Deck.size() != static_cast<std::size_t>(kDeckSize))
        engine().log().error("ZandriManager: the deck holds " + std::to_string(Deck.size()) + " cards instead of 52");
    // The saved match is copied and the request cleared before restoring, so it is used once and a
    // later match scene deals afresh unless it is set again. The early return skips the new deal
    // and ChangeTurn.
    if (ResumeFrom) {
        const rules::SavedMatch saved = *ResumeFrom;
        ResumeFrom.reset();
        restoreMatch(saved);
        if (KVOHud::Instance) KVOHud::Instance->HudHide();
        GameStartTime = std::chrono::system_clock::now();
        return;
    }
    // A shuffled list of the indexes 0 to Deck.size() - 1, so each deck entry is instantiated
    // exactly once, in random order.
    NumberDeck.clear();
    for (int k = 0; k < static_cast<int>(Deck.size()); ++k) NumberDeck.push_back(k);
    ExtensionMethods::Shuffle(NumberDeck);

    if (DragPrefab && DragParent) {
        for (int number : NumberDeck) {
            engine::SceneObject& copy = engine().instantiate(*DragPrefab, DragParent.get(), false);
            auto* card = copy.getComponent<DraggingCard>();
            if (card == nullptr) {
                engine().log().error("ZandriManager: the card template has no DraggingCard");
                engine().destroy(copy);
                continue;
            }
            card->cards = Deck[static_cast<std::size_t>(number)];
            placeUnder(copy, *DragParent);
            if (auto* image = imageOf(copy); image && card->cards) image->sprite = card->cards->image;
            copy.setActive(true);
            LocalDeckCard.emplace_back(card);
        }
    } else {
        engine().log().error("ZandriManager: the card template or the pile container is missing");
    }

    // ChangeTurn moves on before it opens a turn, so starting from -1 gives the first turn to seat
    // 0.
    CurrentTurn = -1;
    ExtensionMethods::Shuffle(LocalDeckCard);

    for (int c : kStartCells) {
        Slot* cell = refAt(Slots, c);
        DraggingCard* card = nullptr;
        // Drops destroyed entries from the front until a live card turns up. If the pile runs out,
        // `card` ends as null and the cell is skipped.
        while (!LocalDeckCard.empty() && (card = LocalDeckCard.front().get()) == nullptr)
            LocalDeckCard.erase(LocalDeckCard.begin());
        if (cell == nullptr || card == nullptr) continue;
        placeUnder(card->gameObject(), cell->gameObject());
        engine::setBlocksRaycasts(card->gameObject(), false); // a start card can never be dragged
        if (card->cards) {
            // A CardIndex other than -1 marks the cell as filled, and ChangeTurn counts cells by
            // it.
            cell->CardIndex = card->cards->cardindex;
            cell->card = card->cards;
            if (engine::Image* overlay = refAt(DummyCards, c)) overlay->sprite = card->cards->image;
        }
        // Taken out of the pile only once it is laid, so the card cannot also be dealt to a hand.
        // When the cell is missing, the `continue` above leaves the card in the pile.
        LocalDeckCard.erase(LocalDeckCard.begin());
    }

    // Opens the first turn. It must come after the start cards have left the pile, because it
    // shuffles that pile and deals from it.
    ChangeTurn();
    if (KVOHud::Instance) KVOHud::Instance->HudHide();
    GameStartTime = std::chrono::system_clock::now();
}

// Stops both ways a turn can end by itself: the running clock and the delayed pass of a seat
// without a card. Timer also gets here from inside its own run, through ChangeTurn, which is its
// last step.
void ZandriManager::stopTurnTimer() {
    if (CoroutineTimer.isRunning()) stopRoutine(CoroutineTimer);
    if (passWithoutCard_.isRunning()) stopRoutine(passWithoutCard_);
}

void ZandriManager::setPlayable(DraggingCard& card, bool playable) {
    if (auto* image = imageOf(card.gameObject())) image->raycastTarget = playable;
    engine::setBlocksRaycasts(card.gameObject(), playable);
}

// Ends the match if the board is full, otherwise moves to the next seat and opens its turn. Both a
// placement's follow-up and a time-out rely on the old clock being stopped here.
void ZandriManager::ChangeTurn() {
    if (SoundManager::Instance) SoundManager::Instance->TimerSoundoff();

    // Fullness is judged in two ways, by the cells that hold a card and by the running count in
    // OnTableCard; either one reaching 49 ends the match.
    const auto filled = std::count_if(Slots.begin(), Slots.end(),
                                      [](const engine::Ref<Slot>& s) { return s && s->CardIndex != -1; });
    if (filled == kBoardCells || OnTableCard == kBoardCells) {
        // Closing the turn first makes acceptsPlacement refuse any card dropped while the result
        // is being prepared.
        turnOpen_ = false;
        engine().log().info("Game Finish");
        matchFinished();
        ShowWinnerScreen();
        stopTurnTimer();
        return;
    }
    // The old clock must stop before openTurn may start a new one, or it would run on and cut the
    // next seat's turn short.
    stopTurnTimer();

    // Wraps after the last seat: with three players the order is 0, 1, 2, 0.
    CurrentTurn = (CurrentTurn + 1 >= NoOfPlayers) ? 0 : CurrentTurn + 1;
    ++turnsOpened_;
    openTurn(true);
}

void ZandriManager::openTurn(bool deal) {
    // Counted here, before the computer's move starts, so that it sees its own
    // turn; a continued match opens its turn here too.
    ++turnSerial_;

    PlayerUI* seat = refAt(UIPlayer, CurrentTurn);
    // CurrentPlayerUI is a header that mirrors the current seat's own panel. The score is copied
    // as text, so the seat's panel must be up to date before the turn opens.
    if (PlayerUI* mirror = CurrentPlayerUI.get(); mirror && seat) {
        if (mirror->txtPlayerName && seat->txtPlayerName) mirror->txtPlayerName->text = seat->txtPlayerName->text;
        if (mirror->txtPlayerScore && seat->txtPlayerScore) mirror->txtPlayerScore->text = seat->txtPlayerScore->text;
        if (mirror->ProfilePic && seat->ProfilePic) mirror->ProfilePic->sprite = seat->ProfilePic->sprite;
        if (mirror->PlayerColorRing && seat->PlayerColorRing)
            mirror->PlayerColorRing->color = seat->PlayerColorRing->color;
    }

    // The banner names the seat whose turn it is when the call fires.
    if (txtPlayerTurn) engine::killTweens(*txtPlayerTurn);
    // The callback holds a Ref rather than a bare `this`, so if the manager is gone after 0.2
    // seconds it simply returns.
    CallBackDelay::Instace().LateCall(0.2f, [self = engine::Ref<ZandriManager>(this)] {
        ZandriManager* manager = self.get();
        if (manager == nullptr) return;
        engine::Text* banner = manager->txtPlayerTurn.get();
        PlayerUI* current = refAt(manager->UIPlayer, manager->CurrentTurn);
        if (banner == nullptr || current == nullptr || !current->txtPlayerName) return;
        banner->text = current->txtPlayerName->text;
        // The previous fade may have left the banner transparent, so full opacity is restored
        // before the new fade.
        banner->setAlpha(1.0f);
        engine::tweenTextAlpha(*banner, 0.0f, 1.5f);
    });

    // Against the computer, showHandFaces runs even when nothing is dealt, because it also starts
    // the computer's move. It follows the deal so that newly dealt cards get the right side up.
    if (TitleScreen::ISAION) {
        if (deal) dealHandsAgainstComputer();
        showHandFaces();
    } else if (deal) {
        dealHandsMultiPlayer();
    }

    turnOpen_ = true;
    if (handOverWanted()) {
        coverHand();
    } else {
        if (handCovered_) showHandOverCover(false);
        startTurnClock();
    }
    continued_ = false;
    // A person's turn begins with a cue; the computer's does not.
    const bool computerTurn = TitleScreen::ISAION && CurrentTurn == 1;
    if (!computerTurn && SoundManager::Instance) SoundManager::Instance->playTurnStart();
    // Saved last: the match is only saved while a turn is open, and by now the hand that belongs
    // to this turn is in place.
    SaveMatchInProgress();
}

void ZandriManager::dealHandsAgainstComputer() {
    dealCurrentHand(*this, [this](engine::SceneObject& hand) {
        // Tops the hand up to four: three cards held gives n = 1. A reward can push a hand past
        // four, for example 4 + 2 = 6, then 5 after one is played, so n = 4 - 5 = -1 and the hand
        // is trimmed instead of dealt to.
        const int n = std::min(static_cast<int>(LocalDeckCard.size()), kHandSize - static_cast<int>(hand.childCount()));
        if (n == -1 || n == -2) {
            engine().log().info("After Ads");
            Remove_Cards_After_Reward_AD(CurrentTurn);
            return;
        }
        for (int k = 0; k < n; ++k) {
            DraggingCard& card = *LocalDeckCard.front();
            placeUnder(card.gameObject(), hand);
            card.gameObject().setActive(true);
            setPlayable(card, true);
            // Here a dealt card leaves the pile for good, as hands are kept between turns. Erasing
            // the front also makes the next card the new front.
            LocalDeckCard.erase(LocalDeckCard.begin());
        }
    });
    updateOfferButton();
}

// Between people, a dealt card moves under the hand but stays listed in LocalDeckCard. Hands are
// returned by Change_Cards when a turn ends, so each turn deals up to four cards without counting
// what the hand already holds.
void ZandriManager::dealHandsMultiPlayer() {
    dealCurrentHand(*this, [this](engine::SceneObject& hand) {
        const std::size_t n = std::min<std::size_t>(LocalDeckCard.size(), kHandSize);
        for (std::size_t k = 0; k < n; ++k) {
            DraggingCard& card = *LocalDeckCard[k];
            placeUnder(card.gameObject(), hand);
            card.gameObject().setActive(true);
            if (auto* image = imageOf(card.gameObject())) image->raycastTarget = true;
        }
    });
}

void ZandriManager::showHandFaces() {
    engine::SceneObject* hand = refAt(PlayersDeck, CurrentTurn);
    if (hand == nullptr) return;
    const bool computer = CurrentTurn == 1;
    for (engine::SceneObject* child : std::vector<engine::SceneObject*>(hand->children())) {
        auto* card = child->getComponent<DraggingCard>();
        auto* image = imageOf(*child);
        if (card == nullptr || image == nullptr) continue;
        if (computer) {
            // The computer's cards show their backs and ignore the pointer, undoing the playable
            // state the deal has just given them.
            image->raycastTarget = false;
            image->sprite = BackCard;
        } else if (card->cards) {
            image->sprite = card->cards->image;
        }
    }
    if (computer) startRoutine(AITakeTurn());
}

// Each pass lasts one second and shows the time before waiting. With a duration of 30, the number
// goes from 30 to 1 and the bar from full to 1/30, and the time-out follows the last wait.
engine::Routine ZandriManager::Timer(int /*id*/, int duration) {
    if (GameConstant::VIBRATION()) engine().device().vibrate();
    for (int i = 0; i < duration; ++i) {
        currentTime = static_cast<float>(duration - i);
        if (NewProgress) NewProgress->setFillAmount(static_cast<float>(duration - i) / static_cast<float>(duration));
        showTimeLeft(duration - i);
        // The ticking starts when nine seconds remain (step 21 of 30).
        if (i == duration - kTickingSecondsLeft && SoundManager::Instance) SoundManager::Instance->TimerSoundOn();
        co_await engine::WaitForSeconds{1.0f};
    }
    // Time-out: a card still being dragged goes back into play far off its
    // hand, and the drop that may follow finds no dragged item and is refused.
    if (engine::SceneObject* dragged = DraggingCard::itemBeingDragged.get()) {
        engine::setBlocksRaycasts(*dragged, true);
        dragged->setLocalPosition(engine::Vec3(1000, 1000, 0));
    }
    DraggingCard::itemBeingDragged.reset();
    // Between people, the unplayed hand goes back before the next deal, just as RemoveCard does
    // after a placement. Against the computer, both hands are kept.
    if (!TitleScreen::ISAION) Change_Cards();
    // Must precede ChangeTurn, which moves CurrentTurn on to the next seat.
    announceTimeUp(CurrentTurn);
    ChangeTurn();
}

bool ZandriManager::acceptsPlacementOf(const DraggingCard& card) const {
    // The turn serial is compared rather than the seat, because seat numbers come round again
    // while serials keep rising. A drag begun before a time-out is therefore refused even if the
    // same seat is playing again.
    if (!acceptsPlacement() || !card.beganInTurn(turnSerial_)) return false;
    const engine::SceneObject* hand = refAt(PlayersDeck, CurrentTurn);
    return hand != nullptr && card.gameObject().parent() == hand;
}

// Records a played card. Between people, the card must already have left its hand, because
// Change_Cards returns and hides whatever still lies under one.
void ZandriManager::RemoveCard(DraggingCard& draggingcard) {
    ++OnTableCard;
    const auto isThis = [&](const engine::Ref<DraggingCard>& c) { return c.get() == &draggingcard; };
    if (!TitleScreen::ISAION) {
        // Between people, the dealt card is still listed in the pile, so it is removed here;
        // otherwise a later turn could deal it again.
        if (auto it = std::find_if(LocalDeckCard.begin(), LocalDeckCard.end(), isThis); it != LocalDeckCard.end())
            LocalDeckCard.erase(it);
        Change_Cards();
    }
    if (auto it = std::find_if(LocalDeckCard.begin(), LocalDeckCard.end(), isThis); it != LocalDeckCard.end())
        LocalDeckCard.erase(it);
}

// Moves every seat's cards back under the pile container. LocalDeckCard is left alone, which suits
// matches between people, where dealt cards never left that list.
void ZandriManager::Change_Cards() {
    engine::SceneObject* pile = DragParent.get();
    if (pile == nullptr) {
        engine().log().error("ZandriManager: no pile container to return the hands to");
        return;
    }
    for (int seat = 0; seat < NoOfPlayers; ++seat) {
        engine::SceneObject* hand = refAt(PlayersDeck, seat);
        if (hand == nullptr) continue;
        // Reparenting takes the card out of the hand, so child 0 is a different card each time and
        // the loop ends when the hand is empty.
        while (engine::SceneObject* card = hand->child(0)) {
            card->setParent(pile, true);
            card->setLocalPosition(engine::Vec3(0, 0, 0));
            // Returned cards stay hidden until a deal activates them again.
            card->setActive(false);
        }
    }
}

std::string ZandriManager::ComputerSeatName(rules::Level level) {
    if (level == rules::Level::Normal) return "AI";
    return "AI (" + std::string(rules::levelName(level)) + ")";
}

// Not a plain read: each call moves CurrentTurn to the next seat, wrapping as ChangeTurn does, but
// without dealing, starting a clock or opening a turn.
int ZandriManager::GetCurrentTurn() {
    CurrentTurn = (CurrentTurn + 1 >= NoOfPlayers) ? 0 : CurrentTurn + 1;
    return CurrentTurn;
}

// Destroys at most one text per cell, the first found among its children. The `break` also ends
// the walk over the children straight after the destruction.
void ZandriManager::SetupCards() {
    for (auto& slot : Slots) {
        if (!slot) continue;
        for (engine::SceneObject* child : slot->gameObject().children()) {
            if (auto* text = child->getComponentInChildren<engine::Text>(true)) {
                engine().destroy(*text);
                break;
            }
        }
    }
}

// Detaches every child from every cell, including start cards laid there by onStart. The objects
// are not destroyed, and CardIndex and the cells' card data stay as they were.
void ZandriManager::ShowText() {
    for (auto& slot : Slots) {
        if (!slot) continue;
        while (engine::SceneObject* child = slot->gameObject().child(0)) child->setParent(nullptr, true);
    }
}

} // namespace Zandri
