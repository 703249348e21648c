#include "engine/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/copy_remap.h"
#include "engine/device.h"
#include "engine/background.h"
#include "engine/http.h"
#include "engine/prefs.h"
#include "engine/resources.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineOptions options) : random_(options.seed), screenSize_(options.screenSize) {
    if (current_) throw std::logic_error("another Engine is already running");
    current_ = this;
}

Engine::~Engine() {
    // Objects go first so that their hooks still find every service.
    for (SceneObject* r : std::vector<SceneObject*>(roots_)) destroyNow(*r);
    flushDestroyed();
    routines_.clear();
    invokes_.clear();
    systemOrder_.clear();
    systems_.clear();
    http_.reset();
    background_.reset();
    current_ = nullptr;
}

Engine& Engine::current() {
    if (!current_) throw std::logic_error("no Engine is running");
    return *current_;
}

// ---- services ------------------------------------------------------------

PreferenceStore& Engine::prefs() {
    if (!prefs_) prefs_ = std::make_unique<PreferenceStore>(log_);
    return *prefs_;
}
void Engine::setPrefs(std::unique_ptr<PreferenceStore> prefs) { prefs_ = std::move(prefs); }

DeviceServices& Engine::device() {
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
    if (!http_) http_ = std::make_unique<HttpClient>(mainThread_);
    return *http_;
}

// ---- objects -------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    objects_.emplace(o.instanceId(), std::move(owned));
    roots_.push_back(&o);
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject& Engine::copyTree(const SceneObject& src, SceneObject* parent, bool isRoot, detail::CopyRemap& remap) {
    SceneObject& o = createObject(isRoot ? src.name() + "(Clone)" : src.name());
    remap.map(src, o);
    o.activeSelf_ = src.activeSelf_;
    o.tag_ = src.tag_;
    o.localPosition_ = src.localPosition_;
    o.localRotation_ = src.localRotation_;
    o.localScale_ = src.localScale_;
    if (parent) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    for (const auto& c : src.components_) {
        if (c->destroyRequested_) continue;
        auto copy = c->clone();
        remap.map(*c, *copy);
        o.attach(std::move(copy));
    }
    for (const SceneObject* ch : src.children_)
        if (!ch->destroyRequested_) copyTree(*ch, &o, false, remap);
    return o;
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent, bool worldPositionStays) {
    if (&original.engine() != this) throw std::invalid_argument("instantiate: the original belongs to another engine");
    ++building_;
    SceneObject* copy = nullptr;
    try {
        detail::CopyRemap remap;
        copy = &copyTree(original, nullptr, true, remap);
        remap.apply();
        if (parent) {
            // Structural move only: hooks have not run yet for the copy.
            roots_.erase(std::remove(roots_.begin(), roots_.end(), copy), roots_.end());
            copy->parent_ = parent;
            parent->children_.push_back(copy);
            if (worldPositionStays) {
                copy->setPosition(original.position());
                copy->setRotation(original.rotation());
            }
        }
    } catch (...) {
        endBuild();
        throw;
    }
    endBuild();
    return *copy;
}

void Engine::endBuild() {
    if (--building_ > 0) return;
    std::vector<QueuedComponent> pending;
    pending.swap(pendingActivation_);
    std::erase_if(pending, [](const QueuedComponent& q) { return !q.get(); });
    std::stable_sort(pending.begin(), pending.end(), [](const QueuedComponent& a, const QueuedComponent& b) {
        return a.component->order_ < b.component->order_;
    });
    for (const QueuedComponent& q : pending)
        if (Component* c = q.get(); c && !c->destroyRequested_ && c->object_->activeInHierarchy()) activateComponent(*c);
}

void Engine::destroy(SceneObject& object) {
    if (object.destroyRequested_) return;
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree, false);
    for (SceneObject* o : subtree) o->destroyRequested_ = true;
    destroyQueue_.push_back(object.instanceId());
}

void Engine::destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    updateTicking(component);
    destroyComponentQueue_.emplace_back(component);
}

void Engine::dontDestroyOnLoad(SceneObject& object) { object.root()->persistent_ = true; }

void Engine::collectSubtree(SceneObject& o, std::vector<SceneObject*>& out, bool activeOnly) const {
    if (activeOnly && !o.activeSelf_) return;
    out.push_back(&o);
    for (SceneObject* ch : o.children_) collectSubtree(*ch, out, activeOnly);
}

