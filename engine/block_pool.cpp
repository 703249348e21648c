#include "engine/block_pool.h"

#include <array>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANDRI_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZANDRI_POOL_ASAN 1
#endif
#ifdef ZANDRI_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {

namespace {

constexpr std::size_t kClasses = BlockPool::kLargest / BlockPool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// Set once this thread's lists are gone (the thread is ending); blocks
// released after that go straight back to the heap. Trivial, so it can be read
// at any point of the thread's end.
thread_local bool listsGone = false;

// One thread's lists; what they keep goes back to the heap when the thread ends.
struct Lists {
    std::array<FreeBlock*, kClasses> head{};
    std::array<std::size_t, kClasses> count{};
    Lists() = default;
    Lists(const Lists&) = delete;
    Lists& operator=(const Lists&) = delete;
    ~Lists() {
        listsGone = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            const std::size_t bytes = (c + 1) * BlockPool::kGranule;
            while (FreeBlock* b = head[c]) {
                POOL_UNPOISON(b, bytes);
                head[c] = b->next;
                ::operator delete(b);
            }
        }
    }
};

thread_local Lists lists;

// The class of a size, or kClasses for one too large to keep.
std::size_t classOf(std::size_t size) {
    if (size == 0) size = 1;
    return size > BlockPool::kLargest ? kClasses : (size - 1) / BlockPool::kGranule;
}

} // namespace

void* BlockPool::allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c == kClasses) return ::operator new(size);
    const std::size_t bytes = (c + 1) * kGranule;
    if (listsGone) return ::operator new(bytes);
    Lists& l = lists;
    if (FreeBlock* b = l.head[c]) {
        POOL_UNPOISON(b, bytes);
        l.head[c] = b->next;
        --l.count[c];
        return b;
    }
    return ::operator new(bytes);
}

// Blocks go back through the unsized operator delete: the sized one is only
// declared where sized deallocation is on, which clang's C++20 mode leaves off.
void BlockPool::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size);
    if (c == kClasses) {
        ::operator delete(block);
        return;
    }
    const std::size_t bytes = (c + 1) * kGranule;
    if (listsGone) {
        ::operator delete(block);
        return;
    }
    Lists& l = lists;
    if (l.count[c] >= kKeptPerClass) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = l.head[c];
    l.head[c] = b;
    ++l.count[c];
    POOL_POISON(b, bytes);
}

std::size_t BlockPool::keptBlocks() {
    if (listsGone) return 0;
    std::size_t n = 0;
    for (std::size_t c : lists.count) n += c;
    return n;
}

} // namespace engine::detail
