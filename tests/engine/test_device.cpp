/*
 * Checks the URL filter and the recording fake of the device interface. isWebUrl runs over a table
 * of accepted and refused addresses, then FakeDevice is driven through its calls and asked what it
 * recorded.
 */
#include "engine/device.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(IsWebUrl, AcceptsOnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1#f", true},
        {"HTTPS://Example.com", true},
        {"http://user:pw@host:8080/x", true},
        {"http://[::1]:80/", true},
        {"http://127.0.0.1", true},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"http:///path", false},
        {"https://:80", false},
        {"http://host:port/", false},
        {"http://exa mple.com", false},
        {"http://host/\n", false},
        {"example.com", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWebUrl(c.url), c.web) << c.url;
}

TEST(FakeDevice, RecordsCallsAndRefusesNonWebUrls) {
    FakeDevice device("id-1");
    device.vibrate();
    device.vibrate();
    EXPECT_TRUE(device.openUrl("https://example.com"));
    // A refused address returns false and goes to the refused list only, so the opened list
    // checked below still holds just the https one.
    EXPECT_FALSE(device.openUrl("market://details?id=x"));
    EXPECT_EQ(device.vibrations(), 2);
    EXPECT_EQ(device.openedUrls(), std::vector<std::string>{"https://example.com"});
    EXPECT_EQ(device.refusedUrls().size(), 1u);
    EXPECT_EQ(device.uniqueIdentifier(), "id-1");
    device.setIdentifier("id-2");
    EXPECT_EQ(device.uniqueIdentifier(), "id-2");
    EXPECT_FALSE(device.quitRequested());
    device.quit();
    EXPECT_TRUE(device.quitRequested());
}

} // namespace
} // namespace engine
