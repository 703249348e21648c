/*
 * Gives objects their identity and life flag, and keeps the per-thread record that redirects
 * handles inside a copied tree. A CopyRemap is constructed first, handles copied meanwhile
 * register themselves, originals are mapped to their copies, and apply then rewrites the handles.
 */
#include "engine/object.h"

#include <atomic>
#include <unordered_map>

#include "engine/copy_remap.h"

namespace engine {

namespace {
std::uint64_t nextInstanceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

Object::Object() : life_(std::make_shared<detail::LifeBlock>()), instanceId_(nextInstanceId()) { life_->object = this; }

Object::Object(const Object&) : Object() {}

// Handles share this block and may outlive the object; nulling the pointer makes them read as
// none.
Object::~Object() { life_->object = nullptr; }

namespace detail {

thread_local CopyRemap* activeCopyRemap = nullptr;

void noteCopiedHandle(void* handle, RemapThunk thunk) { activeCopyRemap->handles_[handle] = thunk; }

void forgetCopiedHandle(void* handle) { activeCopyRemap->handles_.erase(handle); }

Object* remappedTarget(const CopyRemap& remap, const Object* original) {
    auto it = remap.targets_.find(original);
    return it == remap.targets_.end() ? nullptr : it->second;
}

CopyRemap::CopyRemap() : previous_(activeCopyRemap) { activeCopyRemap = this; }

CopyRemap::~CopyRemap() {
    // apply may already have reinstated the previous remap, in which case there is nothing to
    // restore.
    if (activeCopyRemap == this) activeCopyRemap = previous_;
}

void CopyRemap::map(const Object& original, Object& copy) { targets_[&original] = &copy; }

void CopyRemap::apply() {
    // Stop noting first: the fix-ups themselves assign handles.
    activeCopyRemap = previous_;
    for (auto& [handle, thunk] : handles_) thunk(handle, *this);
    handles_.clear();
}

} // namespace detail

} // namespace engine