void Engine::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::vector<SceneObject*> all;
    for (SceneObject* r : roots_) collectSubtree(*r, all, false);
    for (SceneObject* o : all)
        if (!o->destroyRequested_) fn(*o);
}

SceneObject* Engine::find(std::string_view pathOrName) const {
    if (pathOrName.empty()) return nullptr;
    if (pathOrName.find('/') != std::string_view::npos) {
        const auto slash = pathOrName.find('/');
        const std::string_view head = pathOrName.substr(0, slash);
        for (SceneObject* r : roots_) {
            if (r->name_ != head || r->destroyRequested_) continue;
            SceneObject* o = r->find(pathOrName.substr(slash + 1));
            if (o && o->activeInHierarchy()) return o;
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.name_ == pathOrName && o.activeInHierarchy()) found = &o;
    });
    return found;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.tag_ == tag && o.activeInHierarchy()) found = &o;
    });
    return found;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.tag_ == tag && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

// ---- lifecycle -----------------------------------------------------------

void Engine::componentAttached(Component& c) {
    c.order_ = nextComponentOrder_++;
    c.wantsTicks_ = c.wantsUpdate();
    if (c.object_->activeInHierarchy()) activateComponent(c);
}

void Engine::activateComponent(Component& c) {
    if (building_ > 0) {
        pendingActivation_.emplace_back(c);
        return;
    }
    if (c.destroyRequested_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    if (c.enabled_ && !c.enabledCalled_ && !c.isDestroyed() && c.object_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        updateTicking(c);
        c.onEnable();
    }
    if (c.enabled_ && !c.started_ && !c.startQueued_ && !c.isDestroyed()) {
        c.startQueued_ = true;
        startQueue_.emplace_back(c);
    }
}

void Engine::objectActivated(SceneObject& o) {
    std::vector<SceneObject*> subtree;
    collectSubtree(o, subtree, true);
    for (SceneObject* so : subtree) {
        std::vector<Component*> comps;
        for (auto& c : so->components_) comps.push_back(c.get());
        for (Component* c : comps)
            if (so->activeInHierarchy()) activateComponent(*c);
    }
}

void Engine::objectDeactivating(SceneObject& o) {
    std::vector<SceneObject*> subtree;
    collectSubtree(o, subtree, true);
    for (SceneObject* so : subtree) {
        std::vector<Component*> comps;
        for (auto& c : so->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            stopAllRoutines(*c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                updateTicking(*c);
                c->onDisable();
            }
        }
    }
}

void Engine::componentEnabledChanged(Component& c, bool enabled) {
    if (c.destroyRequested_) return;
    if (enabled) {
        if (c.object_->activeInHierarchy()) activateComponent(c);
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        updateTicking(c);
        c.onDisable();
    }
}

void Engine::updateTicking(Component& c) {
    const bool ticks = c.wantsTicks_ && c.started_ && c.enabledCalled_ && !c.destroyRequested_;
    if (ticks)
        ticking_.add(c, c.order_);
    else
        ticking_.remove(c.order_);
}

void Engine::reparented(SceneObject&, SceneObject*) {}

void Engine::runStartQueue() {
    std::vector<QueuedComponent> queue;
    queue.swap(startQueue_);
    for (const QueuedComponent& q : queue) {
        Component* c = q.get();
        if (!c) continue;  // freed while it waited
        c->startQueued_ = false;
        if (c->isDestroyed() || c->started_) continue;
        // A component disabled before its first activation starts once enabled.
        if (!c->isActiveAndEnabled()) continue;
        c->started_ = true;
        updateTicking(*c);
        c->onStart();
    }
}

// ---- routines ------------------------------------------------------------

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    auto handle = routine.release();
    if (!handle) return {};
    if (owner.destroyRequested_ || !owner.object_->activeInHierarchy()) {
        log_.error(std::string("Routine could not be started because the object '") + owner.object_->name() +
                   "' is inactive");
        handle.destroy();
        return {};
    }
    handle.promise().engine = this;
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = &owner;
    routines_.push_back(state);
    resume(*state);
    return RoutineHandle(state);
}

void Engine::resume(RoutineState& s) {
    if (s.finished() || !s.handle) return;
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.handle.done()) {
        s.done = true;
        if (auto err = s.handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                log_.error(std::string("Routine on '") + s.owner->gameObject().name() + "' failed: " + e.what());
            } catch (...) {
                log_.error("Routine on '" + s.owner->gameObject().name() + "' failed");
            }
        }
    }
    if (s.finished()) {
        s.handle.destroy();
        s.handle = {};
    }
}

