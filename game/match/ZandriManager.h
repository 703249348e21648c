#pragma once
// The controller of the match scene: set-up, turn cycle, hands and turn timer,
// line evaluation and scoring, the computer opponent, the end of the match,
// the in-match panels and the rewarded-ad card change. Split over several
// sources by concern (ZandriManager.cpp, ZandriManagerScoring.cpp,
// ZandriManagerAI.cpp, ZandriManagerEnd.cpp, ZandriManagerPanels.cpp,
// ZandriManagerReward.cpp).
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/match/Cards.h"
#include "game/match/DraggingCard.h"
#include "game/match/PlayerUI.h"
#include "game/match/Slot.h"
#include "game/match/WinScreenPlayer.h"
#include "game/rules/Computer.h"
#include "game/rules/SavedMatch.h"

namespace Zandri {

class ZandriManager : public engine::Component {
    ENGINE_COMPONENT(ZandriManager)
public:
    static constexpr int kBoardCells = 49;
    static constexpr int kDeckSize = 52;
    static constexpr int kHandSize = 4;
    static constexpr int kTurnSeconds = 30;
    static constexpr int kTickingSoundAt = 21; // timer step at which 9 s remain
    static constexpr int kTickingSecondsLeft = kTurnSeconds - kTickingSoundAt;
    static constexpr int kWarningSeconds = 5;   // the last seconds shown in the warning colour
    static constexpr float kTimeUpShown = 1.2f; // seconds the time-out notice stays before it fades
    static constexpr float kTimeUpFade = 0.5f;
    static constexpr float kNoCardPass = 1.0f;     // without a time limit, a seat with no card passes after this
    static constexpr int kLastOfferTableCard = 45; // offer shown up to this OnTableCard

    // ---- fields, in the documented order --------------------------------
    std::vector<CardsPtr> Deck;
    engine::Ref<engine::SceneObject> DragPrefab;
    engine::Ref<engine::SceneObject> DragParent;
    std::vector<engine::Ref<engine::SceneObject>> PlayersDeck;
    std::int32_t CurrentTurn = -1;
    std::int32_t NoOfPlayers = 0;
    std::vector<engine::Ref<DraggingCard>> LocalDeckCard;
    std::vector<std::int32_t> NumberDeck;
    static inline engine::Ref<ZandriManager> Instance;
    std::vector<engine::SpritePtr> DeckSpirte;
    std::vector<engine::Ref<PlayerUI>> UIPlayer;
    engine::Ref<PlayerUI> CurrentPlayerUI;
    std::vector<engine::Color> PlayerBoarderColor;
    std::vector<engine::SpritePtr> PlayerSp;
    engine::SpritePtr BackCard;
    std::int32_t BoardCardCounter = 0;
    std::vector<engine::Ref<Slot>> Slots;
    std::vector<engine::Ref<engine::Image>> DummyCards;
    engine::Ref<engine::SceneObject> DummyParent;
    engine::Ref<engine::Text> txtScoreAnimation;
    engine::Ref<engine::SceneObject> txtTotalTurnScore;
    std::vector<std::int32_t> PlayerScores;
    engine::Ref<engine::SceneObject> SettingsUI;
    engine::Ref<engine::Toggle> TglSound;
    engine::Ref<engine::Toggle> TglVibration;
    engine::Ref<engine::SceneObject> RulesUI;
    std::int32_t OnTableCard = 0;
    engine::Ref<engine::SceneObject> GameCompletUI;
    engine::Ref<engine::SceneObject> Win2Player;
    engine::Ref<engine::SceneObject> Win3Player;
    engine::Ref<engine::SceneObject> Win4Player;
    std::vector<engine::Ref<WinScreenPlayer>> WinPlayers2;
    std::vector<engine::Ref<WinScreenPlayer>> WinPlayers3;
    std::vector<engine::Ref<WinScreenPlayer>> WinPlayers4;
    engine::Ref<engine::Text> txtComboStatus;
    engine::Ref<engine::Text> txtLastScore;
    engine::Ref<engine::Text> txtPlayerTurn;
    engine::Ref<engine::Image> NewProgress;
    std::chrono::system_clock::time_point GameStartTime{};
    engine::RoutineHandle CoroutineTimer;
    engine::RoutineHandle Waiting;
    engine::Color TimerColor = engine::Color::white();
    float currentTime = 0.0f;
    static inline bool ChangingTurn = false;
    engine::Ref<engine::SceneObject> RewardAdUI;
    engine::Ref<engine::SceneObject> RewardAdButton;
    std::int32_t RewardAdCounter = 0;
    engine::Ref<engine::SceneObject> Notext;
    std::vector<engine::Ref<Slot>> TempSlots;
    std::vector<SlotPosPoint> EmptySlotsWisePoint;
    engine::Ref<engine::SceneObject> BoardParent;
    engine::Ref<engine::SceneObject> ExitUI;
    // The music switch beside the sound switch in the settings panel.
    engine::Ref<engine::Toggle> TglMusic;
    // The winner screen's headline.
    engine::Ref<engine::Text> txtWinner;

