#include "engine/core/Object.h"

#include <atomic>
#include <vector>

namespace engine {

namespace {
std::atomic<uint64_t> gNextId{1};

// Life blocks are made and dropped by the hundred whenever a model is copied in or destroyed; a
// per-thread free list of them spares the general allocator that work. The list is never freed
// (a plain pointer, so no exit-time destructor runs while Refs may still drop blocks into it);
// beyond kKeep blocks, freed ones go back to the allocator.
template <class T>
struct LifeAllocator {
    using value_type = T;
    static constexpr size_t kKeep = 8192;
    LifeAllocator() = default;
    template <class U>
    LifeAllocator(const LifeAllocator<U>&) {}
    static std::vector<void*>& FreeList() {
        thread_local std::vector<void*>* list = new std::vector<void*>();
        return *list;
    }
    T* allocate(size_t n) {
        auto& list = FreeList();
        if (n != 1 || list.empty()) return static_cast<T*>(::operator new(n * sizeof(T)));
        void* p = list.back();
        list.pop_back();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) {
        auto& list = FreeList();
        if (n != 1 || list.size() >= kKeep) {
            ::operator delete(p);
            return;
        }
        list.push_back(p);
    }
    template <class U>
    bool operator==(const LifeAllocator<U>&) const { return true; }
};
}  // namespace

Object::Object() : life_(std::allocate_shared<detail::Life>(LifeAllocator<detail::Life>())), id_(gNextId++) {
    life_->object = this;
}

Object::~Object() { life_->object = nullptr; }

std::string Object::DebugName() const { return "object #" + std::to_string(id_); }

void ThrowMissing(const char* what) { throw MissingObjectError(what); }

}  // namespace engine