void Engine::stopRoutine(const RoutineHandle& handle) {
    auto s = handle.state();
    if (!s || s->finished()) return;
    s->stopped = true;
    // A routine that stops itself is destroyed when it next suspends.
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Engine::stopAllRoutines(Component& owner) {
    for (auto& s : routines_)
        if (s->owner == &owner && !s->finished()) stopRoutine(RoutineHandle(s));
}

std::size_t Engine::routineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->finished(); }));
}

void Engine::runRoutines(bool endOfFrame) {
    const std::uint64_t frame = time_.frameCount();
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The vector may grow while we resume, but nothing leaves it before
        // the sweep below, so the state itself stays put.
        RoutineState* s = routines_[i].get();
        if (s->finished() || !s->handle) continue;
        const RoutineWait& w = s->handle.promise().wait;
        bool ready = false;
        using K = RoutineWait::Kind;
        if (endOfFrame) {
            ready = w.kind == K::EndOfFrame && frame >= w.frame;
        } else if (frame > w.frame) {
            switch (w.kind) {
                case K::Seconds: ready = time_.timePrecise() >= w.until; break;
                case K::SecondsRealtime: ready = time_.unscaledTimePrecise() >= w.until; break;
                case K::NextFrame: ready = true; break;
                case K::Until: ready = !w.predicate || w.predicate(); break;
                case K::EndOfFrame:
                case K::None: break;
            }
        }
        if (ready && !s->finished()) resume(*s);
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished(); });
}

// ---- invokes -------------------------------------------------------------

void Engine::scheduleInvoke(Component& owner, const std::string& name, float seconds, std::function<void()> fn) {
    if (owner.destroyRequested_) return;
    auto inv = std::make_shared<PendingInvoke>();
    inv->owner = &owner;
    inv->ownerLife = owner.lifeBlock();
    inv->name = name;
    inv->at = time_.timePrecise() + std::max(0.0f, seconds);
    inv->frame = time_.frameCount();
    inv->fn = std::move(fn);
    invokes_.push_back(std::move(inv));
}

void Engine::cancelInvoke(Component& owner, const std::string* name) {
    for (auto& inv : invokes_)
        if (inv->owner == &owner && (!name || inv->name == *name)) inv->cancelled = true;
}

bool Engine::isInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& inv) {
        return !inv->cancelled && inv->owner == &owner && inv->name == name;
    });
}

void Engine::runInvokes() {
    const double now = time_.timePrecise();
    const std::uint64_t frame = time_.frameCount();
    std::vector<std::shared_ptr<PendingInvoke>>& due = dueInvokes_;
    due.clear();
    for (auto& inv : invokes_)
        if (!inv->cancelled && frame > inv->frame && now >= inv->at) due.push_back(inv);
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->at < b->at; });
    for (auto& inv : due) {
        // An earlier invoke of this batch may have cancelled this one.
        if (inv->cancelled) continue;
        inv->cancelled = true;
        if (!inv->ownerLife->alive() || inv->owner->destroyRequested_) continue;
        if (inv->fn) inv->fn();
    }
    due.clear();
    std::erase_if(invokes_, [](const auto& inv) { return inv->cancelled || !inv->ownerLife->alive(); });
}

// ---- scenes --------------------------------------------------------------

void Engine::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    if (sceneByIndex(buildIndex)) throw std::invalid_argument("scene index " + std::to_string(buildIndex) + " registered twice");
    scenes_.push_back({buildIndex, std::move(name), std::move(builder)});
    std::sort(scenes_.begin(), scenes_.end(), [](const SceneInfo& a, const SceneInfo& b) { return a.buildIndex < b.buildIndex; });
}

const SceneInfo* Engine::sceneByIndex(int index) const {
    for (const auto& s : scenes_)
        if (s.buildIndex == index) return &s;
    return nullptr;
}

void Engine::loadScene(int buildIndex) {
    if (!sceneByIndex(buildIndex)) throw SceneNotFoundError("no scene with build index " + std::to_string(buildIndex));
    pendingScene_ = buildIndex;
}

void Engine::loadScene(std::string_view name) {
    for (const auto& s : scenes_)
        if (s.name == name) {
            pendingScene_ = s.buildIndex;
            return;
        }
    throw SceneNotFoundError("no scene named '" + std::string(name) + "'");
}

std::string Engine::activeSceneName() const {
    const SceneInfo* s = sceneByIndex(activeScene_);
    return s ? s->name : std::string();
}

