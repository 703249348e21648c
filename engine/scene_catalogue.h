#pragma once
// The scenes an engine can load, by build index and name; the load asked for
// and not yet made; the scene loaded last; and who wants to hear of a load.
// The load itself (clearing the old objects, building the new ones) is the
// engine's.
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

struct SceneInfo {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
};

class SceneNotFoundError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class SceneCatalogue {
public:
    using ListenerId = std::size_t;

    // Throws std::invalid_argument for a build index registered before.
    void add(int buildIndex, std::string name, SceneBuilder builder);
    // In ascending build index.
    const std::vector<SceneInfo>& scenes() const { return scenes_; }
    const SceneInfo* byIndex(int index) const;

    // Unknown scenes throw SceneNotFoundError.
    void request(int buildIndex);
    void request(std::string_view name);
    bool pending() const { return pending_.has_value(); }
    // The load asked for, if any, which is no longer pending afterwards.
    std::optional<int> takeRequest();

    int active() const { return active_; }
    void setActive(int buildIndex) { active_ = buildIndex; }
    std::string activeName() const;

    ListenerId addLoadedListener(std::function<void(int)> listener);
    void removeLoadedListener(ListenerId id);
    // Tells every listener (as they were when the call began) of a load.
    void notifyLoaded(int buildIndex) const;

private:
    std::vector<SceneInfo> scenes_;
    std::optional<int> pending_;
    int active_ = -1;
    std::vector<std::pair<ListenerId, std::function<void(int)>>> loaded_;
    ListenerId nextListener_ = 1;
};

} // namespace engine
