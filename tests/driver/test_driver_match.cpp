// The driver on the match scene: the state record, object records and path
// matching, and a hand card dragged onto a cell through the pointer, using
// only what the driver itself reports.
#include <algorithm>
#include <set>

#include "driver_fixture.h"
#include "engine/ui/ui.h"

namespace drivertest {
namespace {

// The start cards lie on these cells.
const std::set<int> kStartCells = {9, 10, 16, 17};

class DriverMatch : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        const json loaded = must({{"op", "load"}, {"scene", "match"}});
        ASSERT_EQ(loaded["scene"], 1);
        ASSERT_EQ(loaded["name"], "match");
    }
    json match() { return must({{"op", "state"}})["match"]; }
    json find(const std::string& path) { return must({{"op", "find"}, {"path", path}})["object"]; }
    static engine::Vec2 centre(const json& record) {
        const json& r = record.at("rect");
        return {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
    }
};

TEST_F(DriverMatch, StateCarriesTheWholeMatchAfterLoad) {
    const json state = must({{"op", "state"}});
    EXPECT_EQ(state["scene"], 1);
    EXPECT_EQ(state["timeScale"], 1.0);
    ASSERT_TRUE(state.contains("match"));
    const json& m = state["match"];
    for (const char* key :
         {"currentTurn", "noOfPlayers", "onTableCard", "cells", "scores", "hands", "pile", "timer", "finished"})
        EXPECT_TRUE(m.contains(key)) << key;
    // The first-activation hooks ran within the load: hands are dealt, the
    // first turn is open and its timer runs.
    EXPECT_EQ(m["currentTurn"], 0);
    EXPECT_EQ(m["noOfPlayers"], 2);
    EXPECT_EQ(m["finished"], false);
    EXPECT_EQ(m["scores"], json({0, 0}));
    ASSERT_TRUE(m["timer"].is_number());
    EXPECT_GT(m["timer"].get<double>(), 0);
    EXPECT_LE(m["timer"].get<double>(), 30);
    ASSERT_EQ(m["hands"].size(), 2u);
    EXPECT_EQ(m["hands"][0].size(), 4u);
    EXPECT_GT(m["pile"].get<int>(), 0);

    ASSERT_EQ(m["cells"].size(), 49u);
    for (int i = 0; i < 49; ++i) {
        const json& cell = m["cells"][static_cast<std::size_t>(i)];
        EXPECT_EQ(cell["id"], i);
        if (kStartCells.count(i)) {
            EXPECT_GE(cell["cardIndex"].get<int>(), 0) << i;
            const int value = cell["value"].get<int>();
            EXPECT_TRUE((value >= 2 && value <= 13) || value == 35) << value;
            EXPECT_GE(cell["suit"].get<int>(), 1);
            EXPECT_LE(cell["suit"].get<int>(), 4);
        } else {
            EXPECT_EQ(cell["cardIndex"], -1) << i;
            EXPECT_TRUE(cell["value"].is_null() && cell["suit"].is_null()) << i;
        }
    }
}

TEST_F(DriverMatch, PathsMatchWholeNamesFromTheEnd) {
    const std::string cellPath = find("S9")["path"];
    const std::string root = cellPath.substr(0, cellPath.find('/'));
    struct Case {
        std::string query;
        std::string expected; // empty: no match
    };
    const std::vector<Case> cases = {
        {"S9", cellPath},
        {"BoardParent/S9", cellPath},
        {cellPath, cellPath},
        {"S4", cellPath.substr(0, cellPath.size() - 2) + "S4"}, // not S48 or S40
        {"9", ""},
        {"oardParent/S9", ""},
        {"/S9", ""},
        {root + "/S9", ""}, // the cells are not direct children of the root
    };
    for (const Case& c : cases) {
        const json answer = send({{"op", "find"}, {"path", c.query}});
        if (c.expected.empty()) {
            EXPECT_EQ(answer["ok"], false) << c.query;
        } else {
            EXPECT_EQ(answer["object"]["path"], c.expected) << c.query;
        }
    }
}

TEST_F(DriverMatch, RecordsCarryTheirComponentsFields) {
    const json cell = find("S9");
    EXPECT_EQ(cell["name"], "S9");
    EXPECT_EQ(cell["tag"], "Droper");
    EXPECT_EQ(cell["active"], true);
    EXPECT_EQ(cell["visible"], true);
    EXPECT_EQ(cell["parent"], find("BoardParent")["id"]);
    const auto& components = cell["components"];
    for (const char* type : {"Slot", "Image", "RectTransform"})
        EXPECT_NE(std::find(components.begin(), components.end(), type), components.end()) << type;
    for (const char* key : {"pos", "localPos", "localScale", "euler"}) EXPECT_EQ(cell[key].size(), 3u) << key;
    EXPECT_TRUE(cell.contains("sprite") && cell["fill"].is_number() && cell["raycast"].is_boolean());
    ASSERT_EQ(cell["rect"].size(), 4u);
    EXPECT_GT(cell["rect"][2].get<double>(), 10);

    EXPECT_TRUE(find("txtPlayerTurn")["text"].is_string());
    EXPECT_TRUE(find("txtPlayerTurn")["alpha"].is_number());
    EXPECT_TRUE(find("NewProgress")["fill"].is_number());
    const json pile = find("DragParent");
    EXPECT_EQ(pile["active"], false);
    EXPECT_EQ(pile["visible"], false);
    const json hand = must({{"op", "tree"}, {"path", "Hand0"}})["objects"];
    ASSERT_GT(hand.size(), 1u);
    EXPECT_TRUE(hand[1]["group"].contains("blocksRaycasts"));
}

TEST_F(DriverMatch, TreeListsSubtreesInHierarchyOrder) {
    const json all = must({{"op", "tree"}})["objects"];
    const json hand = must({{"op", "tree"}, {"path", "Hand0"}})["objects"];
    ASSERT_EQ(hand.size(), 5u) << "the hand and its four cards";
    EXPECT_EQ(hand[0]["name"], "Hand0");
    for (std::size_t i = 1; i < hand.size(); ++i) EXPECT_EQ(hand[i]["parent"], hand[0]["id"]);
    // The subtree appears in the full tree in the same order, inactive
    // objects included in the full tree.
    auto at = std::find(all.begin(), all.end(), hand[0]);
    ASSERT_NE(at, all.end());
    for (const json& record : hand) EXPECT_EQ(*at++, record);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const json& o) { return o["visible"] == false; }));
    // A record can be found again by its id.
    EXPECT_EQ(must({{"op", "find"}, {"id", hand[2]["id"]}})["object"], hand[2]);
}

