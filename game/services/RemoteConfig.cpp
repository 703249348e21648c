/*
 * Decides whether the ads start, and with which unit ids and switches. The chain begins in
 * onStart, and each continuation holds a handle to the component and stops when the component is
 * gone. Only a fetch that reports Success reaches MyAdManager; an unavailable dependency, a failed
 * fetch or a pending one ends in a log line at most and leaves ADMOBCONSTANT as it was.
 */
#include "game/services/RemoteConfig.h"

#include <ctime>

#include "engine/engine.h"
#include "game/services/ADMOBCONSTANT.h"
#include "game/services/MyAdManager.h"
#include "platform/remote_config.h"

namespace rc = platform::online::remote_config;

namespace {

// The default date-and-time text form: month/day/year hours:minutes:seconds, local time.
std::string DateTimeText(rc::Clock::time_point at) {
    // Fractions of a second are dropped by the conversion. With a four-digit year the text has 19
    // characters, well within the buffer; strftime returns 0 when a text does not fit, which would
    // give an empty string.
    const std::time_t seconds = rc::Clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &local);
    return std::string(buffer, n);
}

} // namespace

void RemoteConfig::onStart() {
    engine::Ref<RemoteConfig> me(this);
    platform::online::checkAndFixDependenciesAsync().continueWithOnMainThread(
        [me](const platform::Task<platform::online::DependencyStatus>& task) {
            if (!me) return;
            // The result is read only from a task that ended normally. A faulted or cancelled
            // check counts as UnavailableOther and so takes the error branch below.
            me->dependencyStatus = task.isCompleted() && !task.isFaulted() && !task.isCanceled()
                                       ? task.result()
                                       : platform::online::DependencyStatus::UnavailableOther;
            if (me->dependencyStatus == platform::online::DependencyStatus::Available) {
                me->InitializeFirebase();
            } else {
                me->engine().log().error("Could not resolve all Firebase dependencies: " +
                                         std::string(platform::online::dependencyStatusName(me->dependencyStatus)));
            }
        });
}

void RemoteConfig::InitializeFirebase() {
    engine().log().info("InitializeFirebase ");
    // Defaults answer for keys that have no remote value. The switches are given as text because
    // they are read back with booleanValue, and the ids start from what ADMOBCONSTANT holds now,
    // so an id without a remote value keeps its current setting.
    rc::Defaults defaults;
    defaults["Is_And_Banner_Show"] = "true";
    defaults["Is_And_Interstial_Show"] = "true";
    defaults["Is_And_Reward_Show"] = "true";
    defaults["And_Banner_ID"] = ADMOBCONSTANT::BANNERID;
    defaults["And_Interstial_ID"] = ADMOBCONSTANT::INTERSIALID;
    defaults["And_Reward_ID"] = ADMOBCONSTANT::REWARDID;
    engine::Ref<RemoteConfig> me(this);
    // The task's state is not looked at, so the fetch follows even if storing the defaults failed.
    rc::defaultInstance().setDefaultsAsync(defaults).continueWithOnMainThread([me](const platform::Task<void>&) {
        if (!me) return;
        me->engine().log().info("RemoteConfig configured and ready!");
        me->FetchDataAsync();
    });
}

platform::Task<void> RemoteConfig::FetchDataAsync() {
    engine().log().info("Fetching data...");
    // The copy captured below and the returned task share one state, so completing the copy
    // completes what the caller holds.
    platform::Task<void> handled;
    engine::Ref<RemoteConfig> me(this);
    rc::defaultInstance()
        .fetchAsync(std::chrono::seconds(0))
        .continueWithOnMainThread([me, handled](const platform::Task<void>&) mutable {
            if (me) me->FetchComplete();
            // Completed even when the component is gone, so a waiting caller is not left hanging.
            // Completion says that the fetch was handled, not that it succeeded.
            handled.complete();
        });
    return handled;
}

void RemoteConfig::FetchComplete() {
    rc::RemoteConfigClient& client = rc::defaultInstance();
    const rc::ConfigInfo info = client.info();
    engine::Log& log = engine().log();
    switch (info.lastFetchStatus) {
    case rc::LastFetchStatus::Success: {
        engine::Ref<RemoteConfig> me(this);
        // Copied so that the later log line reports this fetch, even if another one has finished
        // by then.
        const rc::Clock::time_point fetchTime = info.fetchTime;
        client.activateAsync().continueWithOnMainThread([me, fetchTime](const platform::Task<bool>&) {
            if (me)
                me->engine().log().info("Remote data loaded and ready (last fetch time " + DateTimeText(fetchTime) +
                                        ").");
        });
        ADMOBCONSTANT::BANNERID = client.getValue("And_Banner_ID").stringValue();
        ADMOBCONSTANT::INTERSIALID = client.getValue("And_Interstial_ID").stringValue();
        ADMOBCONSTANT::REWARDID = client.getValue("And_Reward_ID").stringValue();
        ADMOBCONSTANT::IsShowBanner = client.getValue("Is_And_Banner_Show").booleanValue();
        ADMOBCONSTANT::IsShowInterstial = client.getValue("Is_And_Interstial_Show").booleanValue();
        ADMOBCONSTANT::IsShowReward = client.getValue("Is_And_Reward_Show").booleanValue();
        // Comes after all six assignments, because the loads that Init leads to read these
        // switches and ids. After a repeated fetch this call does nothing, and new ids are used
        // the next time an ad is loaded or a banner view created.
        MyAdManager::Instance().Init();
        break;
    }
    // Only the two reasons below are logged; another reason passes silently. Ads are not started
    // from here.
    case rc::LastFetchStatus::Failure:
        if (info.lastFetchFailureReason == rc::FetchFailureReason::Throttled)
            log.info("Fetch throttled until " + DateTimeText(info.throttledEndTime));
        else if (info.lastFetchFailureReason == rc::FetchFailureReason::Error)
            log.info("Fetch failed for unknown reason");
        break;
    case rc::LastFetchStatus::Pending: log.info("Latest Fetch call still pending."); break;
    }
}
