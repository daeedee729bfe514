#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> gNextId{1};
}

Object::Object() : life_(std::make_shared<detail::Life>()), id_(gNextId++) { life_->object = this; }

Object::~Object() { life_->object = nullptr; }

std::string Object::DebugName() const { return "object #" + std::to_string(id_); }

void ThrowMissing(const char* what) { throw MissingObjectError(what); }

}  // namespace engine
