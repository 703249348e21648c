#pragma once
// Small blocks kept for reuse: routine frames and the routines' shared state
// come from here, so a routine that ends and another that starts in its place
// take the same memory and a steady stream of routines allocates nothing.
//
// Sizes are rounded up to classes of 64 bytes up to kLargest; larger blocks go
// straight to the heap. Each thread keeps its own lists (a block freed on
// another thread than it came from joins that thread's list), and a list
// keeps at most kKeptPerClass blocks; the rest go back to the heap. Under
// AddressSanitizer a kept block is poisoned, so a use after release is still
// caught.
#include <cstddef>
#include <new>

namespace engine::detail {

class BlockPool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kLargest = 1024;
    static constexpr std::size_t kKeptPerClass = 4096;

    // Never returns null: throws std::bad_alloc like operator new.
    static void* allocate(std::size_t size);
    // `size` is the size the block was allocated with.
    static void release(void* block, std::size_t size) noexcept;
    // Blocks this thread keeps for reuse (for tests).
    static std::size_t keptBlocks();
};

// An allocator over the pool, for std::allocate_shared.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace engine::detail
