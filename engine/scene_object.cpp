/*
 * Stores local transforms and each object's own active flag; world values and activity in the
 * hierarchy are worked out by walking the parents at each call, so there is no cache to refresh.
 * Structural changes go through the scene graph. The engine is told when a subtree's activity
 * changes: before the change when switching off, after it when switching on.
 */
#include "engine/scene_object.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

SceneObject::SceneObject(EngineKey, Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive ancestor the flag changes but the subtree's effective state does not, so
    // no hooks run.
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    if (!active) {
        // Hooks see the object still active while it is being switched off.
        if (parentActive) engine_->objectDeactivating(*this);
        activeSelf_ = false;
    } else {
        activeSelf_ = true;
        if (parentActive) engine_->objectActivated(*this);
    }
}

// Kept at unit length because setRotation uses a conjugate as the inverse, which holds for unit
// quaternions only.
void SceneObject::setLocalRotation(Quat q) { localRotation_ = q.normalized(); }

Affine SceneObject::localToWorld() const {
    Affine local = Affine::trs(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 SceneObject::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void SceneObject::setPosition(Vec3 world) { localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world; }

Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void SceneObject::setRotation(Quat world) {
    localRotation_ = (parent_ ? parent_->rotation().conjugate() * world : world).normalized();
}

// Multiplies the scales per axis and ignores rotation, so under a rotated, unevenly scaled parent
// it only approximates what localToWorld does.
Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* p = parent_; p; p = p->parent_) s = scaleComponents(s, p->localScale_);
    return s;
}

void SceneObject::setParent(SceneObject* newParent, bool worldPositionStays) {
    // Returning here also keeps the sibling place, which a move would change to last.
    if (newParent == parent_) return;
    // Refuse cycles: an object can never become its own descendant.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("setParent would make '" + name_ + "' its own descendant");
    if (newParent && &newParent->engine() != engine_) throw std::invalid_argument("setParent across engines");

    // These four are read before the move, since each depends on the old parent chain.
    const bool wasActive = activeInHierarchy();
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();

    if (wasActive && newParent && !newParent->activeInHierarchy()) engine_->objectDeactivating(*this);

    engine_->sceneGraph().move(*this, newParent);

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::one();
        // World scale 6 under parent scale 3 stores 2; a zero parent scale cannot be divided out,
        // so the world value itself is stored.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // Comes last, so the hooks see the final parent and transform.
    if (!wasActive && activeInHierarchy()) engine_->objectActivated(*this);
}

std::size_t SceneObject::siblingCount() const { return engine_->sceneGraph().siblingCount(*this); }

int SceneObject::siblingIndex() const { return engine_->sceneGraph().siblingIndex(*this); }

void SceneObject::setSiblingIndex(int index) { engine_->sceneGraph().setSiblingIndex(*this, index); }

// True at any depth below the ancestor; an object is not a child of itself.
bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        // The first live match is final: with two children "A", the path "A/B" is looked up under
        // the first alone.
        for (auto* ch : cur->children_)
            if (ch->name_ == part && !ch->destroyRequested_) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path finds nothing, while "Panel/" still gives Panel.
    return cur == this ? nullptr : const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void SceneObject::copyValuesFrom(EngineKey, const SceneObject& original) {
    // Written straight to the flag, as setActive could run hooks.
    activeSelf_ = original.activeSelf_;
    tag_ = original.tag_;
    localPosition_ = original.localPosition_;
    localRotation_ = original.localRotation_;
    localScale_ = original.localScale_;
}

// The bit in kinds_ stays, since another component may share it; a stale bit costs only a
// fruitless search.
void SceneObject::eraseComponent(EngineKey, const Component& c) {
    std::erase_if(components_, [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->engineState(Component::EngineKey{}).object = this;
    kinds_ = static_cast<std::uint8_t>(kinds_ | c->kinds());
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Called once the component knows its object and getComponent can find it.
    engine_->componentAttached(ref);
}

} // namespace engine