// Whether three cards make a line that scores: trail, sequence, same suit, pair.
bool lineScores(std::vector<std::pair<int, int>> cards) {
    std::sort(cards.begin(), cards.end(), [](auto& a, auto& b) { return a.first > b.first; });
    const int a = cards[0].first, b = cards[1].first, c = cards[2].first;
    const bool sequence = a == 35 ? (b == 3 && c == 2) || (b == 13 && c == 12) : a == b + 1 && b == c + 1;
    const bool suit = cards[0].second == cards[1].second && cards[1].second == cards[2].second;
    return sequence || suit || a == b || b == c;
}

struct ScoringMove {
    std::size_t card; // position in seat 0's hand
    int cell;
};

// A move that completes a scoring line with two of the start cards.
std::optional<ScoringMove> findScoringMove(const json& m) {
    // Each empty cell next to the start block, with the two start cells it lines up with.
    const std::vector<std::array<int, 3>> lines = {{8, 9, 10}, {11, 10, 9}, {15, 16, 17}, {18, 17, 16},
                                                   {2, 9, 16}, {23, 16, 9}, {3, 10, 17},  {24, 17, 10},
                                                   {1, 9, 17}, {25, 17, 9}, {4, 10, 16},  {22, 16, 10}};
    auto card = [&](int cell) {
        const json& c = m["cells"][static_cast<std::size_t>(cell)];
        return std::pair<int, int>(c["value"].get<int>(), c["suit"].get<int>());
    };
    const json& hand = m["hands"][0];
    for (std::size_t k = 0; k < hand.size(); ++k)
        for (const auto& line : lines)
            if (lineScores({{hand[k]["value"].get<int>(), hand[k]["suit"].get<int>()}, card(line[1]), card(line[2])}))
                return ScoringMove{k, line[0]};
    return std::nullopt;
}

