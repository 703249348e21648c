#pragma once
// Simulated push-messaging client. The registration token is made once per
// install and kept in the engine's preference store. Subscribing to
// tokenReceived delivers the token on the next main-thread drain; messages
// arrive through the test control platform::pushMessage.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/task.h"

namespace platform::online::messaging {

struct Message {
    std::string from;
    std::string messageId;
};

} // namespace platform::online::messaging

namespace platform::online {

struct TokenReceivedEventArgs {
    std::string token;
};
struct MessageReceivedEventArgs {
    messaging::Message message;
};

namespace messaging {

using TokenHandler = std::function<void(const void* sender, const TokenReceivedEventArgs&)>;
using MessageHandler = std::function<void(const void* sender, const MessageReceivedEventArgs&)>;

std::size_t subscribeTokenReceived(TokenHandler handler);
std::size_t subscribeMessageReceived(MessageHandler handler);
void unsubscribe(std::size_t id);

Task<std::string> getTokenAsync();

inline constexpr const char* tokenPrefKey = "platform.messaging.token";

} // namespace messaging
} // namespace platform::online
