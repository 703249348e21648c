#include "engine/engine.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/copy_remap.h"
#include "engine/device.h"
#include "engine/background.h"
#include "engine/http.h"
#include "engine/prefs.h"
#include "engine/resources.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {
// A list that a pass over a subtree keeps while its hooks run, on storage the
// engine reuses. Passes nest (a hook can switch another object on or off), so
// each one takes the part past what the passes around it hold and gives it
// back when it ends: the storage grows to the deepest nesting once and no
// pass allocates after that. Entries are read by index, since a nested pass
// may move the storage.
template <class T>
class ScratchList {
public:
    explicit ScratchList(std::vector<T>& store) : store_(store), begin_(store.size()) {}
    ~ScratchList() { store_.resize(begin_); }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::size_t size() const { return store_.size() - begin_; }
    T operator[](std::size_t i) const { return store_[begin_ + i]; }

private:
    std::vector<T>& store_;
    std::size_t begin_;
};
} // namespace

Engine::Engine(EngineOptions options) : random_(options.seed), screenSize_(options.screenSize) {
    // The throw leaves current_ with the running engine: no destructor runs for an object whose
    // constructor threw, so nothing clears the pointer.
    if (current_) throw std::logic_error("another Engine is already running");
    current_ = this;
}

Engine::~Engine() {
    // Objects go first so that their hooks still find every service.
    for (SceneObject* r : std::vector<SceneObject*>(graph_.roots())) destroyNow(*r);
    // Hooks run by the loop above may have queued more destructions; they are carried out while
    // systems and services still exist.
    flushDestroyed();
    scheduler_.clear();
    // These are plain pointers into systems_, so they go before the systems they point to.
    systemOrder_.clear();
    systems_.clear();
    http_.reset();
    background_.reset();
    // Cleared last, so hooks and the destructors of systems and services run above can still use
    // Engine::current().
    current_ = nullptr;
}

void Engine::noEngine() { throw std::logic_error("no Engine is running"); }

std::size_t detail::nextSystemId() {
    // The counter is shared by the whole process, so an engine that never created a given system
    // can have an empty slot at its number.
    static std::atomic<std::size_t> next{0};
    return next++;
}

// ---- services ------------------------------------------------------------

PreferenceStore& Engine::prefs() {
    // After setPrefs with null, the next call builds a default store again. A reference kept from
    // an earlier call does not survive setPrefs.
    if (!prefs_) prefs_ = std::make_unique<PreferenceStore>(log_);
    return *prefs_;
}
void Engine::setPrefs(std::unique_ptr<PreferenceStore> prefs) { prefs_ = std::move(prefs); }

DeviceServices& Engine::device() {
    // Until the app sets a device, a FakeDevice stands in, so vibrations are only counted and URLs
    // only recorded.
    if (!device_) device_ = std::make_unique<FakeDevice>();
    return *device_;
}
void Engine::setDevice(std::unique_ptr<DeviceServices> device) { device_ = std::move(device); }

Resources& Engine::resources() {
    if (!resources_) resources_ = std::make_unique<Resources>();
    return *resources_;
}
void Engine::setResources(std::unique_ptr<Resources> resources) { resources_ = std::move(resources); }

BackgroundWorker& Engine::background() {
    if (!background_) background_ = std::make_unique<BackgroundWorker>(mainThread_);
    return *background_;
}

HttpClient& Engine::http() {
    if (!http_) http_ = std::make_unique<HttpClient>(mainThread_, &log_);
    return *http_;
}

