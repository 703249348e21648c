#include "game/services/Notification.h"

#include "engine/engine.h"

namespace messaging = platform::online::messaging;

namespace {
// Subscriptions made by InitFCM last as long as the engine; the handlers only
// write to the log, so they need no component.
bool Subscribed = false;
engine::Engine* SubscribedEngine = nullptr;

// A registration token lets whoever holds it address this install, so the
// log (which tools and the driver read) shows only enough to tell tokens apart.
std::string RedactedToken(const std::string& token) {
    constexpr std::size_t kShown = 6;
    if (token.size() <= kShown) return std::string(token.size(), '*');
    return token.substr(0, kShown) + "... (" + std::to_string(token.size()) + " characters)";
}

void LogToken(const platform::online::TokenReceivedEventArgs& token) {
    engine::log().info("Received Registration Token: " + RedactedToken(token.token));
}
void LogMessage(const platform::online::MessageReceivedEventArgs& message) {
    engine::log().info("Received a new message from: " + message.message.from);
}
} // namespace

void Notification::InitFCM() {
    if (Subscribed && SubscribedEngine == &engine()) return;
    Subscribed = true;
    SubscribedEngine = &engine();
    messaging::subscribeTokenReceived(
        [](const void*, const platform::online::TokenReceivedEventArgs& t) { LogToken(t); });
    messaging::subscribeMessageReceived(
        [](const void*, const platform::online::MessageReceivedEventArgs& m) { LogMessage(m); });
}

void Notification::OnTokenReceived(const void*, const platform::online::TokenReceivedEventArgs& token) {
    LogToken(token);
}

void Notification::OnMessageReceived(const void*, const platform::online::MessageReceivedEventArgs& message) {
    LogMessage(message);
}

void Notification::onStart() { startRoutine(StartWait()); }

engine::Routine Notification::StartWait() {
    co_await engine::WaitForSeconds{2};
    InitFCM();
    GetTokenAsync();
}

void Notification::GetTokenAsync() {
    messaging::getTokenAsync().continueWithOnMainThread([](const platform::Task<std::string>& task) {
        if (task.status() == platform::TaskStatus::Completed)
            engine::log().info("GET TOKEN ASYNC " + RedactedToken(task.result()));
    });
}