TEST_F(DriverMatch, DraggingAHandCardOntoAnEmptyCellPlaysIt) {
    // Deals differ per load; reload until seat 0 holds a scoring move.
    json before = match();
    std::optional<ScoringMove> move = findScoringMove(before);
    for (int tries = 0; !move && tries < 20; ++tries) {
        must({{"op", "load"}, {"scene", 1}});
        before = match();
        move = findScoringMove(before);
    }
    ASSERT_TRUE(move) << "no deal with a scoring move";
    const json hand = must({{"op", "tree"}, {"path", "Hand0"}})["objects"];
    const json card = hand[1 + move->card];
    const json cell = find("S" + std::to_string(move->cell));

    // Picture coordinates taken from the records: the drop lands only if the
    // driver's rect and its drag points use the same space.
    const engine::Vec2 from = centre(card), to = centre(cell);
    must({{"op", "drag"}, {"from", {{"x", from.x}, {"y", from.y}}}, {"to", {{"x", to.x}, {"y", to.y}}}});

    const json after = match();
    EXPECT_EQ(after["onTableCard"], before["onTableCard"].get<int>() + 1);
    EXPECT_EQ(after["cells"][static_cast<std::size_t>(move->cell)]["cardIndex"],
              before["hands"][0][move->card]["cardIndex"]);
    EXPECT_TRUE(after["timer"].is_null()) << "the turn timer stops while the placement is scored";
    EXPECT_EQ(must({{"op", "find"}, {"id", card["id"]}})["object"]["parent"], cell["id"]);

    const json later = must({{"op", "step"}, {"seconds", 6}});
    EXPECT_EQ(later["frames"], 360);
    const json scored = match();
    EXPECT_GT(scored["scores"][0].get<int>(), 0);
    EXPECT_EQ(scored["scores"][1], 0);
    EXPECT_NE(scored["currentTurn"], 0) << "the turn passed on";
}

TEST_F(DriverMatch, DragByPathToAFilledCellIsRefused) {
    const json before = match();
    must({{"op", "drag"},
          {"from", {{"path", "Hand0/" + find("Hand0/DragPrefab(Clone)")["name"].get<std::string>()}}},
          {"to", {{"path", "S9"}}},
          {"steps", 3}});
    const json after = match();
    EXPECT_EQ(after["onTableCard"], before["onTableCard"]);
    EXPECT_EQ(after["cells"][9], before["cells"][9]);
    EXPECT_EQ(after["hands"][0].size(), 4u);
}

// Counts what reaches a probe object through the event system and the input.
class Probe : public engine::Component, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(Probe)
public:
    static inline int clicks = 0;
    static inline std::vector<std::pair<std::uint64_t, bool>> keys; // frame, down
    void onPointerClick(engine::PointerEventData&) override { ++clicks; }

protected:
    void onUpdate() override {
        const auto& input = engine().input();
        const auto frame = engine().time().frameCount();
        if (input.getKeyDown(engine::KeyCode::Back)) keys.push_back({frame, true});
        if (input.getKeyUp(engine::KeyCode::Back)) keys.push_back({frame, false});
    }
};

TEST_F(DriverMatch, ClicksAndKeysReachTheGameAsAPersonsWould) {
    // A 100 x 100 probe on a canvas above everything else, its centre at
    // picture point (100, 150).
    engine::Engine& engine = host_->engine();
    engine::SceneObject& canvas = engine.createObject("ProbeCanvas");
    canvas.addComponent<engine::Canvas>().sortingOrder = 10000;
    engine::SceneObject& probe = engine.createObject("Probe", &canvas);
    probe.addComponent<engine::Image>();
    probe.addComponent<Probe>();
    probe.setLocalPosition({100 - 360, 640 - 150, 0});
    Probe::clicks = 0;
    Probe::keys.clear();
    must({{"op", "frames"}, {"count", 1}});

    const json record = find("ProbeCanvas/Probe");
    EXPECT_EQ(record["rect"], json({50, 100, 100, 100})) << "top-left origin, y down";

    const json byPoint = must({{"op", "click"}, {"x", 100}, {"y", 150}});
    EXPECT_EQ(byPoint["hit"], "ProbeCanvas/Probe");
    EXPECT_EQ(Probe::clicks, 1);
    must({{"op", "click"}, {"x", 100}, {"y", 1280 - 150}});
    EXPECT_EQ(Probe::clicks, 1) << "the mirrored point is not the probe";
    must({{"op", "click"}, {"path", "Probe"}});
    EXPECT_EQ(Probe::clicks, 2);
    probe.setActive(false);
    must({{"op", "click"}, {"x", 100}, {"y", 150}});
    probe.setActive(true);
    EXPECT_EQ(Probe::clicks, 2) << "a hidden object is not hit";

    const auto frame = engine.time().frameCount();
    must({{"op", "key"}, {"key", "back"}});
    EXPECT_EQ(engine.time().frameCount(), frame + 2);
    const std::vector<std::pair<std::uint64_t, bool>> expected = {{frame + 1, true}, {frame + 2, false}};
    EXPECT_EQ(Probe::keys, expected);
}

} // namespace
} // namespace drivertest
