#pragma once
// Start-up chain of the online services: dependency check, local defaults,
// fetch (cache expiration zero), activation, copy of six remote values into
// ADMOBCONSTANT, then MyAdManager::Instance().Init(). It runs once each time a
// RemoteConfig component first becomes active; every step after the first is
// a continuation on the main thread. Only the fetch information decides the
// outcome, never the state of the fetch task.
#include "engine/component.h"
#include "platform/online_core.h"
#include "platform/task.h"

class RemoteConfig : public engine::Component {
    ENGINE_COMPONENT(RemoteConfig)
public:
    // Result of the latest dependency check; UnavailableOther (7) until then.
    platform::online::DependencyStatus dependencyStatus = platform::online::DependencyStatus::UnavailableOther;

    // Completes when the fetch result has been handled.
    platform::Task<void> FetchDataAsync();

protected:
    void onStart() override;
    bool wantsUpdate() const override { return false; }

private:
    void InitializeFirebase();
    void FetchComplete();
};
