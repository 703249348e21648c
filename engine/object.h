#pragma once
// Base of everything the engine owns (scene objects and components) and the
// checked handle that refers to one. A handle reads as none once its target has
// been destroyed, so holding one past the target's life is always safe.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct LifeBlock {
    Object* object = nullptr; // cleared when the object is destroyed
    bool alive() const { return object != nullptr; }
};

// While a tree is being copied, every handle copied along with it is noted,
// so that afterwards a handle that pointed into the original tree can be
// pointed at the corresponding part of the copy.
class CopyRemap;
extern thread_local CopyRemap* activeCopyRemap;
using RemapThunk = void (*)(void* handle, const CopyRemap& remap);
void noteCopiedHandle(void* handle, RemapThunk thunk);
void forgetCopiedHandle(void* handle);
Object* remappedTarget(const CopyRemap& remap, const Object* original);
} // namespace detail

// Thrown when code dereferences a handle whose target is gone.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Object {
public:
    Object();
    // A copy is a new object: it shares nothing with the original's identity.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    std::uint64_t instanceId() const { return instanceId_; }
    const std::shared_ptr<detail::LifeBlock>& lifeBlock() const { return life_; }

private:
    std::shared_ptr<detail::LifeBlock> life_;
    std::uint64_t instanceId_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) block_ = static_cast<const Object*>(target)->lifeBlock();
    }
    Ref(T& target) : Ref(&target) {}
    Ref(const Ref& other) : block_(other.block_), ptr_(other.ptr_) {
        if (detail::activeCopyRemap) detail::noteCopiedHandle(this, &remapThunk);
    }
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref& other) = default;
    Ref& operator=(Ref&& other) noexcept = default;
    ~Ref() {
        if (detail::activeCopyRemap) detail::forgetCopiedHandle(this);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : block_(other.block()), ptr_(other.get()) {
        if (!ptr_) block_.reset();
    }

    // The target, or nullptr once it has been destroyed.
    T* get() const { return block_ && block_->alive() ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    T& checked() const {
        T* p = get();
        if (!p) throw MissingReferenceError("the referenced object has been destroyed or was never set");
        return *p;
    }
    void reset() {
        block_.reset();
        ptr_ = nullptr;
    }

    const std::shared_ptr<detail::LifeBlock>& block() const { return block_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    static void remapThunk(void* handle, const detail::CopyRemap& remap) {
        if constexpr (std::is_base_of_v<Object, T>) {
            auto* self = static_cast<Ref*>(handle);
            T* target = self->get();
            if (!target) return;
            if (Object* copy = detail::remappedTarget(remap, static_cast<const Object*>(target)))
                if (T* typed = dynamic_cast<T*>(copy)) *self = Ref(typed);
        }
    }

    std::shared_ptr<detail::LifeBlock> block_;
    T* ptr_ = nullptr;
};

} // namespace engine
