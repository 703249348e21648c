#include "scenes/DominoesScene.h"

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/prototypes/dominoes/BoardObject.h"
#include "game/prototypes/dominoes/DominozManager.h"
#include "scenes/DominoesSceneFaces.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneStyle.h"
#include "scenes/ShellObjects.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kTopBarHeight = 96;
constexpr float kGap = 4; // between tiles along the chain
constexpr float kHandSpacing = 8;
constexpr Vec2 kBoardCentre{0, -20}; // from the screen centre
constexpr Vec2 kBoardSize{512, 632};
const Color kFreeEnd = Color::rgb(255, 255, 255, 46);

// One step of the chain away from the centre: the direction the chain runs.
enum class Run { Left, Right, Up, Down };

struct CellPlan {
    Vec2 centre;
    float z = 0;
    Algin mark = Algin::BOTHE;
};

bool horizontal(Run run) { return run == Run::Left || run == Run::Right; }

Vec2 unit(Run run) {
    switch (run) {
    case Run::Left: return {-1, 0};
    case Run::Right: return {1, 0};
    case Run::Up: return {0, 1};
    case Run::Down: return {0, -1};
    }
    return {0, 0};
}

// Rotation and mark that make a tile laid on this side of the chain face its
// matching half against the run's direction (see BoardObject::flipFor).
CellPlan orientation(Run run, bool lowEnd) {
    CellPlan plan;
    switch (run) {
    case Run::Left: plan.z = lowEnd ? 90.0f : 270.0f; break;
    case Run::Right: plan.z = lowEnd ? 270.0f : 90.0f; break;
    case Run::Up:
    case Run::Down: plan.z = 0.0f; break;
    }
    if (plan.z == 90.0f) plan.mark = Algin::BOTHE;
    else plan.mark = lowEnd ? Algin::DOWN : Algin::UP;
    return plan;
}

// Lays out one side of the chain from the centre tile outwards. A tile that
// turns the chain sits beside the previous tile's free half.
std::vector<CellPlan> side(const std::vector<Run>& runs, bool lowEnd) {
    const float longSide = kDominoTileSize.y, shortSide = kDominoTileSize.x;
    std::vector<CellPlan> cells;
    Vec2 last{0, 0};                               // centre of the previous tile
    Run lastRun = lowEnd ? Run::Left : Run::Right; // the centre tile lies across the row
    for (Run run : runs) {
        CellPlan plan = orientation(run, lowEnd);
        const Vec2 d = unit(run);
        Vec2 centre;
        if (horizontal(run) == horizontal(lastRun)) {
            centre = last + d * (longSide + kGap);
        } else if (horizontal(lastRun)) {
            // Upright corner: its near half level with the row's free end.
            const Vec2 along = unit(lastRun);
            centre = last + along * (longSide / 2 + kGap + shortSide / 2) + d * (longSide / 2 - shortSide / 2);
        } else {
            // Back into a row beside the upright tile's far half.
            const Vec2 farHalf = last + unit(lastRun) * (longSide / 4);
            centre = farHalf + d * (shortSide / 2 + kGap + longSide / 2);
        }
        plan.centre = centre;
        cells.push_back(plan);
        last = centre;
        lastRun = run;
    }
    return cells;
}

std::vector<Run> repeat(std::vector<std::pair<Run, int>> parts) {
    std::vector<Run> out;
    for (auto [run, count] : parts)
        for (int i = 0; i < count; ++i) out.push_back(run);
    return out;
}

// Board cells in chain order: the low end (cells 16 down to 0) snakes up,
// the high end (18 to 34) snakes down.
std::vector<CellPlan> chainPlan() {
    const std::vector<CellPlan> low = side(
        repeat({{Run::Left, 2}, {Run::Up, 2}, {Run::Right, 5}, {Run::Up, 2}, {Run::Left, 5}, {Run::Up, 1}}), true);
    const std::vector<CellPlan> high = side(
        repeat({{Run::Right, 2}, {Run::Down, 2}, {Run::Left, 5}, {Run::Down, 2}, {Run::Right, 5}, {Run::Down, 1}}),
        false);
    std::vector<CellPlan> board(low.rbegin(), low.rend());
    board.push_back({{0, 0}, 90.0f, Algin::BOTHE});
    board.insert(board.end(), high.begin(), high.end());
    return board;
}

// A container whose layout centres the tile that is laid on it.
void centreChild(SceneObject& object) {
    auto& layout = object.addComponent<HorizontalLayoutGroup>();
    layout.childAlignment = Alignment::MiddleCenter;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
}

SceneObject& hand(Engine& engine, SceneObject& canvas, int seat, Vec2 offset, float z) {
    const float length = 7 * kDominoTileSize.x + 6 * kHandSpacing;
    SceneObject& container = uiObject(engine, "Hand" + std::to_string(seat), canvas, offset,
                                      {length, kDominoTileSize.y});
    container.setLocalEulerAngles({0, 0, z});
    auto& row = container.addComponent<HorizontalLayoutGroup>();
    row.spacing = kHandSpacing;
    row.childAlignment = Alignment::MiddleCenter;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    return container;
}

