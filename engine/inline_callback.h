#pragma once
// A move-only `void()` callable that keeps callables of up to `Capacity`
// bytes inside itself, so that storing the usual lambda (a few handles and
// values) allocates nothing; a larger one, or one whose move may throw, is
// kept on the heap. An empty std::function or null function pointer makes an
// empty callback.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <std::size_t Capacity>
class InlineCallback {
public:
    InlineCallback() = default;
    InlineCallback(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineCallback> &&
             std::is_invocable_r_v<void, std::remove_cvref_t<F>&>) InlineCallback(F&& f) {
        construct(std::forward<F>(f));
    }
    InlineCallback(InlineCallback&& other) noexcept { take(other); }
    InlineCallback& operator=(InlineCallback&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    InlineCallback& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    InlineCallback(const InlineCallback&) = delete;
    InlineCallback& operator=(const InlineCallback&) = delete;
    ~InlineCallback() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Calling an empty callback throws std::bad_function_call.
    void operator()() {
        if (!ops_) throw std::bad_function_call();
        ops_->call(storage_);
    }
    void reset() noexcept {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }
    // Stores `f` as the constructor from it does, in an empty callback (a
    // full one is emptied first), without the move of a temporary.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineCallback> &&
             std::is_invocable_r_v<void, std::remove_cvref_t<F>&>) void emplace(F&& f) {
        reset();
        construct(std::forward<F>(f));
    }
    // Whether the callable sits inside (false for an empty one).
    bool storedInline() const { return ops_ && ops_->isInline; }

private:
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class R, class... A>
    struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

    struct Ops {
        void (*call)(void*);
        void (*move)(void* from, void* to) noexcept; // constructs at `to`, leaves `from` destroyed
        void (*destroy)(void*) noexcept;
        bool isInline;
    };

    template <class Fn>
    static constexpr bool kInline =
        sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Fn>;

    template <class Fn>
    static constexpr Ops kInlineOps{
        [](void* s) { (*std::launder(static_cast<Fn*>(s)))(); },
        [](void* from, void* to) noexcept {
            Fn* f = std::launder(static_cast<Fn*>(from));
            ::new (to) Fn(std::move(*f));
            f->~Fn();
        },
        [](void* s) noexcept { std::launder(static_cast<Fn*>(s))->~Fn(); },
        true,
    };
    template <class Fn>
    static constexpr Ops kHeapOps{
        [](void* s) { (**std::launder(static_cast<Fn**>(s)))(); },
        [](void* from, void* to) noexcept { ::new (to) Fn*(*std::launder(static_cast<Fn**>(from))); },
        [](void* s) noexcept { delete *std::launder(static_cast<Fn**>(s)); },
        false,
    };

    template <class F>
    void construct(F&& f) {
        using Fn = std::remove_cvref_t<F>;
        if constexpr (std::is_pointer_v<Fn> || IsStdFunction<Fn>::value) {
            if (!f) return;
        }
        if constexpr (kInline<Fn>) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
            ops_ = &kInlineOps<Fn>;
        } else {
            Fn* p = new Fn(std::forward<F>(f));
            ::new (static_cast<void*>(storage_)) Fn*(p);
            ops_ = &kHeapOps<Fn>;
        }
    }

    void take(InlineCallback& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace engine