    // ---- presentation of time (scene data) ------------------------------
    // The turn bar (NewProgress's frame), hidden while turns have no limit.
    engine::Ref<engine::SceneObject> TimerBar;
    // The seconds left, shown on the turn bar.
    engine::Ref<engine::Text> txtTimeLeft;
    // Bar and number take this colour for the last kWarningSeconds seconds.
    engine::Color TimerWarningColor = engine::Color::rgb(226, 54, 54);
    // The notice of a turn that ran out of time, and its text.
    engine::Ref<engine::SceneObject> TimeUpNotice;
    engine::Ref<engine::Text> txtTimeUp;

    // ---- presentation of scoring (scene data) ---------------------------
    // The line pop-up (txtScoreAnimation) stands under this anchor, which is
    // placed beside the line being shown; without one it stays where the
    // scene put it.
    engine::Ref<engine::SceneObject> LinePopupAnchor;
    // How far the line pop-up rises while it is shown.
    float LinePopupRise = 160;
    // Seconds the seat's score takes to count up to what a pop-up added.
    float ScoreCountUp = 0.5f;

    // ---- turn cycle (ZandriManager.cpp) ---------------------------------
    void ChangeTurn();
    engine::Routine Timer(int id, int duration);
    void RemoveCard(DraggingCard& draggingcard);
    void Change_Cards();
    int GetCurrentTurn();
    // The computer seat's name: "AI" at Normal, "AI (Easy)" or "AI (Hard)".
    static std::string ComputerSeatName(rules::Level level);
    void SetupCards();
    void ShowText();

    // Whether a turn timer is running right now (read-only view for drivers).
    bool isTurnTimerRunning() const { return CoroutineTimer.isRunning(); }
    // Whether a hand card dropped on an empty cell is taken now: only while a
    // turn is open, that is from a turn change until its placement is recorded
    // or the match ends, and its hand is not covered for the hand-over.
    bool acceptsPlacement() const { return turnOpen_ && !handCovered_; }
    // Counts the turns opened so far: a gesture or a computer move that began
    // in one turn can tell whether that turn is still the current one.
    std::uint64_t turnSerial() const { return turnSerial_; }
    // Whether a placement of `card` may be taken now: a turn is open, the card
    // lies in the current seat's hand, and its gesture began in this turn.
    bool acceptsPlacementOf(const DraggingCard& card) const;

    // ---- the match in progress, kept across runs (ZandriManagerResume.cpp)
    // Set by the title screen's Continue: the next match scene lays out this
    // match instead of dealing a new one, and its saved turn starts afresh.
    static inline std::optional<rules::SavedMatch> ResumeFrom;
    // The match as it stands, in the rules core's terms.
    rules::SavedMatch CaptureMatch() const;
    // Saves the match while a turn is open (at every turn change, and when the
    // program closes); a match whose cards do not add up is logged, not saved.
    void SaveMatchInProgress();
    // Hints used in this match; counted in the statistics at its end.
    std::int32_t HintsUsed = 0;
    void CountHint();

    // ---- private hand-over between people (ZandriManagerHandOver.cpp) ---
    // With the stored choice on (CardOptionsPanel), a turn of a match between
    // people opens covered: the cover hides the hand tray and names the seat
    // about to play, and no time runs until that seat taps it. The first turn
    // of a new match is not covered; a continued match opens covered.
    // Scene data: the cover over the hand tray, and its text.
    engine::Ref<engine::SceneObject> HandOverCover;
    engine::Ref<engine::Text> txtHandOver;
    // The cover's control: the seat's hand shows and its turn's time starts.
    void Action_Hand_Over();
    bool HandCovered() const { return handCovered_; }
    // The cover's text for a seat (0-based): "Pass to Player N".
    static std::string HandOverText(int seat);

    // ---- scoring (ZandriManagerScoring.cpp) ----------------------------
    void CheckForScore(int id);
    void CheckSpecification(SlotsGird& slotsGird);
    bool CheckForColor(const std::vector<CardsPtr>& card) const;

    // ---- computer opponent (ZandriManagerAI.cpp) -----------------------
    engine::Routine AITakeTurn();
    int CalculateScoreForAI(std::vector<engine::Ref<Slot>>& EmptySlots, int id);
    void ResetSlot(Slot& slot);
    // The candidate order: compares second.Score with first.Score (negative,
    // zero, positive), so sorting by it puts the highest Score first.
    static int CompareCandidates(const SlotPosPoint& first, const SlotPosPoint& second);

