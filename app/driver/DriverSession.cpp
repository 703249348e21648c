/*
 * Answers one text command at a time by driving the hosted game and reporting as JSON. A line goes
 * through handle, which parses it, to dispatch, which picks a member function by the 'op' field;
 * that function checks its fields, acts on the engine and wraps its result with ok. Refusals are
 * thrown as DriverError from wherever they arise, and handle turns them into error answers. Input
 * is queued first and takes effect through the frame run after it. The flag ended_ ties the parts
 * together: 'quit' or the game's own request sets it, and dispatch then runs no further handler.
 */
#include "app/driver/DriverSession.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <variant>

#include "app/AppHost.h"
#include "app/Screenshot.h"
#include "app/driver/DriverArgs.h"
#include "app/driver/MatchState.h"
#include "app/driver/ObjectRecords.h"
#include "app/driver/PlatformAdapter.h"
#include "engine/prefs.h"
#include "engine/ui/event_system.h"
#include "game/shell/ProcessState.h"

namespace app::driver {

using nlohmann::json;

namespace {

constexpr float kFrame = AppHost::kFrame;
// A load takes one frame; a few more cover a load that the scene itself
// redirects, and a bound keeps a broken builder from hanging the session.
constexpr int kMaxLoadFrames = 10;
// Screen points may lie a little off the screen (a drag that overshoots), but
// not absurdly far.
constexpr double kMaxCoordinate = 100000.0;

// Takes the fields by value so that callers can move records in. They must form an object, because
// the flag is written by key, and it is written last so it wins over a field of the same name.
json ok(json fields = json::object()) {
    fields["ok"] = true;
    return fields;
}

// The nested braces become a JSON object, not an array, because every inner list is a pair that
// starts with a string.
json failure(const std::string& sentence) { return {{"ok", false}, {"error", sentence}}; }

// Answers give points in screenshot pixels, the same space in which 'x' and 'y' are accepted, so a
// client can send an answered point back unchanged.
json picturePoint(const engine::Engine& engine, engine::Vec2 screen) {
    const engine::Vec2 p = toPictureSpace(engine, screen);
    return {{"x", p.x}, {"y", p.y}};
}

// The object a command (or a point) names by `path` or by `id` (the record's
// id), or nullptr when it names none. Naming one that does not exist is an error.
engine::SceneObject* namedObject(const engine::Engine& engine, const json& target) {
    // 'path' is looked at first, so 'id' is ignored when a command carries both.
    if (const json* pathField = optionalField(target, "path")) {
        const std::string& path = asText(*pathField, "path");
        // An empty path would match nothing in pathMatches anyway; checking it here gives the
        // client a clearer sentence.
        if (path.empty()) throw DriverError("'path' must not be empty.");
        engine::SceneObject* object = findByPath(engine, path);
        if (object == nullptr) throw DriverError("No object matches the path '" + path + "'.");
        return object;
    }
    if (const json* idField = optionalField(target, "id")) {
        // The lower bound of 0 keeps the later cast to unsigned from turning a negative id into a
        // huge one. The search covers live objects, so the id of a destroyed object ends in the
        // error below.
        const auto id = asInteger(*idField, "id", 0, INT64_MAX);
        for (engine::SceneObject* object : objectsInOrder(engine))
            if (object->instanceId() == static_cast<std::uint64_t>(id)) return object;
        throw DriverError("No live object has the id " + std::to_string(id) + ".");
    }
    return nullptr;
}

// A point given as {path} or {id} (the centre of that object's rectangle) or
// {x, y} (screenshot pixels), in the engine's screen space.
engine::Vec2 pointFrom(const engine::Engine& engine, const json& target, const char* what) {
    if (!target.is_object())
        throw DriverError("'" + std::string(what) + "' must be an object with 'path', 'id', or 'x' and 'y'.");
    // A named object wins over coordinates: with both 'path' and 'x' given, the centre of the
    // object is used.
    if (const engine::SceneObject* object = namedObject(engine, target)) return aimPoint(*object);
    // A lone 'x' or 'y' is refused here instead of being completed with a default.
    if (optionalField(target, "x") == nullptr || optionalField(target, "y") == nullptr)
        throw DriverError("'" + std::string(what) + "' needs 'path', 'id', or 'x' and 'y'.");
    const auto x = static_cast<float>(asNumber(requiredField(target, "x"), "x", -kMaxCoordinate, kMaxCoordinate));
    const auto y = static_cast<float>(asNumber(requiredField(target, "y"), "y", -kMaxCoordinate, kMaxCoordinate));
    // Flips y against the screen height: on a screen 1080 high, the screenshot point (200, 100)
    // becomes (200, 980).
    return toEngineScreen(engine, {x, y});
}

// Sorts pointers by build index, which leaves the engine's own list in its order.
json sceneList(const engine::Engine& engine) {
    std::vector<const engine::SceneInfo*> sorted;
    for (const auto& s : engine.scenes()) sorted.push_back(&s);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->buildIndex < b->buildIndex; });
    json list = json::array();
    for (const auto* s : sorted) list.push_back({{"index", s->buildIndex}, {"name", s->name}});
    return list;
}

