#include "engine/object.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t nextInstanceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

Object::Object() : life_(std::make_shared<detail::LifeBlock>()), instanceId_(nextInstanceId()) {
    life_->object = this;
}

Object::Object(const Object&) : Object() {}

Object::~Object() { life_->object = nullptr; }

} // namespace engine
