/*
 * Accepts or refuses a URL by cutting it into scheme, authority, host and port with views into the
 * caller's text. The fake device files the URL under opened or refused by that answer.
 */
#include "engine/device.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values other than EOF, and a plain char can be
               // negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}
} // namespace

bool isWebUrl(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7F;
        })) {
        return false;
    }
    std::string_view rest;
    if (startsWithNoCase(url, "http://")) rest = url.substr(7);
    else if (startsWithNoCase(url, "https://")) rest = url.substr(8);
    else return false;

    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Cutting through the last '@' keeps a colon in the user part from being read as the port:
    // "user:pw@host:80" leaves "host:80".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);

    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') { // IPv6 literal
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return false;
        port = after.empty() ? after : after.substr(1);
    } else {
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon + 1);
    }
    const bool portOk = std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    return !host.empty() && portOk;
}

bool FakeDevice::openUrl(const std::string& url) {
    if (!isWebUrl(url)) {
        refusedUrls_.push_back(url);
        return false;
    }
    openedUrls_.push_back(url);
    return true;
}

} // namespace engine
