#pragma once
// Painted pictures and set texts kept in the data folder between runs, so
// that a start shows its first frame without painting it or opening a font.
// The file holds the pictures of the last start's first frame, under the
// identity of what made them (the program's version, its executable file
// and the fonts) and each picture's key.
//
// The file is checked as it is read and nothing in it can make the program
// fail: a file of another program or format, one that is damaged, truncated
// or larger than kMaxBytes is not used, and a picture whose checksum does
// not match is not taken; those pictures are painted afresh.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Paint.h"

namespace app {

// What a picture was made from: a painted picture's name, size and style,
// or a text's characters and how they were set.
struct ArtCacheKey {
    enum class Kind : std::uint32_t { Art = 0, Text = 1 };
    Kind kind = Kind::Art;
    std::string name; // the sprite name, or the text
    // Art: width, height, full screen and four-colour deck, the colour it
    // was painted in (packed). Text: pixel size, bold, wrap width, alignment
    // and outline.
    std::array<std::int32_t, 4> params{};
    float unit = 1; // pixels per logical pixel it was made at
    bool operator==(const ArtCacheKey&) const = default;

    static ArtCacheKey art(std::string_view name, int width, int height, float unit, bool fullScreen,
                           bool fourColourDeck, std::uint32_t tint) {
        return {Kind::Art,
                std::string(name),
                {width, height, fullScreen | fourColourDeck << 1, static_cast<std::int32_t>(tint)},
                unit};
    }
    static ArtCacheKey text(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align, int outline) {
        return {Kind::Text, std::string(text), {pixelSize, bold, wrapWidth, align + 16 * outline}, 1.0f};
    }
};

class ArtCache {
public:
    // A file larger than this is neither read nor written in full.
    static constexpr std::size_t kMaxBytes = std::size_t{24} << 20;
    static constexpr const char* kFileName = "art-cache.bin";

    // `identity` names what paints the pictures (see artIdentity()); a file
    // written under another identity is not used.
    explicit ArtCache(std::string identity) : identity_(std::move(identity)) {}

    // Reads `file`; false, with nothing cached, when it is missing or not
    // usable.
    bool load(const std::filesystem::path& file);
    // The cached picture for `key`; nothing when there is none or its
    // checksum does not match.
    SurfacePtr find(const ArtCacheKey& key) const;
    std::size_t size() const { return entries_.size(); }

    // Writes `pictures` (ARGB8888, as made) to `file` through a temporary
    // file renamed over it, so that a reader never sees half a file; stops
    // before kMaxBytes. False when the file cannot be written.
    bool save(const std::filesystem::path& file, const std::vector<std::pair<ArtCacheKey, SurfacePtr>>& pictures) const;

private:
    struct Entry {
        ArtCacheKey key;
        int width = 0, height = 0;
        std::size_t pixels = 0; // offset of the rows in bytes_
        std::uint64_t checksum = 0;
    };
    std::string identity_;
    std::vector<std::uint8_t> bytes_;
    std::vector<Entry> entries_;
};

// The identity of what paints: the program's version and the size and time
// of its executable and of each of `files` (the fonts), so that a new build
// or a changed font never shows an old picture.
std::string artIdentity(const std::vector<std::filesystem::path>& files);

} // namespace app
