#pragma once
// The engine: the one face the game sees of the parts that run it. It holds
// the services the game reaches through it (log, random generator,
// preferences, device, resources, HTTP), keeps the components' lifecycle (the
// hooks, the start queue, the tick list, deferred destruction) and runs the
// frame (Engine::frame in engine.cpp). Its parts, each with one job:
//
//   SceneGraph      owns the objects, the roots and the hierarchy's moves
//   Scheduler       timed routines and delayed invokes
//   SceneCatalogue  the scenes by build index and the load asked for
//   TickList        the components that tick, in creation order
//
// One Engine is current at a time; game code reaches it through
// Engine::current().
//
// Frame order: pending scene load, main-thread work, input and pointer events,
// first-activation hooks, fixed steps, ticks, routines and invokes, tweens,
// late ticks, layout and render, end-of-frame waits, deferred destruction.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene_catalogue.h"
#include "engine/scene_graph.h"
#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "engine/tick_list.h"
#include "engine/time.h"

namespace engine {

class DeviceServices;
class PreferenceStore;
class Resources;
class HttpClient;
class BackgroundWorker;
namespace detail {
class CopyRemap;
}

// Engine-wide machinery with per-frame work (UI events, tweens, layout).
// Created on first use through Engine::system<T>(), destroyed with the engine.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void onInput() {}     // after input state is updated
    virtual void onTweens() {}    // after routines and invokes
    virtual void onPreRender() {} // after late ticks, before render
    virtual void onObjectDestroyed(SceneObject&) {}
};

namespace detail {
std::size_t nextSystemId();
// A small number per system type, the index of its slot in every engine.
template <class T>
std::size_t systemId() {
    static const std::size_t id = nextSystemId();
    return id;
}
} // namespace detail

struct EngineOptions {
    Vec2 screenSize{720, 1280};
    std::uint64_t seed = 0;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running; throws std::logic_error when there is none.
    static Engine& current() {
        if (!current_) noEngine();
        return *current_;
    }
    static Engine* currentOrNull() { return current_; }

    // ---- services ----
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    PreferenceStore& prefs();
    void setPrefs(std::unique_ptr<PreferenceStore> prefs);
    DeviceServices& device();
    void setDevice(std::unique_ptr<DeviceServices> device);
    Resources& resources();
    void setResources(std::unique_ptr<Resources> resources);
    HttpClient& http();
    // Started on first use; main thread only.
    BackgroundWorker& background();

    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    template <class T>
    T& system() {
        if (T* found = findSystem<T>()) return *found;
        const std::size_t id = detail::systemId<T>();
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        if (systems_.size() <= id) systems_.resize(id + 1);
        systemOrder_.push_back(owned.get());
        systems_[id] = std::move(owned);
        return ref;
    }
    template <class T>
    T* findSystem() {
        const std::size_t id = detail::systemId<T>();
        return id < systems_.size() ? static_cast<T*>(systems_[id].get()) : nullptr;
    }

    // ---- objects ----
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Deep copy of an object tree (transforms, flags, components and their
    // fields). Handles in the copy that pointed into the original tree point
    // at the matching part of the copy; handles to anything outside stay as
    // they were. The copy's root is named after the original plus "(Clone)".
    // With a parent and !worldPositionStays the local values are kept.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                             bool worldPositionStays = false);
    // Deferred to the end of the frame; hooks run then.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // How many destructions have been asked so far, as a reference that
    // follows the count: a part that holds objects can tell that none was
    // asked while it ran.
    const std::uint64_t& destroyRequests() const { return destroyRequests_; }
    // Marks an object's root to survive scene loads.
    void dontDestroyOnLoad(SceneObject& object);

    const std::vector<SceneObject*>& roots() const { return graph_.roots(); }
    // Active objects only; "a/b" walks names from a root.
    SceneObject* find(std::string_view pathOrName) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        T* found = nullptr;
        forEachObject([&](SceneObject& o) {
            if (!found && o.activeInHierarchy()) found = o.getComponent<T>();
        });
        return found;
    }
    // Every object in hierarchy order (roots in order, depth first), inactive
    // ones included. Safe against changes the callback makes.
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;

    // ---- scenes ----
    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    const std::vector<SceneInfo>& scenes() const { return catalogue_.scenes(); }
    // The load happens at the start of the next frame. Unknown scenes throw
    // SceneNotFoundError at the call.
    void loadScene(int buildIndex);
    void loadScene(std::string_view name);
    bool sceneLoadPending() const { return catalogue_.pending(); }
    int activeSceneIndex() const { return catalogue_.active(); }
    std::string activeSceneName() const { return catalogue_.activeName(); }
    using ListenerId = SceneCatalogue::ListenerId;
    // Called after a scene's objects were created and enabled, before their
    // first-activation hooks; the argument is the build index.
    ListenerId addSceneLoadedListener(std::function<void(int)> listener);
    void removeSceneLoadedListener(ListenerId id);

