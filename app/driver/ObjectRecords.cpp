/*
 * Finds scene objects, describes them as JSON, and converts points between screenshot pixels and
 * the engine's screen space. One depth-first walk, collect, feeds both objectsInOrder and subtree,
 * and findByPath searches in that same order, so listings and lookups agree on which object comes
 * first. Rectangles pass through the same flip as answered points, so a client can click inside a
 * reported rectangle without converting.
 */
#include "app/driver/ObjectRecords.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace app::driver {

using nlohmann::json;

namespace {

json vec3(engine::Vec3 v) { return json::array({v.x, v.y, v.z}); }

void collect(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
    // Returning here drops the children too, so nothing below a destroyed object is listed. The
    // pointers collected do not own their objects.
    if (o.isDestroyed()) return;
    out.push_back(&o);
    for (engine::SceneObject* child : o.children()) collect(*child, out);
}

} // namespace

// The flip is its own inverse: at height 1080, y 100 gives 980 and 980 gives 100 again.
engine::Vec2 toEngineScreen(const engine::Engine& engine, engine::Vec2 picture) {
    return {picture.x, engine.screenSize().y - picture.y};
}

engine::Vec2 toPictureSpace(const engine::Engine& engine, engine::Vec2 screen) {
    return {screen.x, engine.screenSize().y - screen.y};
}

bool pathMatches(std::string_view fullPath, std::string_view query) {
    if (query.empty() || query.size() > fullPath.size()) return false;
    if (fullPath == query) return true;
    // The query must begin at a path step. For "Canvas/Panel/Button" and "Panel/Button" the index
    // is 19 - 12 - 1 = 6, a '/', so it matches; "utton" finds 'B' at 13 and does not. Equal texts
    // returned above, so the index cannot fall below 0.
    return fullPath.ends_with(query) && fullPath[fullPath.size() - query.size() - 1] == '/';
}

std::vector<engine::SceneObject*> objectsInOrder(const engine::Engine& engine) {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* root : engine.roots()) collect(*root, out);
    return out;
}

engine::SceneObject* findByPath(const engine::Engine& engine, std::string_view query) {
    // When several objects share a path ending, the first in hierarchy order wins, even an
    // inactive one; a longer path or an id reaches the others.
    for (engine::SceneObject* o : objectsInOrder(engine))
        if (pathMatches(o->path(), query)) return o;
    return nullptr;
}

std::vector<engine::SceneObject*> subtree(engine::SceneObject& root) {
    std::vector<engine::SceneObject*> out;
    collect(root, out);
    return out;
}

json objectRecord(const engine::Engine& engine, const engine::SceneObject& o) {
    json components = json::array();
    for (const auto& c : o.components())
        if (!c->isDestroyed()) components.push_back(c->typeName());

    // 'active' is the object's own switch, while 'visible' also depends on its ancestors. A root
    // has a null parent.
    json record = {
        {"id", o.instanceId()},
        {"path", o.path()},
        {"name", o.name()},
        {"tag", o.tag()},
        {"active", o.activeSelf()},
        {"visible", o.activeInHierarchy()},
        {"parent", o.parent() ? json(o.parent()->instanceId()) : json(nullptr)},
        {"components", std::move(components)},
        {"pos", vec3(o.position())},
        {"localPos", vec3(o.localPosition())},
        {"localScale", vec3(o.localScale())},
        {"euler", vec3(o.localEulerAngles())},
    };
    if (const auto* text = o.getComponent<engine::Text>()) {
        record["text"] = text->text;
        record["alpha"] = text->alpha();
    }
    if (const auto* image = o.getComponent<engine::Image>()) {
        // A null sprite means an Image without a picture; an object without an Image lacks the
        // key.
        record["sprite"] = image->sprite ? json(image->sprite->name) : json(nullptr);
        record["fill"] = image->fillAmount();
        record["raycast"] = image->raycastTarget;
    }
    if (const auto* toggle = o.getComponent<engine::Toggle>()) record["isOn"] = toggle->isOn();
    if (const auto* group = o.getComponent<engine::CanvasGroup>())
        record["group"] = {{"alpha", group->alpha}, {"blocksRaycasts", group->blocksRaycasts}};
    if (const auto* rect = o.getComponent<engine::RectTransform>()) {
        const engine::Rect r = rect->screenRect();
        // The engine's rectangle starts at its bottom edge, so the top is y + height. At screen
        // height 1080, y 200 and height 50 give a top of 250, reported as 830.
        const engine::Vec2 topLeft = toPictureSpace(engine, {r.x, r.y + r.height});
        record["rect"] = json::array({topLeft.x, topLeft.y, r.width, r.height});
    }
    return record;
}

engine::Vec2 aimPoint(const engine::SceneObject& object) {
    if (const auto* rect = object.getComponent<engine::RectTransform>()) return rect->screenRect().center();
    // The world x and y are taken as screen coordinates unchanged; no camera projection is
    // applied.
    return object.position().xy();
}

} // namespace app::driver