// ---- objects -------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    SceneObject& o = graph_.create(*this, std::move(name));
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject& Engine::copyTree(const SceneObject& src, SceneObject* parent, bool isRoot, detail::CopyRemap& remap) {
    SceneObject& o = createObject(isRoot ? src.name() + "(Clone)" : src.name());
    remap.map(src, o);
    o.copyValuesFrom(SceneObject::EngineKey{}, src);
    if (parent) graph_.move(o, parent);
    for (const auto& c : src.components()) {
        if (state(*c).destroyRequested) continue;
        auto copy = c->clone();
        remap.map(*c, *copy);
        o.attach(SceneObject::EngineKey{}, std::move(copy));
    }
    for (const SceneObject* ch : src.children())
        if (!ch->isDestroyed()) copyTree(*ch, &o, false, remap);
    return o;
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
    if (&original.engine() != this) throw std::invalid_argument("instantiate: the original belongs to another engine");
    // While this count is above zero activateComponent only queues, so no hook of the copy runs
    // before its handles are remapped and it sits under its parent.
    ++building_;
    SceneObject* copy = nullptr;
    try {
        detail::CopyRemap remap;
        copy = &copyTree(original, nullptr, true, remap);
        remap.apply();
        if (parent) {
            // Structural move only: hooks have not run yet for the copy.
            graph_.move(*copy, parent);
            if (worldPositionStays) {
                // Set after the move, so the pose is worked out under the new parent. Only
                // position and rotation are matched to the original; the local scale stays as
                // copied.
                copy->setPosition(original.position());
                copy->setRotation(original.rotation());
            }
        }
    } catch (...) {
        // The count has to fall on this path too, or activateComponent would go on queueing and no
        // later component would be activated.
        endBuild();
        throw;
    }
    endBuild();
    return *copy;
}

// Only the outermost build activates anything. An instantiate inside a scene builder raises
// building_ from 1 to 2; its own endBuild brings it back to 1 and returns, and its components wait
// for the scene's endBuild.
void Engine::endBuild() {
    if (--building_ > 0) return;
    std::vector<QueuedComponent> pending;
    // Swapped out first, because hooks run below can start builds of their own that fill
    // pendingActivation_ again.
    pending.swap(pendingActivation_);
    // Freed entries must go before the sort, since the comparison reads each component's state.
    std::erase_if(pending, [](const QueuedComponent& q) { return !q.get(); });
    std::stable_sort(pending.begin(), pending.end(), [](const QueuedComponent& a, const QueuedComponent& b) {
        return state(*a.component).order < state(*b.component).order;
    });
    // An earlier hook in this loop can destroy or deactivate a later entry, so each one is checked
    // again just before its turn. One under an inactive parent is dropped here and picked up by
    // objectActivated later.
    for (const QueuedComponent& q : pending)
        if (Component* c = q.get(); c && !state(*c).destroyRequested && state(*c).object->activeInHierarchy())
            activateComponent(*c);
}

namespace {
// Marks an object and its descendants; no hook runs, so the tree is walked
// as it is.
void markSubtreeDestroyed(SceneObject& object, SceneObject::EngineKey key) {
    object.markDestroyRequested(key);
    for (SceneObject* ch : object.children()) markSubtreeDestroyed(*ch, key);
}
} // namespace

void Engine::destroy(SceneObject& object) {
    if (object.isDestroyed()) return;
    ++destroyRequests_;
    markSubtreeDestroyed(object, SceneObject::EngineKey{});
    destroyQueue_.push_back(object.instanceId());
}

void Engine::destroy(Component& component) {
    if (state(component).destroyRequested) return;
    ++destroyRequests_;
    state(component).destroyRequested = true;
    // With destroyRequested set this takes the component off its tick lists now, while its disable
    // and destroy hooks wait for flushDestroyed.
    updateTicking(component);
    destroyComponentQueue_.emplace_back(component);
}

void Engine::dontDestroyOnLoad(SceneObject& object) { object.root()->markSurvivesSceneLoads(SceneObject::EngineKey{}); }

void Engine::forEachObject(const std::function<void(SceneObject&)>& fn) const { graph_.forEachObject(fn); }

SceneObject* Engine::find(std::string_view pathOrName) const { return graph_.find(pathOrName); }

SceneObject* Engine::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.tag() == tag && o.activeInHierarchy()) found = &o;
    });
    return found;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

// ---- lifecycle -----------------------------------------------------------

void Engine::componentAttached(Component& c) {
    // The order number is unique within the engine and serves as both the sort key in endBuild and
    // the key by which tick lists add and remove. It and tickHooks must be set before activation,
    // which can reach updateTicking.
    state(c).order = nextComponentOrder_++;
    state(c).tickHooks = c.wantedTickHooks(Component::EngineKey{});
    if (state(c).object->activeInHierarchy()) activateComponent(c);
}