Engine::ListenerId Engine::addSceneLoadedListener(std::function<void(int)> listener) {
    sceneLoaded_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Engine::removeSceneLoadedListener(ListenerId id) {
    std::erase_if(sceneLoaded_, [id](auto& p) { return p.first == id; });
}

void Engine::doSceneLoad(int buildIndex) {
    const SceneInfo* info = sceneByIndex(buildIndex);
    if (!info) return;
    for (SceneObject* r : std::vector<SceneObject*>(roots_))
        if (!r->persistent_ && !r->destroyRequested_) destroy(*r);
    flushDestroyed();
    activeScene_ = buildIndex;
    ++building_;
    try {
        info->builder(*this);
    } catch (...) {
        endBuild();
        throw;
    }
    endBuild();
    auto listeners = sceneLoaded_;
    for (auto& [id, fn] : listeners)
        if (fn) fn(buildIndex);
}

// ---- destruction ---------------------------------------------------------

void Engine::destroyComponentNow(Component& c) {
    updateTicking(c);
    stopAllRoutines(c);
    cancelInvoke(c, nullptr);
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
    if (c.created_) c.onDestroy();
}

void Engine::destroyNow(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree, false);
    for (SceneObject* o : subtree) o->destroyRequested_ = true;
    for (SceneObject* o : subtree)
        for (auto& c : o->components_) {
            c->destroyRequested_ = true;
            destroyComponentNow(*c);
        }
    for (SceneObject* o : subtree)
        for (auto* s : systemOrder_) s->onObjectDestroyed(*o);
    // Detach the subtree root, then free every object of it.
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    object.parent_ = nullptr;
    for (SceneObject* o : subtree) releaseObject(o);
}

void Engine::releaseObject(SceneObject* o) {
    // Off the tick list before they are freed, whatever their flags say.
    // Entries in the queues read as gone once freed; a queued destruction of
    // the object or a component goes with it.
    for (auto& c : o->components_) ticking_.remove(c->order_);
    auto node = objects_.extract(o->instanceId());
    // node frees the object and its components here.
}

void Engine::flushDestroyed() {
    // Hooks may destroy more; keep going until nothing is queued.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<QueuedComponent> comps;
        comps.swap(destroyComponentQueue_);
        for (const QueuedComponent& q : comps) {
            Component* c = q.get();
            if (!c) continue;  // went with its object
            SceneObject* o = c->object_;
            if (!o || o->destroyRequested_) continue;  // goes with its object
            destroyComponentNow(*c);
            ticking_.remove(c->order_);
            std::erase_if(o->components_, [c](auto& p) { return p.get() == c; });
        }
        std::vector<std::uint64_t> ids;
        ids.swap(destroyQueue_);
        for (std::uint64_t id : ids) {
            // Gone already when an ancestor queued before it took it along.
            auto it = objects_.find(id);
            if (it != objects_.end()) destroyNow(*it->second);
        }
    }
}

// ---- the frame -----------------------------------------------------------

void Engine::retryPendingSave() {
    // A store that could not be written (a full disk) keeps its values in
    // memory; it is tried again every few seconds of real time until it works.
    if (!prefs_ || !prefs_->savePending()) return;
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
    for (std::size_t i = 0; i < n; ++i) fn(*systemOrder_[i]);
}

void Engine::frame(float unscaledDelta) {
    if (insideFrame_) throw std::logic_error("Engine::frame called from inside a frame");
    insideFrame_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{insideFrame_};

    const int fixedSteps = time_.advance(unscaledDelta);

    if (pendingScene_) {
        const int index = *pendingScene_;
        pendingScene_.reset();
        doSceneLoad(index);
    }

    mainThread_.drain();
    retryPendingSave();
    input_.beginFrame();
    forEachSystem([](EngineSystem& s) { s.onInput(); });

    runStartQueue();

    auto tick = [this](void (Component::*hook)()) { ticking_.walk([hook](Component& c) { (c.*hook)(); }); };
    for (int i = 0; i < fixedSteps; ++i) tick(&Component::onFixedUpdate);
    tick(&Component::onUpdate);

    runRoutines(false);
    runInvokes();

    forEachSystem([](EngineSystem& s) { s.onTweens(); });

    tick(&Component::onLateUpdate);

    forEachSystem([](EngineSystem& s) { s.onPreRender(); });
    if (render_) render_();

    runRoutines(true);
    flushDestroyed();
}

} // namespace engine
