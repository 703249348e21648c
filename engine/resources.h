#pragma once
// Assets loaded by path: text resources, textures and sprites. A path is
// relative, uses "/" and has no extension ("KVOData/AnimationData/EaseIn");
// it is looked up first among in-memory registrations, then under the root
// folder with the extensions below. Paths that are absolute or climb out of
// the root ("..") are refused. Main thread only.
#include "engine/texture.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextAsset {
    std::string name; // File name without folder and extension.
    std::string text;
};

class Resources {
public:
    static constexpr const char* textExtensions[] = {".txt", ".json", ".bytes"};
    static constexpr const char* imageExtensions[] = {".png", ".jpg", ".jpeg"};

    // Without a root only registrations are found.
    Resources() = default;
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    // True for a relative "/"-separated path without "..", "\\", ":" or empty parts.
    static bool isValidPath(std::string_view path);

    // Registrations with an invalid path are ignored and return false.
    bool registerText(std::string_view path, std::string text);
    std::optional<std::string> loadText(std::string_view path) const;
    // Every text directly in `folder` (registrations and files), sorted by name;
    // a registration hides a file of the same name.
    std::vector<TextAsset> loadAllText(std::string_view folder) const;

    // A texture from an image file under the root (decoded with decodeImage).
    TexturePtr loadTexture(std::string_view path) const;

    bool registerSprite(std::string_view name, SpritePtr sprite);
    // A registered sprite, else a sprite of the whole texture at that path
    // (which is then registered, so later loads return the same sprite).
    SpritePtr loadSprite(std::string_view name);

private:
    std::optional<std::filesystem::path> findFile(std::string_view path, std::span<const char* const> extensions) const;

    std::filesystem::path root_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, SpritePtr, std::less<>> sprites_;
};

} // namespace engine