    // ---- end of match and rewarded-ad trim (ZandriManagerEnd.cpp) -------
    void ShowWinnerScreen();
    // The headline of a result: "Draw" when the best score is shared,
    // otherwise "You win!" or "The computer wins" against the computer, and
    // "Player N wins" (seat counted from 1) between people. `seats` and
    // `scores` are in place order, best first.
    static std::string WinnerHeadline(const std::vector<int>& seats, const std::vector<int>& scores, bool computer);
    // Place numbers for scores in place order: equal scores share a place,
    // and the next score takes the place after all of them (1, 1, 3).
    static std::vector<int> PlaceNumbers(const std::vector<int>& scores);
    void Remove_Cards_After_Reward_AD(int PlayerID);

    // ---- in-match panels, bound by the scene (ZandriManagerPanels.cpp) ---
    // No panel changes the time scale: the match goes on while one is open.
    void Action_Settings_Open();
    void Action_Settings_Close();
    void Action_Sound_Vibration();
    // The music switch changed: tap sound; the music follows it, stored.
    void Action_Music();
    void Action_Rules_Open();
    void Action_Rules_Close();
    // Restart reloads the match scene (the match options are process-wide,
    // so the same mode is played again); main menu and exit load the title.
    void Action_Restart();
    void Action_MainMenu();
    void Action_Exit_Open();
    void Action_Exit_Yes();
    void Action_Exit_No();
    // The device's back key: closes the topmost open panel (the winner
    // screen leaves to the title screen as Main Menu does); with nothing
    // open it asks whether to leave the match. A full-screen advertisement
    // on screen keeps the key to itself.
    void BackKeyPressed();

    // ---- rewarded-ad card change (ZandriManagerReward.cpp) --------------
    // The offer panel pauses game time (time scale 0) until it closes.
    void Action_Open_Video_Ad();
    void Action_Close_Video_Ad();
    void Show_Reward_Ad();
    // Subscribed to the advertisement manager's close notification.
    void OnRewardedComplete();
    // Closes the offer and deals up to two cards from the shared deck into
    // the current seat's hand.
    void RewardAdded();
    static constexpr int kRewardCards = 2;

protected:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine ScoreAnimation(int id);
    engine::Routine CardAnimation(SlotsGird slotsGird);

    void dealHandsAgainstComputer();
    void dealHandsMultiPlayer();
    void showHandFaces();
    void updateOfferButton();
    // The rewarded advertisement's state: nothing while no rewarded
    // advertisement object exists, otherwise whether it can be shown now.
    std::optional<bool> rewardedAdReadiness() const;
    // Rewarded-advertisement subscription, made on enable and undone on disable.
    void subscribeRewardedAd();
    void unsubscribeRewardedAd();
    // The steps of the end of the match that follow the result board
    // (interstitial advertisement, analytics).
    void afterResultBoard();

    void stopTurnTimer();
    // The part of a turn change after the seat is chosen: header, banner,
    // hands (dealt when `deal`), the computer's move, the timer, the save.
    void openTurn(bool deal);
    // Lays out the saved match instead of a new deal.
    void restoreMatch(const rules::SavedMatch& saved);
    // The hand-over cover (ZandriManagerHandOver.cpp).
    bool handOverWanted() const;
    void coverHand();
    void showHandOverCover(bool shown);
    // The end of the match: the saved match goes, the statistics take it.
    void matchFinished();
    // Time presentation (ZandriManagerTime.cpp).
    void startTurnClock();
    void showTimeLeft(int secondsLeft);
    void announceTimeUp(int seat);
    engine::Routine TimeUpRoutine(std::string seatName);
    // Scoring presentation (ZandriManagerScoreView.cpp).
    void placeLinePopup(const SlotsGird& line);
    void countScoreUp(int seat, int from, int to);
    void showSeatScore(int seat, int score);
    // Sound cues (ZandriManagerScoreView.cpp): the result, from the seats' scores.
    void playResultSound();
    engine::Routine CountUpRoutine(int seat, int from, int to, float seconds);
    engine::Routine PassWithoutCard();
    static void setPlayable(DraggingCard& card, bool playable);

    bool turnOpen_ = false;
    bool handCovered_ = false;
    // The turn being opened continues a saved match.
    bool continued_ = false;
    bool finishedRecorded_ = false;
    std::int32_t turnsOpened_ = 0;
    // Each seat's best single placement in this match.
    std::array<std::int32_t, rules::kMaxSeats> bestPlacement_{};
    // Without a time limit, the pass of a seat that holds no card.
    engine::RoutineHandle passWithoutCard_;
    engine::RoutineHandle timeUpNotice_;
    engine::RoutineHandle countUp_;
    // The colours of the bar and the number outside the last seconds.
    std::optional<engine::Color> timerFillColour_;
    std::optional<engine::Color> timeLeftColour_;
    std::uint64_t turnSerial_ = 0;
    // The manager the close notification was subscribed on, and the
    // subscription; kept so that leaving the scene never creates a manager
    // just to unsubscribe from it.
    engine::Ref<engine::Component> rewardedAdManager_;
    std::optional<std::size_t> rewardedSubscription_;
};

} // namespace Zandri