// Accepts a build index as a number, a scene name, or the index written as text, so 3 and "3" can
// both select scene 3. Returns an index that the engine lists, or throws.
int sceneIndexFrom(const engine::Engine& engine, const json& value) {
    if (value.is_number_integer() || value.is_number_unsigned()) {
        // The upper bound keeps the value well inside int before the cast; whether such a scene
        // exists is decided by the loop, so gaps in the numbering are refused too.
        const auto index = static_cast<int>(asInteger(value, "scene", 0, 1000000));
        for (const auto& s : engine.scenes())
            if (s.buildIndex == index) return index;
        throw DriverError("no scene has the build index " + std::to_string(index) + "; 'scenes' lists them.");
    }
    if (!value.is_string()) throw DriverError("'scene' must be a build index or a scene name.");
    const std::string& name = asText(value, "scene");
    // Name and index text are tested together for each scene in list order, so if one scene were
    // named "3" and another had index 3, the earlier in the list would be chosen.
    for (const auto& s : engine.scenes())
        if (s.name == name || std::to_string(s.buildIndex) == name) return s.buildIndex;
    throw DriverError("no scene is named '" + name + "'; 'scenes' lists them.");
}

// The visitor is generic, so a stored number stays a JSON number and a text stays a text. A new
// alternative in PrefValue must be convertible to json for this to compile.
json prefValue(const engine::PrefValue& value) {
    return std::visit([](const auto& v) { return json(v); }, value);
}

// Keeps a scene-loaded listener only for the duration of one command.
class LoadWatch {
public:
    // The listener captures this, so the object must stay at one address until the listener is
    // removed; that is why copying is deleted below. Loads of other scenes are ignored.
    LoadWatch(engine::Engine& engine, int index) : engine_(engine) {
        id_ = engine_.addSceneLoadedListener([this, index](int loaded) {
            if (loaded == index) seen_ = true;
        });
    }
    // Runs on the error path of opLoad as well, so no listener is left pointing at a dead stack
    // object.
    ~LoadWatch() { engine_.removeSceneLoadedListener(id_); }
    LoadWatch(const LoadWatch&) = delete;
    LoadWatch& operator=(const LoadWatch&) = delete;
    bool seen() const { return seen_; }

private:
    engine::Engine& engine_;
    engine::Engine::ListenerId id_ = 0;
    // Stays true once set, even if another scene loads afterwards.
    bool seen_ = false;
};

// Queues one sample and runs one frame for it, so that a press, a move and a release reach the
// game in separate frames instead of collapsing into one.
void pointer(AppHost& host, engine::PointerSample::Kind kind, engine::Vec2 at) {
    host.engine().input().queuePointer({kind, at});
    host.frame(kFrame);
}

} // namespace

json Session::handle(std::string_view line) {
    // Removes a single carriage return, so lines ended by CR LF parse like lines ended by LF
    // alone.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    json answer;
    try {
        const json command = parseCommandLine(line, kMaxLineBytes, kMaxLineDepth);
        answer = dispatch(command);
    } catch (const DriverError& e) {
        // The sentence of a DriverError is written for the client and goes out as it stands; the
        // other handlers add a prefix to mark a failure that no command check foresaw.
        answer = failure(e.what());
    } catch (const std::exception& e) {
        answer = failure(std::string("The command failed: ") + e.what());
    } catch (...) {
        answer = failure("The command failed with an unknown error.");
    }
    // The game may ask to quit by itself (the exit panel); the session ends as
    // the program would, after this answer.
    if (!ended_) {
        // This check also follows a failed command, so an answer can hold both ok false and
        // exiting true. After 'quit' it is skipped, because opQuit has already saved and set
        // ended_.
        bool quit = false;
        try {
            // The result is stored before saving starts: if saveForExit throws, quit is already
            // true and the session still ends. If quitRequested itself throws, quit stays false
            // and the session goes on.
            quit = host_.quitRequested();
            if (quit) host_.saveForExit();
        } catch (...) {
        }
        if (quit) {
            ended_ = true;
            answer["exiting"] = true;
        }
    }
    return answer;
}