void Engine::activateComponent(Component& c) {
    if (building_ > 0) {
        pendingActivation_.emplace_back(c);
        return;
    }
    if (state(c).destroyRequested) return;
    if (!state(c).created) {
        state(c).created = true;
        c.callCreate(Component::EngineKey{});
    }
    // Everything is tested again because the create hook may have disabled or destroyed the
    // component or deactivated its object. One that disables itself there gets no enable hook
    // until it is enabled again.
    if (c.enabled() && !state(c).enabledCalled && !c.isDestroyed() && state(c).object->activeInHierarchy()) {
        state(c).enabledCalled = true;
        updateTicking(c);
        c.callEnable(Component::EngineKey{});
    }
    // The start hook is queued rather than called, and startQueued keeps a component switched off
    // and on before its start from being queued twice.
    if (c.enabled() && !state(c).started && !state(c).startQueued && !c.isDestroyed()) {
        state(c).startQueued = true;
        startQueue_.emplace_back(c);
    }
}

// The subtree and each object's components are listed before hooks run, as
// they stand then: what a hook adds is activated by its own path, and an
// object a hook switches off is passed over at its turn where `fn` says so.
template <class Fn>
void Engine::forEachComponentOfActiveSubtree(SceneObject& o, Fn&& fn) {
    ScratchList<SceneObject*> subtree(objectScratch_);
    SceneGraph::collectSubtree(o, objectScratch_, true);
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        SceneObject* so = subtree[i];
        ScratchList<Component*> comps(componentScratch_);
        for (auto& c : so->components()) componentScratch_.push_back(c.get());
        for (std::size_t k = 0; k < comps.size(); ++k) fn(*so, *comps[k]);
    }
}

void Engine::objectActivated(SceneObject& o) {
    forEachComponentOfActiveSubtree(o, [this](SceneObject& so, Component& c) {
        if (so.activeInHierarchy()) activateComponent(c);
    });
}

void Engine::objectDeactivating(SceneObject& o) {
    forEachComponentOfActiveSubtree(o, [this](SceneObject&, Component& c) {
        stopAllRoutines(c);
        disableComponent(c);
    });
}

void Engine::componentEnabledChanged(Component& c, bool enabled) {
    if (state(c).destroyRequested) return;
    if (enabled) {
        if (state(c).object->activeInHierarchy()) activateComponent(c);
    } else {
        disableComponent(c);
    }
}

void Engine::disableComponent(Component& c) {
    if (!state(c).enabledCalled) return;
    state(c).enabledCalled = false;
    updateTicking(c);
    c.callDisable(Component::EngineKey{});
}

// A component ticks only between its start and its destruction request, and only while its enable
// hook is in force. Call this after changing any of those flags.
void Engine::updateTicking(Component& c) {
    if (!state(c).tickHooks) return;
    if (!state(c).started || !state(c).enabledCalled || state(c).destroyRequested) {
        stopTicking(c);
        return;
    }
    if (state(c).tickHooks & kHookFixedUpdate) fixedTicking_.add(c, state(c).order);
    if (state(c).tickHooks & kHookUpdate) ticking_.add(c, state(c).order);
    if (state(c).tickHooks & kHookLateUpdate) lateTicking_.add(c, state(c).order);
}

void Engine::stopTicking(const Component& c) {
    if (state(c).tickHooks & kHookFixedUpdate) fixedTicking_.remove(state(c).order);
    if (state(c).tickHooks & kHookUpdate) ticking_.remove(state(c).order);
    if (state(c).tickHooks & kHookLateUpdate) lateTicking_.remove(state(c).order);
}