    // ---- frames ----
    void frame(float unscaledDelta);
    void setRenderCallback(std::function<void()> render) { render_ = std::move(render); }
    bool insideFrame() const { return insideFrame_; }
    std::size_t routineCount() const { return scheduler_.routineCount(); }

    // ---- used by components and scene objects ----
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines(Component& owner);
    void scheduleInvoke(Component& owner, const std::string& name, float seconds, std::function<void()> fn);
    void cancelInvoke(Component& owner, const std::string* name);
    bool isInvoking(const Component& owner, const std::string& name) const;
    void componentAttached(Component& c);
    void objectActivated(SceneObject& o);
    void objectDeactivating(SceneObject& o);
    void componentEnabledChanged(Component& c, bool enabled);
    // The structure of the hierarchy, for scene objects' own moves.
    SceneGraph& sceneGraph() { return graph_; }

private:
    void activateComponent(Component& c);
    // Takes an enabled component off, with its disable hook (nothing if it
    // was not on).
    void disableComponent(Component& c);
    // Calls fn(object, component) for every component of the active part of
    // the subtree at `o`, listed before the first call.
    template <class Fn>
    void forEachComponentOfActiveSubtree(SceneObject& o, Fn&& fn);
    // Puts the component on the tick list or takes it off, as its state says.
    void updateTicking(Component& c);
    void stopTicking(const Component& c);
    template <class Fn>
    void forEachSystem(Fn&& fn);
    // Calls the hook of every component on its tick list.
    template <void (Component::*Hook)(Component::EngineKey)>
    void tick(TickList& list);
    static Component::EngineState& state(Component& c) { return c.engineState(Component::EngineKey{}); }
    static const Component::EngineState& state(const Component& c) { return c.engineState(Component::EngineKey{}); }
    void runStartQueue();
    void doSceneLoad(int buildIndex);
    void flushDestroyed();
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& c);
    void releaseObject(SceneObject& o);
    SceneObject& copyTree(const SceneObject& src, SceneObject* parent, bool isRoot, detail::CopyRemap& remap);
    void endBuild();

    static Engine* current_;
    [[noreturn]] static void noEngine();

    Time time_;
    Input input_;
    Log log_;
    Random random_;
    MainThreadQueue mainThread_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<DeviceServices> device_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<BackgroundWorker> background_;
    static constexpr double kSaveRetrySeconds = 10.0;
    double lastSaveRetry_ = 0.0;
    void retryPendingSave();
    Vec2 screenSize_;

    std::vector<std::unique_ptr<EngineSystem>> systems_; // by detail::systemId
    std::vector<EngineSystem*> systemOrder_;             // creation order

    // A component waiting in a queue; it reads as gone once it has been freed,
    // so freeing one never has to search the queues.
    struct QueuedComponent {
        Component* component;
        std::shared_ptr<detail::LifeBlock> life;
        explicit QueuedComponent(Component& c) : component(&c), life(c.lifeBlock()) {}
        Component* get() const { return life->alive() ? component : nullptr; }
    };

    SceneGraph graph_;
    Scheduler scheduler_{time_, log_};
    SceneCatalogue catalogue_;
    // One list per hook, of the components whose type overrides it.
    TickList fixedTicking_;
    TickList ticking_;
    TickList lateTicking_;
    std::vector<QueuedComponent> startQueue_;
    std::vector<QueuedComponent> pendingActivation_;
    std::vector<std::uint64_t> destroyQueue_; // instance ids, in the order asked
    std::vector<QueuedComponent> destroyComponentQueue_;
    // Storage for the lists that activation and destruction passes keep of a
    // subtree and of an object's components (see ScratchList in engine.cpp).
    std::vector<SceneObject*> objectScratch_;
    std::vector<Component*> componentScratch_;
    std::uint64_t nextComponentOrder_ = 0;
    std::uint64_t destroyRequests_ = 0;
    int building_ = 0;
    bool insideFrame_ = false;

    std::function<void()> render_;
};

// Shorthands for game code.
inline Log& log() { return Engine::current().log(); }
inline Random& random() { return Engine::current().random(); }
inline Time& gameTime() { return Engine::current().time(); }

} // namespace engine
