#pragma once
// Handlers for push-message registration tokens and incoming messages. No step
// of the game calls InitFCM; the component registers them itself at the end
// of its two-second start wait, and then asks for the token once.
#include "engine/component.h"
#include "engine/routine.h"
#include "platform/messaging.h"

class Notification : public engine::Component {
    ENGINE_COMPONENT(Notification)
public:
    // Subscribes the two handlers to the push-messaging client for the rest
    // of the engine's life; later calls on the same engine do nothing.
    void InitFCM();
    void OnTokenReceived(const void* sender, const platform::online::TokenReceivedEventArgs& token);
    void OnMessageReceived(const void* sender, const platform::online::MessageReceivedEventArgs& message);

protected:
    void onStart() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Routine StartWait();
    void GetTokenAsync();
};