json Session::dispatch(const json& command) {
    using Handler = json (Session::*)(const json&);
    // Built once, on the first command, and shared by all sessions since it holds member pointers
    // and not objects. A new operation needs an entry here besides its handler.
    static const std::unordered_map<std::string, Handler> handlers = {
        {"load", &Session::opLoad},   {"scenes", &Session::opScenes},
        {"step", &Session::opStep},   {"frames", &Session::opFrames},
        {"tree", &Session::opTree},   {"find", &Session::opFind},
        {"log", &Session::opLog},     {"prefs", &Session::opPrefs},
        {"state", &Session::opState}, {"analytics", &Session::opAnalytics},
        {"ads", &Session::opAds},     {"screenshot", &Session::opScreenshot},
        {"click", &Session::opClick}, {"drag", &Session::opDrag},
        {"key", &Session::opKey},     {"options", &Session::opOptions},
        {"quit", &Session::opQuit},
    };
    const json* op = optionalField(command, "op");
    if (op == nullptr) throw DriverError("The command needs an 'op' field naming the operation.");
    if (!op->is_string()) throw DriverError("'op' must be a text naming the operation.");
    const std::string& name = asText(*op, "op");
    const auto it = handlers.find(name);
    if (it == handlers.end()) throw DriverError("Unknown op '" + name + "'.");
    // Tested after the lookup, so a misspelt operation is still reported as unknown once the
    // session has ended.
    if (ended_) throw DriverError("The session has ended; no command runs after 'quit'.");
    return (this->*(it->second))(command);
}

// The reset touches process-wide fields, so constructing a second session disturbs one that is
// still in use.
Session::Session(AppHost& host) : host_(host) { Zandri::ResetProcessState(); }

// ---- time -------------------------------------------------------------------

json Session::opLoad(const json& command) {
    engine::Engine& engine = host_.engine();
    const int index = sceneIndexFrom(engine, requiredField(command, "scene"));
    // The watch must exist before loadScene is called, or a load announced early could be missed
    // and the loop would run to its limit.
    LoadWatch watch(engine, index);
    engine.loadScene(index);
    int frames = 0;
    // Stops at the first frame that reports the wanted scene. A load seen in the first frame
    // answers frames 1; one announced inside loadScene itself answers 0.
    while (!watch.seen() && frames < kMaxLoadFrames) {
        host_.frame(kFrame);
        ++frames;
    }
    if (!watch.seen()) throw DriverError("The scene " + std::to_string(index) + " did not load.");
    // Reports the scene active now, not the one asked for; the two differ when the loaded scene
    // has already redirected to another.
    return ok({{"scene", engine.activeSceneIndex()}, {"name", engine.activeSceneName()}, {"frames", frames}});
}

json Session::opScenes(const json&) { return ok({{"scenes", sceneList(host_.engine())}}); }

json Session::opStep(const json& command) {
    const double seconds = asNumber(requiredField(command, "seconds"), "seconds", 0.0, kMaxStepSeconds);
    // The host decides how many frames the time makes and returns that count, which the answer
    // passes on together with the engine's clock after the run.
    const int frames = host_.step(static_cast<float>(seconds));
    return ok({{"frames", frames}, {"time", host_.engine().time().timePrecise()}});
}

json Session::opFrames(const json& command) {
    // The largest count is 600 * 60 = 36000. A count of 0 runs nothing and simply reads the clock.
    const auto count = static_cast<int>(asInteger(requiredField(command, "count"), "count", 0, kMaxFrames));
    for (int i = 0; i < count; ++i) host_.frame(kFrame);
    return ok({{"frames", count}, {"time", host_.engine().time().timePrecise()}});
}

// ---- looking ----------------------------------------------------------------

json Session::opTree(const json& command) {
    const engine::Engine& engine = host_.engine();
    std::vector<engine::SceneObject*> objects;
    // A null result means that neither 'path' nor 'id' was given, and the whole hierarchy is
    // listed; a name that matches nothing has already thrown.
    if (engine::SceneObject* root = namedObject(engine, command)) {
        objects = subtree(*root);
    } else {
        objects = objectsInOrder(engine);
    }
    json list = json::array();
    for (const engine::SceneObject* o : objects) list.push_back(objectRecord(engine, *o));
    return ok({{"objects", std::move(list)}});
}

