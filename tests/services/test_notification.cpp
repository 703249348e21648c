/*
 * Hands a token and a message straight to the Notification component's handlers, then reads the
 * engine log to check that the whole token appears in no entry while a shortened form and the
 * sender do.
 */
#include <gtest/gtest.h>

#include "game/services/Notification.h"
#include "services_fixture.h"

namespace {

using services_test::ServicesTest;

TEST_F(ServicesTest, RegistrationTokensAreLoggedOnlyInPart) {
    auto& notification = engine.createObject("Notification").addComponent<Notification>();
    const std::string token = "fMEPUSH-0123456789abcdefghijklmnopqrstuvwxyz";
    notification.OnTokenReceived(nullptr, platform::online::TokenReceivedEventArgs{token});
    notification.OnMessageReceived(nullptr, platform::online::MessageReceivedEventArgs{{"sender-42", "message-1"}});
    run.runFor(3); // the component's own start-up asks for the token too

    bool sawToken = false;
    for (const auto& e : engine.log().entries()) {
        EXPECT_EQ(e.text.find(token), std::string::npos) << e.text;
        // rfind from position 0 is a prefix test, and fMEPUS is the token's first six characters.
        if (e.text.rfind("Received Registration Token: fMEPUS... (", 0) == 0) sawToken = true;
    }
    EXPECT_TRUE(sawToken);
    EXPECT_TRUE(has(infos(), "Received a new message from: sender-42"));
}

} // namespace
