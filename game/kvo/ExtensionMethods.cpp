/*
 * Crops a texture to a centred circle, and splits a text by a regular expression to return its
 * second piece. Both build new results and leave their inputs unchanged.
 */
#include "game/kvo/ExtensionMethods.h"

#include <cmath>
#include <regex>

engine::TexturePtr ExtensionMethods::RoundCrop(const engine::Texture& sourceTexture) {
    const int w = sourceTexture.width();
    const int h = sourceTexture.height();
    const std::vector<engine::Rgba> source = sourceTexture.getPixels();
    const float r = static_cast<float>(std::min(w, h)) * 0.5f;
    const float cx = static_cast<float>(w) * 0.5f;
    const float cy = static_cast<float>(h) * 0.5f;

    std::vector<engine::Rgba> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Without this check an empty source would be indexed out of bounds.
    if (!source.empty()) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float dy = static_cast<float>(y) - cy;
                const float dx = static_cast<float>(x) - cx;
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x);
                // For a 4x4 texture r is 2 around (2, 2): pixel (0, 2) lies at distance 2 and is
                // dropped, (1, 2) at distance 1 is kept.
                if (std::sqrt(dy * dy + dx * dx) < r) pixels[i] = source[i];
            }
        }
    }
    auto result = std::make_shared<engine::Texture>(w, h, sourceTexture.name());
    result->setPixels(pixels);
    return result;
}

std::string ExtensionMethods::JsonToString(const std::string& target, const std::string& s) {
    const std::regex pattern(s);
    std::vector<std::string> pieces;
    std::size_t pieceStart = 0;
    for (auto it = std::sregex_iterator(target.begin(), target.end(), pattern); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        const auto matchStart = static_cast<std::size_t>(match.position(0));
        pieces.push_back(target.substr(pieceStart, matchStart - pieceStart));
        // A group that took no part in the match adds no piece.
        for (std::size_t group = 1; group < match.size(); ++group)
            if (match[group].matched) pieces.push_back(match[group].str());
        pieceStart = matchStart + static_cast<std::size_t>(match.length(0));
        // Later matches cannot change the second piece. Splitting "a:b:c" at ":" returns "b" on
        // the second match, while "(:)" returns ":" on the first.
        if (pieces.size() >= 2) return pieces[1];
    }
    // The text after the last match is the final piece, so "a:b" yields "b"; with no match the
    // whole text is the only piece and the call throws.
    pieces.push_back(target.substr(std::min(pieceStart, target.size())));
    if (pieces.size() < 2)
        throw std::invalid_argument("ExtensionMethods::JsonToString: the pattern does not split the text");
    return pieces[1];
}