// A seat's name tag, small enough for the margin beside the table.
void seatTag(Engine& engine, SceneObject& canvas, const std::string& name, const std::string& label, Vec2 offset,
             Color colour) {
    SceneObject& tag = uiObject(engine, name, canvas, offset, {88, 34});
    addImage(tag, sceneSprite(engine, "ui_seat_panel"), {.color = style::seatFill});
    imageObject(engine, "SeatColour", tag, {-36, 0}, {8, 8}, "ui_seat_dot", {.color = colour});
    textObject(engine, "Label", tag, {5, 0}, {76, 30}, label, {.fontSize = 15, .bold = true});
}

} // namespace

void buildDominoesScene(Engine& engine) {
    SceneObject& canvas = tableCanvas(engine, "DominoesCanvas");

    // The table and its chain; free ends show as faint outlines.
    SceneObject& table = uiObject(engine, "Table", canvas, kBoardCentre, kBoardSize + Vec2{16, 16});
    addImage(table, sceneSprite(engine, "ui_board"), {.color = style::boardFill});
    SceneObject& slots = uiObject(engine, "slots", table, {0, 0}, kBoardSize);
    std::vector<Ref<BoardObject>> board;
    const std::vector<CellPlan> plan = chainPlan();
    for (int i = 0; i < static_cast<int>(plan.size()); ++i) {
        const CellPlan& p = plan[static_cast<std::size_t>(i)];
        SceneObject& cell = uiObject(engine, "Board" + std::to_string(i), slots, p.centre, kDominoTileSize);
        cell.setLocalEulerAngles({0, 0, p.z});
        addImage(cell, sceneSprite(engine, "ui_cell"), {.color = kFreeEnd, .raycastTarget = true});
        centreChild(cell);
        auto& object = cell.addComponent<BoardObject>();
        object.Myalgin = p.mark;
        object.DownIndex = i - 1;
        object.BottomIndex = i + 1;
        if (i == DominozManager::kCentreCell) object.PickId = kDominoesCentrePickId;
        board.emplace_back(&object);
    }

    // Hands after the table, so that a dragged tile is drawn above the chain.
    std::vector<Ref<SceneObject>> hands{
        &hand(engine, canvas, 0, {0, -490}, 0),
        &hand(engine, canvas, 1, {-312, -10}, 90),
        &hand(engine, canvas, 2, {0, 460}, 0),
        &hand(engine, canvas, 3, {312, -10}, 270),
    };
    seatTag(engine, canvas, "Seat0", "You", {-230, -490}, style::seat0);
    seatTag(engine, canvas, "Seat1", "Player 1", {-312, 190}, style::seat1);
    seatTag(engine, canvas, "Seat2", "Player 2", {230, 460}, style::seat2);
    seatTag(engine, canvas, "Seat3", "Player 3", {312, 190}, style::seat3);
    textObject(engine, "Hint", canvas, {0, -582}, {640, 40}, "Drag a tile onto a free end of the chain",
               {.fontSize = 22, .color = style::panelFill});

    SceneObject& topBar = uiObject(engine, "TopBar", canvas, {0, -kTopBarHeight / 2}, {720, kTopBarHeight},
                                   anchor::top);
    addImage(topBar, sceneSprite(engine, "ui_top_bar"), {.color = style::barFill});
    // Right of the back control in the top-left corner.
    textObject(engine, "Title", topBar, {-190, 0}, {150, 60}, "Dominoes",
               {.fontSize = 30, .bold = true, .alignment = Alignment::MiddleLeft, .color = style::scoreText})
        .singleLine = true;
    Text& info = textObject(engine, "GameInfo", topBar, {90, 0}, {500, 70}, "Dealing tiles",
                            {.fontSize = 38, .bold = true});

    // The tile template, copied 28 times by the deal.
    SceneObject& prefab = uiObject(engine, "Prefab", canvas, {0, 0}, kDominoTileSize);
    addImage(prefab, dominoBack(engine), {.raycastTarget = true});
    prefab.addComponent<CanvasGroup>();
    prefab.addComponent<Dominoz>();
    prefab.setActive(false);

    SceneObject& controller = engine.createObject("DominozManager");
    auto& manager = controller.addComponent<DominozManager>();
    manager.slots = &slots;
    manager.GameInfo = &info;
    manager.Board = std::move(board);
    manager.DSprites = dominoFaces(engine);
    manager.Prefab = &prefab;
    manager.DominozParent = std::move(hands);
    manager.GamePlayers.resize(DominozManager::kSeats);
    manager.DummySprite = dominoBack(engine);
    addReturnToTitle(engine, canvas);
}

} // namespace scenes
