#include "game/shell/SaveNotice.h"

#include "engine/engine.h"
#include "engine/prefs.h"
#include "game/kvo/ToastMessage.h"
#include "game/match/MatchArchive.h"
#include "platform/ads.h"

void SaveNotice::onCreate() {
    if (!Instance) {
        Instance = this;
        engine().dontDestroyOnLoad(gameObject());
    } else if (Instance.get() != this) {
        engine().destroy(gameObject());
    }
}

void SaveNotice::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

std::string SaveNotice::currentNotice() const {
    const std::string prefs = engine().prefs().notice();
    const std::string archive = Zandri::MatchArchive::of(engine()).notice();
    if (prefs.empty()) return archive;
    return archive.empty() ? prefs : prefs + " " + archive;
}

void SaveNotice::onUpdate() {
    if (Instance.get() != this) return;
    const bool prefsFailing = engine().prefs().savePending();
    const bool archiveFailing = Zandri::MatchArchive::of(engine()).saveFailing();
    // A new failure is told; one already told stays quiet until it has
    // cleared, so a store that keeps failing does not repeat itself.
    if ((prefsFailing && !prefsTold_) || (archiveFailing && !archiveTold_)) waiting_ = true;
    prefsTold_ = prefsFailing;
    archiveTold_ = archiveFailing;
    if (!prefsFailing && !archiveFailing) waiting_ = false;
    // A full-screen ad or the consent form would hide the notice: it waits
    // until the game shows again.
    if (!waiting_ || platform::ads::MobileAds::isFullScreenContentShowing()) return;
    waiting_ = false;
    ++shown_;
    KVO::ToastMessage::Instance().showToastOnUiThread(currentNotice());
}
