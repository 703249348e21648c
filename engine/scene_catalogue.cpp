/*
 * Keeps the scene list, one pending load and the load listeners. A request is checked against the
 * list and only noted; takeRequest later hands it over and clears it, so each request is taken
 * once.
 */
#include "engine/scene_catalogue.h"

#include <algorithm>

namespace engine {

void SceneCatalogue::add(int buildIndex, std::string name, SceneBuilder builder) {
    if (byIndex(buildIndex))
        throw std::invalid_argument("scene index " + std::to_string(buildIndex) + " registered twice");
    // Growing and sorting the vector moves its entries, so pointers obtained from byIndex must not
    // be kept across an add.
    scenes_.push_back({buildIndex, std::move(name), std::move(builder)});
    std::sort(scenes_.begin(), scenes_.end(),
              [](const SceneInfo& a, const SceneInfo& b) { return a.buildIndex < b.buildIndex; });
}

const SceneInfo* SceneCatalogue::byIndex(int index) const {
    for (const auto& s : scenes_)
        if (s.buildIndex == index) return &s;
    return nullptr;
}

void SceneCatalogue::request(int buildIndex) {
    if (!byIndex(buildIndex)) throw SceneNotFoundError("no scene with build index " + std::to_string(buildIndex));
    // A second request before takeRequest replaces the first. An unknown scene throws earlier and
    // leaves the pending one as it was.
    pending_ = buildIndex;
}

void SceneCatalogue::request(std::string_view name) {
    for (const auto& s : scenes_)
        if (s.name == name) {
            pending_ = s.buildIndex;
            return;
        }
    throw SceneNotFoundError("no scene named '" + std::string(name) + "'");
}

std::optional<int> SceneCatalogue::takeRequest() {
    std::optional<int> request = pending_;
    pending_.reset();
    return request;
}

std::string SceneCatalogue::activeName() const {
    // With the initial active index of -1 and no scene registered under it, the name is empty.
    const SceneInfo* s = byIndex(active_);
    return s ? s->name : std::string();
}

SceneCatalogue::ListenerId SceneCatalogue::addLoadedListener(std::function<void(int)> listener) {
    loaded_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SceneCatalogue::removeLoadedListener(ListenerId id) {
    std::erase_if(loaded_, [id](auto& p) { return p.first == id; });
}

void SceneCatalogue::notifyLoaded(int buildIndex) const {
    // A copy: a listener may add or remove listeners.
    auto listeners = loaded_;
    for (auto& [id, fn] : listeners)
        if (fn) fn(buildIndex);
}

} // namespace engine
