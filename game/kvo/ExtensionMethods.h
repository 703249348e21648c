#pragma once
// General helpers of the utility library: lists, textures and text.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/texture.h"

struct ExtensionMethods {
    // Permutes `list` in place by a forward Fisher-Yates pass with the engine's
    // shared random generator: for i from 0 to n-2, draw j in [i, n) and
    // exchange entries i and j (also when j == i). Lists of 0 or 1 entries draw
    // nothing; n entries draw exactly n-1 numbers.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int j = engine::random().range(i, n);
            Swap(list, i, j);
        }
    }

    // Exchanges two entries; an index outside the list throws std::out_of_range.
    template <class T>
    static void Swap(std::vector<T>& list, int index1, int index2) {
        const auto inside = [&](int index) { return index >= 0 && static_cast<std::size_t>(index) < list.size(); };
        if (!inside(index1) || !inside(index2))
            throw std::out_of_range("ExtensionMethods::Swap: index " +
                                    std::to_string(inside(index1) ? index2 : index1) + " outside a list of " +
                                    std::to_string(list.size()) + " entries");
        if (index1 == index2) return;
        T kept = std::move(list[static_cast<std::size_t>(index1)]);
        list[static_cast<std::size_t>(index1)] = std::move(list[static_cast<std::size_t>(index2)]);
        list[static_cast<std::size_t>(index2)] = std::move(kept);
    }

    // A new texture of the same size that keeps the pixels strictly inside
    // the circle of radius min(w, h) / 2 around (w / 2, h / 2), measured from
    // integer pixel coordinates (not pixel centres, so the circle leans one
    // pixel towards the bottom-left), and is transparent black elsewhere. The
    // source is not changed; a source without pixels reads as transparent.
    static engine::TexturePtr RoundCrop(const engine::Texture& sourceTexture);

    // Splits `target` at the matches of the regular expression `s` (the text
    // of each match's capture groups is kept as pieces of their own, between
    // the text before and after the match) and returns the second piece.
    // Throws std::invalid_argument when there are fewer than two pieces and
    // std::regex_error for a malformed pattern.
    static std::string JsonToString(const std::string& target, const std::string& s);
};
