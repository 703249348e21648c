#pragma once
// What the driver tells about scene objects, and how it finds them.
//
// Coordinates: `rect`, `click {x, y}` and `drag {x, y}` use the pixel space of
// a screenshot: origin at the top-left corner of the screen, x to the right,
// y down, one unit per screen pixel. A tool can therefore click what it sees in
// a picture. The engine's own screen space has its origin bottom-left with y
// up; the conversion happens only here. `pos` and `localPos` stay in the
// engine's world units (on the overlay canvas: screen pixels, y up).
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/math.h"

namespace app::driver {

// A point of screenshot pixel space in the engine's screen space, and back.
engine::Vec2 toEngineScreen(const engine::Engine& engine, engine::Vec2 picture);
engine::Vec2 toPictureSpace(const engine::Engine& engine, engine::Vec2 screen);

// Whether `fullPath` equals `query` or ends with it right after a '/'.
bool pathMatches(std::string_view fullPath, std::string_view query);

// Every live object in hierarchy order (roots in order, depth first), inactive
// ones and those surviving scene loads included.
std::vector<engine::SceneObject*> objectsInOrder(const engine::Engine& engine);
// The first object in hierarchy order whose path matches, or nullptr.
engine::SceneObject* findByPath(const engine::Engine& engine, std::string_view query);
// The object and its descendants, depth first.
std::vector<engine::SceneObject*> subtree(engine::SceneObject& root);

// The object record: id, path, name, tag, active, visible, parent,
// components, pos, localPos, localScale, euler, and where the object has the
// matching component text/alpha, sprite/fill/raycast, isOn, group and rect.
nlohmann::json objectRecord(const engine::Engine& engine, const engine::SceneObject& object);

// The point a click on the object aims at, in the engine's screen space: the
// centre of its rectangle, or its world position when it has none.
engine::Vec2 aimPoint(const engine::SceneObject& object);

} // namespace app::driver