void Engine::runStartQueue() {
    std::vector<QueuedComponent> queue;
    // Components queued by the start hooks below land in the fresh queue and wait for the next
    // frame's pass.
    queue.swap(startQueue_);
    for (const QueuedComponent& q : queue) {
        Component* c = q.get();
        if (!c) continue; // freed while it waited
        // Cleared before the checks, so a component skipped as inactive can be queued again by its
        // next activation.
        state(*c).startQueued = false;
        if (c->isDestroyed() || state(*c).started) continue;
        // A component disabled before its first activation starts once enabled.
        if (!c->isActiveAndEnabled()) continue;
        // Must be set before updateTicking, which keeps a component that has not started off the
        // lists. It then ticks in this same frame.
        state(*c).started = true;
        updateTicking(*c);
        c->callStart(Component::EngineKey{});
    }
}

// ---- routines and invokes -----------------------------------------------

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    auto handle = routine.release();
    if (!handle) return {};
    if (state(owner).destroyRequested || !state(owner).object->activeInHierarchy()) {
        log_.error(std::string("Routine could not be started because the object '") + state(owner).object->name() +
                   "' is inactive");
        // release gave up ownership of the routine, so a refused one must be destroyed here or it
        // would leak.
        handle.destroy();
        return {};
    }
    return scheduler_.start(*this, owner, handle);
}

void Engine::stopRoutine(const RoutineHandle& handle) { scheduler_.stop(handle); }

void Engine::stopAllRoutines(Component& owner) { scheduler_.stopAll(owner); }

void Engine::scheduleInvoke(Component& owner, const std::string& name, float seconds, std::function<void()> fn) {
    if (state(owner).destroyRequested) return;
    scheduler_.schedule(owner, name, seconds, std::move(fn));
}

void Engine::cancelInvoke(Component& owner, const std::string* name) { scheduler_.cancel(owner, name); }

bool Engine::isInvoking(const Component& owner, const std::string& name) const {
    return scheduler_.isInvoking(owner, name);
}

// ---- scenes --------------------------------------------------------------

void Engine::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    catalogue_.add(buildIndex, std::move(name), std::move(builder));
}

void Engine::loadScene(int buildIndex) { catalogue_.request(buildIndex); }

void Engine::loadScene(std::string_view name) { catalogue_.request(name); }

Engine::ListenerId Engine::addSceneLoadedListener(std::function<void(int)> listener) {
    return catalogue_.addLoadedListener(std::move(listener));
}

void Engine::removeSceneLoadedListener(ListenerId id) { catalogue_.removeLoadedListener(id); }

void Engine::doSceneLoad(int buildIndex) {
    const SceneInfo* info = catalogue_.byIndex(buildIndex);
    if (!info) return;
    for (SceneObject* r : std::vector<SceneObject*>(graph_.roots()))
        if (!r->survivesSceneLoads() && !r->isDestroyed()) destroy(*r);
    flushDestroyed();
    catalogue_.setActive(buildIndex);
    ++building_;
    try {
        info->builder(*this);
    } catch (...) {
        endBuild();
        throw;
    }
    endBuild();
    catalogue_.notifyLoaded(buildIndex);
}

// ---- destruction ---------------------------------------------------------

void Engine::destroyComponentNow(Component& c) {
    updateTicking(c);
    stopAllRoutines(c);
    cancelInvoke(c, nullptr);
    disableComponent(c);
    if (state(c).created) c.callDestroy(Component::EngineKey{});
}

void Engine::destroyNow(SceneObject& object) {
    ScratchList<SceneObject*> subtree(objectScratch_);
    SceneGraph::collectSubtree(object, objectScratch_, false);
    ++destroyRequests_;
    for (std::size_t i = 0; i < subtree.size(); ++i) subtree[i]->markDestroyRequested(SceneObject::EngineKey{});
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto& c : subtree[i]->components()) {
            state(*c).destroyRequested = true;
            destroyComponentNow(*c);
        }
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* s : systemOrder_) s->onObjectDestroyed(*subtree[i]);
    // Detach the subtree root, then free every object of it.
    graph_.detach(object);
    for (std::size_t i = 0; i < subtree.size(); ++i) releaseObject(*subtree[i]);
}

void Engine::releaseObject(SceneObject& o) {
    // Off the tick list before they are freed, whatever their flags say.
    // Entries in the queues read as gone once freed; a queued destruction of
    // the object or a component goes with it.
    for (auto& c : o.components()) stopTicking(*c);
    graph_.release(o);
}