json Session::opFind(const json& command) {
    const engine::Engine& engine = host_.engine();
    const engine::SceneObject* object = namedObject(engine, command);
    if (object == nullptr) throw DriverError("'find' needs 'path' (or 'id').");
    return ok({{"object", objectRecord(engine, *object)}});
}

json Session::opLog(const json& command) {
    engine::Log& log = host_.engine().log();
    std::size_t since = 0;
    if (const json* field = optionalField(command, "since"))
        since = static_cast<std::size_t>(asInteger(*field, "since", 0, INT64_MAX));
    json entries = json::array();
    // Levels other than Error are reported as info. A client can poll by sending the answered
    // 'next' as 'since' of its following command; without 'since', reading starts at index 0.
    for (const engine::LogEntry& e : log.since(since))
        entries.push_back(
            {{"i", e.index}, {"level", e.level == engine::LogLevel::Error ? "error" : "info"}, {"text", e.text}});
    return ok({{"entries", std::move(entries)}, {"next", log.nextIndex()}});
}

json Session::opPrefs(const json&) {
    json plain = json::object();
    // Keys become object members, so if a key occurred twice the later entry would replace the
    // earlier one.
    for (const engine::PrefEntry& e : host_.engine().prefs().entries()) plain[e.key] = prefValue(e.value);
    return ok({{"plain", std::move(plain)}});
}

json Session::opState(const json&) { return ok(stateRecord(host_.engine())); }

json Session::opAnalytics(const json&) { return ok({{"events", analyticsEventsRecord()}}); }

json Session::opScreenshot(const json& command) {
    const std::string& path = asText(requiredField(command, "path"), "path");
    if (path.empty()) throw DriverError("'path' must name a file.");
    std::string error;
    // No frame is run first, so the picture shows the game as the previous command left it. The
    // renderer's own message is preferred, and the general sentence stands in when it left none.
    if (!renderToPng(host_.engine(), path, &error))
        throw DriverError(error.empty() ? "The screenshot could not be written to '" + path + "'." : error);
    return ok({{"path", path}});
}

// ---- acting -----------------------------------------------------------------

json Session::opAds(const json& command) {
    // Without 'action' nothing is changed and no frame runs; the command then just reads the
    // status.
    if (const json* actionField = optionalField(command, "action")) {
        const std::string& action = asText(*actionField, "action");
        bool applied = false;
        // Each branch prepares its own sentence, which is used when the platform reports that the
        // action did not apply.
        std::string refusal;
        if (action == "close") {
            applied = adsAct(AdsAction::Close);
            refusal = "No full-screen advertisement is on screen.";
        } else if (action == "earn") {
            applied = adsAct(AdsAction::Earn);
            refusal = "No rewarded advertisement that can still grant its reward is on screen.";
        } else if (action == "consent") {
            const std::string& answer = asText(requiredField(command, "answer"), "answer");
            // The answer is checked before acting, since the choice below would treat any text
            // other than 'accept' as a decline.
            if (answer != "accept" && answer != "decline") throw DriverError("'answer' must be 'accept' or 'decline'.");
            applied = adsAct(answer == "accept" ? AdsAction::ConsentAccept : AdsAction::ConsentDecline);
            refusal = "No consent form is on screen.";
        } else if (action == "set") {
            const std::string& fill = asText(requiredField(command, "fill"), "fill");
            // Unknown modes are sorted out here, so a false from adsSetFill can be reported as a
            // refusal of a known mode.
            if (fill != "fill" && fill != "nofill" && fill != "fail-open")
                throw DriverError("'fill' must be 'fill', 'nofill' or 'fail-open'.");
            applied = adsSetFill(fill);
            refusal = "The ad network cannot be set to '" + fill + "' now.";
        } else {
            throw DriverError("'action' must be 'close', 'earn', 'consent' or 'set'.");
        }
        if (!applied) throw DriverError(refusal);
        // The network delivers its callbacks on the main thread: one frame
        // lets the game see what the action caused.
        host_.frame(kFrame);
    }
    // Read after the frame above, so the status includes what the callbacks changed.
    return ok({{"status", adsStatusRecord()}});
}

