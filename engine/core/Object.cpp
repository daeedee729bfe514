#include "engine/core/Object.h"

#include <atomic>
#include <vector>

namespace engine {

namespace {
std::atomic<uint64_t> gNextId{1};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // keep the sanitiser's view of every allocation
#else
constexpr bool kPooled = true;
#endif

// Objects, components and their life blocks are made and dropped by the hundred whenever a model
// is copied in or destroyed. Per-thread free lists of small blocks (by size, in steps of 16
// bytes) spare the general allocator that work and hand back memory that is still in the cache.
// The lists are never freed (plain pointers, so no exit-time destructor runs while objects may
// still be dropped); beyond kKeepBytes per size, freed blocks go back to the allocator.
class BlockPool {
public:
    static constexpr size_t kStep = 16, kLargest = 1024, kKeepBytes = 512 * 1024;

    static void* Take(size_t size) {
        if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
        std::vector<void*>& list = Lists()[Class(size)];
        if (list.empty()) return ::operator new(Rounded(size));
        void* p = list.back();
        list.pop_back();
        return p;
    }
    static void Give(void* p, size_t size) {
        if (!p) return;
        if (!kPooled || size == 0 || size > kLargest) return ::operator delete(p);
        std::vector<void*>& list = Lists()[Class(size)];
        if (list.size() * Rounded(size) >= kKeepBytes) return ::operator delete(p);
        list.push_back(p);
    }

private:
    static size_t Class(size_t size) { return (size + kStep - 1) / kStep - 1; }
    static size_t Rounded(size_t size) { return (Class(size) + 1) * kStep; }
    static std::vector<void*>* Lists() {
        thread_local auto* lists = new std::vector<void*>[kLargest / kStep];
        return lists;
    }
};

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { BlockPool::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const { return true; }
};
}  // namespace

void* Object::operator new(size_t size) { return BlockPool::Take(size); }
void Object::operator delete(void* p, size_t size) { BlockPool::Give(p, size); }

Object::Object() : life_(std::allocate_shared<detail::Life>(PoolAllocator<detail::Life>())), id_(gNextId++) {
    life_->object = this;
}

Object::~Object() { life_->object = nullptr; }

std::string Object::DebugName() const { return "object #" + std::to_string(id_); }

void ThrowMissing(const char* what) { throw MissingObjectError(what); }

}  // namespace engine
