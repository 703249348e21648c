/*
 * Turns checked asset paths into text, textures and sprites. A load of one asset from disk goes
 * through findFile, which validates the path and settles the extension, then readFile, which takes
 * in the whole file. loadTexture decodes those bytes, and loadSprite builds on it and keeps the
 * sprite in the map, while texts from disk are read again at each call. Failed lookups come back
 * as nullopt, null or an empty list.
 */
#include "engine/resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file is not a failure: it gives an empty string, while nullopt means it could not
    // be opened or read.
    if (in.bad()) return std::nullopt;
    return text;
}

// "a/b/c" gives "a/b"; a path without a slash gives an empty view, which matches the empty folder
// name in loadAllText.
std::string_view parentOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

std::string_view leafOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

bool Resources::isValidPath(std::string_view path) {
    // The length 3 is needed: without it the view would end before the NUL character, which would
    // then be let through.
    if (path.empty() || path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        const auto end = path.find('/', start);
        const std::string_view part = path.substr(start,
                                                  end == std::string_view::npos ? std::string_view::npos : end - start);
        // A leading, trailing or doubled slash shows up here as an empty part: "a//b" splits into
        // "a", "" and "b".
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<fs::path> Resources::findFile(std::string_view path, std::span<const char* const> extensions) const {
    if (root_.empty() || !isValidPath(path)) return std::nullopt;
    for (const char* extension : extensions) {
        // The extension is appended to the string, not replaced, so "notes.v2" looks for
        // "notes.v2.txt".
        fs::path candidate = root_ / fs::path(std::string(path) + extension);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

bool Resources::registerText(std::string_view path, std::string text) {
    if (!isValidPath(path)) return false;
    texts_.insert_or_assign(std::string(path), std::move(text));
    return true;
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    if (!isValidPath(path)) return std::nullopt;
    if (const auto it = texts_.find(path); it != texts_.end()) return it->second;
    const auto file = findFile(path, textExtensions);
    return file ? readFile(*file) : std::nullopt;
}

std::vector<TextAsset> Resources::loadAllText(std::string_view folder) const {
    if (!folder.empty() && !isValidPath(folder)) return {};
    // emplace keeps the first entry for a name, so registrations go in before files; the map's key
    // order also sorts the result.
    std::map<std::string, std::string> found;
    for (const auto& [path, text] : texts_) {
        if (parentOf(path) == folder) found.emplace(std::string(leafOf(path)), text);
    }
    if (!root_.empty()) {
        std::error_code ec;
        std::vector<fs::path> files;
        // A missing folder sets ec at once, so the loop is skipped and the registrations alone are
        // returned.
        for (fs::directory_iterator it(root_ / fs::path(std::string(folder)), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_regular_file(ec)) files.push_back(it->path());
        }
        // Extension order decides between files that share a name.
        for (const char* extension : textExtensions) {
            for (const auto& file : files) {
                if (file.extension() != extension || found.count(file.stem().string())) continue;
                // A file that can't be read leaves its name free, so one with a later extension
                // may still supply it.
                if (auto text = readFile(file)) found.emplace(file.stem().string(), std::move(*text));
            }
        }
    }
    std::vector<TextAsset> out;
    for (auto& [name, text] : found) out.push_back({name, std::move(text)});
    return out;
}

TexturePtr Resources::loadTexture(std::string_view path) const {
    const auto file = findFile(path, imageExtensions);
    if (!file) return nullptr;
    const auto bytes = readFile(*file);
    if (!bytes) return nullptr;
    auto texture = decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!texture) return nullptr;
    texture->setName(std::string(leafOf(path)));
    return std::make_shared<Texture>(std::move(*texture));
}

bool Resources::registerSprite(std::string_view name, SpritePtr sprite) {
    if (!isValidPath(name) || !sprite) return false;
    sprites_.insert_or_assign(std::string(name), std::move(sprite));
    return true;
}

SpritePtr Resources::loadSprite(std::string_view name) {
    if (const auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    auto texture = loadTexture(name);
    if (!texture) return nullptr;
    auto sprite = Sprite::fromTexture(std::move(texture), std::string(leafOf(name)));
    // Only a success is stored; after a failed load the next call tries the disk again.
    sprites_.emplace(std::string(name), sprite);
    return sprite;
}

} // namespace engine