json Session::opClick(const json& command) {
    engine::Engine& engine = host_.engine();
    if (optionalField(command, "path") == nullptr && optionalField(command, "id") == nullptr &&
        optionalField(command, "x") == nullptr && optionalField(command, "y") == nullptr)
        throw DriverError("'click' needs 'path', 'id', or 'x' and 'y'.");
    // The command itself is the target, so its fields stand beside 'op'. The point is fixed once:
    // if the object moves during the press frame, the release still lands where the press did.
    const engine::Vec2 at = pointFrom(engine, command, "click");
    // What a person would hit there, for the tool's information; the click
    // itself goes through the input like any other.
    json hit = nullptr;
    // Asked before the press, because the click may close or destroy what lies there. The answer
    // keeps null when there is no event system or nothing is hit.
    if (const auto* events = engine.findSystem<engine::EventSystem>())
        if (const engine::SceneObject* top = events->topmostHit(at)) hit = top->path();
    pointer(host_, engine::PointerSample::Kind::Down, at);
    pointer(host_, engine::PointerSample::Kind::Up, at);
    return ok({{"at", picturePoint(engine, at)}, {"hit", std::move(hit)}});
}

json Session::opDrag(const json& command) {
    engine::Engine& engine = host_.engine();
    // Both ends and the step count are checked before the press is queued, so a refused drag does
    // not leave the pointer held down.
    const engine::Vec2 from = pointFrom(engine, requiredField(command, "from"), "from");
    const engine::Vec2 to = pointFrom(engine, requiredField(command, "to"), "to");
    int steps = 8;
    if (const json* field = optionalField(command, "steps"))
        steps = static_cast<int>(asInteger(*field, "steps", 1, kMaxDragSteps));
    pointer(host_, engine::PointerSample::Kind::Down, from);
    // Counts from 1 because the press already stands at the start. With 4 steps from x 100 to x
    // 300 the moves go to 150, 200, 250 and 300, so the pointer reaches the target before the
    // release. The default of 8 steps takes 10 frames with press and release.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        pointer(host_, engine::PointerSample::Kind::Move, from + (to - from) * t);
    }
    pointer(host_, engine::PointerSample::Kind::Up, to);
    return ok({{"from", picturePoint(engine, from)}, {"to", picturePoint(engine, to)}});
}

json Session::opKey(const json& command) {
    const std::string& key = asText(requiredField(command, "key"), "key");
    static const std::pair<std::string_view, engine::KeyCode> kKeys[] = {
        {"back", engine::KeyCode::Back}, {"enter", engine::KeyCode::Return}, {"space", engine::KeyCode::Space},
        {"left", engine::KeyCode::Left}, {"right", engine::KeyCode::Right},  {"up", engine::KeyCode::Up},
        {"down", engine::KeyCode::Down}, {"1", engine::KeyCode::Digit1},     {"2", engine::KeyCode::Digit2},
        {"3", engine::KeyCode::Digit3},  {"4", engine::KeyCode::Digit4},     {"5", engine::KeyCode::Digit5},
        {"6", engine::KeyCode::Digit6}};
    // Names are compared exactly, including case, and an unknown one is refused before anything is
    // queued.
    const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& k) { return k.first == key; });
    if (found == std::end(kKeys))
        throw DriverError("'key' must be one of back, enter, space, left, right, up, down, 1 to 6.");
    engine::Input& input = host_.engine().input();
    // Press and release get a frame each, so the game can see the key held in one and let go in
    // the next.
    input.queueKey(found->second, true);
    host_.frame(kFrame);
    input.queueKey(found->second, false);
    host_.frame(kFrame);
    return ok();
}

json Session::opOptions(const json& command) {
    // Everything is checked before anything changes, so a refused command
    // leaves the options as they were.
    std::optional<int> players;
    std::optional<bool> computer, combo;
    if (const json* f = optionalField(command, "NoOfPlayers"))
        players = static_cast<int>(asInteger(*f, "NoOfPlayers", 2, 4));
    if (const json* f = optionalField(command, "ISAION")) computer = asBool(*f, "ISAION");
    if (const json* f = optionalField(command, "ISComboModeOn")) combo = asBool(*f, "ISComboModeOn");
    setMatchOptions(players, computer, combo);
    return ok({{"options", matchOptions()}});
}

json Session::opQuit(const json&) {
    // Saving comes first: if it throws, ended_ stays false, the client gets an error answer and
    // 'quit' can be sent again.
    host_.saveForExit();
    ended_ = true;
    return ok();
}

} // namespace app::driver
