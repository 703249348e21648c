#pragma once
// Bookkeeping for Engine::instantiate: while alive (and until apply()), every
// Ref copied on this thread is noted; apply() points the noted handles whose
// target was part of the copied tree at that target's copy, the way a copied
// template's button keeps pointing at its own image rather than the original's.
#include <unordered_map>

#include "engine/object.h"

namespace engine::detail {

class CopyRemap {
public:
    CopyRemap();
    ~CopyRemap();
    CopyRemap(const CopyRemap&) = delete;
    CopyRemap& operator=(const CopyRemap&) = delete;

    void map(const Object& original, Object& copy);
    void apply();

private:
    friend void noteCopiedHandle(void*, RemapThunk);
    friend void forgetCopiedHandle(void*);
    friend Object* remappedTarget(const CopyRemap&, const Object*);

    CopyRemap* previous_;
    std::unordered_map<const Object*, Object*> targets_;
    std::unordered_map<void*, RemapThunk> handles_;
};

} // namespace engine::detail