void Engine::flushDestroyed() {
    // Hooks may destroy more; keep going until nothing is queued.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<QueuedComponent> comps;
        comps.swap(destroyComponentQueue_);
        for (const QueuedComponent& q : comps) {
            Component* c = q.get();
            if (!c) continue; // went with its object
            SceneObject* o = state(*c).object;
            if (!o || o->isDestroyed()) continue; // goes with its object
            destroyComponentNow(*c);
            stopTicking(*c);
            o->eraseComponent(SceneObject::EngineKey{}, *c);
        }
        std::vector<std::uint64_t> ids;
        ids.swap(destroyQueue_);
        for (std::uint64_t id : ids) {
            // Gone already when an ancestor queued before it took it along.
            if (SceneObject* o = graph_.byId(id)) destroyNow(*o);
        }
    }
}

// ---- the frame -----------------------------------------------------------

void Engine::retryPendingSave() {
    // A store that could not be written (a full disk) keeps its values in
    // memory; it is tried again every few seconds of real time until it works.
    if (!prefs_ || !prefs_->savePending()) return;
    // Unscaled time keeps retries going while game time is slowed or stopped. With lastSaveRetry_
    // at 0, a save pending at 4 seconds waits until 10; a retry made at 12 is followed by one no
    // earlier than 22.
    const double now = time_.unscaledTimePrecise();
    if (now - lastSaveRetry_ < kSaveRetrySeconds) return;
    lastSaveRetry_ = now;
    prefs_->save();
}

template <class Fn>
void Engine::forEachSystem(Fn&& fn) {
    // Systems created during the pass (by a hook) join from the next one;
    // none is removed before the engine goes.
    const std::size_t n = systemOrder_.size();
    // Indexing stays valid when a hook creates a system and systemOrder_ reallocates, which would
    // break iterators.
    for (std::size_t i = 0; i < n; ++i) fn(*systemOrder_[i]);
}

template <void (Component::*Hook)(Component::EngineKey)>
void Engine::tick(TickList& list) {
    list.walk([](Component& c) { (c.*Hook)(Component::EngineKey{}); });
}

// The frame, in order. Each step is one call; the parts named here keep the
// lists they step.
void Engine::frame(float unscaledDelta) {
    if (insideFrame_) throw std::logic_error("Engine::frame called from inside a frame");
    insideFrame_ = true;
    struct Reset {
        bool& flag;
        // Runs on a throw as well; otherwise one throwing hook would make every later call of
        // frame fail the check above.
        ~Reset() { flag = false; }
    } reset{insideFrame_};

    const int fixedSteps = time_.advance(unscaledDelta);
    // The request is taken before the load runs, so a load asked for by the hooks or listeners of
    // this one waits for the next frame.
    if (std::optional<int> scene = catalogue_.takeRequest()) doSceneLoad(*scene);
    mainThread_.drain();
    retryPendingSave();

    input_.beginFrame();
    forEachSystem([](EngineSystem& s) { s.onInput(); }); // canvases, pointer events

    // Runs before the ticks, so components of a scene loaded above get their start hook and first
    // tick in this frame.
    runStartQueue();
    // With 3 steps due the whole fixed list is walked three times before the single update; with 0
    // it is skipped.
    for (int i = 0; i < fixedSteps; ++i) tick<&Component::callFixedUpdate>(fixedTicking_);
    tick<&Component::callUpdate>(ticking_);

    scheduler_.resumeRoutines(false);
    // Components destroyed earlier in the frame are still in memory, so the test tells the
    // scheduler which owners are already on their way out.
    scheduler_.runInvokes([](const Component& c) { return state(c).destroyRequested; });
    forEachSystem([](EngineSystem& s) { s.onTweens(); });
    tick<&Component::callLateUpdate>(lateTicking_);

    forEachSystem([](EngineSystem& s) { s.onPreRender(); }); // canvases, layout
    if (render_) render_();

    scheduler_.resumeRoutines(true);
    // Objects destroyed by the steps above stay allocated until here. If a step throws, this is
    // not reached and the queues keep their entries for a later flush.
    flushDestroyed();
}

} // namespace engine
