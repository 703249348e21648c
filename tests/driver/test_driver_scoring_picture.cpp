// A picture of a scoring line taken through the driver, as a tool would take
// it: the outline stands on exactly the three cards of the line being shown,
// and the line's pop-up, on its backing plate, stands next to that line.
#include <fstream>
#include <iterator>
#include <set>

#include "driver_fixture.h"
#include "engine/texture.h"
#include "game/match/ZandriManager.h"

namespace drivertest {
namespace {

struct Box {
    int x, y, w, h; // picture pixels, origin top-left
};

Box boxOf(const json& record) {
    const json& r = record.at("rect");
    return {r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
}

class ScoringPicture : public DriverTest {
protected:
    json find(const std::string& path) { return must({{"op", "find"}, {"path", path}})["object"]; }

    // Plays turns until a hand card of the human seat completes a line, then
    // drops it there. The trial is the computer's own: lay the card on the
    // cell, score the cell, take it away again.
    bool placeScoringCard() {
        for (int turn = 0; turn < 12; ++turn) {
            Zandri::ZandriManager& m = *Zandri::ZandriManager::Instance;
            const json hand = must({{"op", "tree"}, {"path", "Hand0"}})["objects"];
            for (std::size_t k = 1; k < hand.size(); ++k) {
                if (hand[k]["parent"] != hand[0]["id"]) continue;
                const int id = hand[k]["id"];
                DraggingCard* card = nullptr;
                for (engine::SceneObject* o : m.PlayersDeck[0]->children())
                    if (static_cast<int>(o->instanceId()) == id) card = o->getComponent<DraggingCard>();
                if (card == nullptr || !card->cards) continue;
                for (int cell = 0; cell < 49; ++cell) {
                    Slot& slot = *m.Slots[static_cast<std::size_t>(cell)];
                    if (slot.CardIndex != -1) continue;
                    slot.card = card->cards;
                    slot.CardIndex = card->cards->cardindex;
                    const int points = m.CalculateScoreForAI(m.Slots, cell);
                    slot.card.reset();
                    slot.CardIndex = -1;
                    m.ResetSlot(slot);
                    if (points > 0) {
                        must({{"op", "drag"}, {"from", {{"id", id}}}, {"to", {{"path", "S" + std::to_string(cell)}}}});
                        return m.Slots[static_cast<std::size_t>(cell)]->CardIndex != -1;
                    }
                }
            }
            // Nothing scores yet: let the turn pass and the computer play.
            must({{"op", "step"}, {"seconds", 30.5}});
            while (Zandri::ZandriManager::Instance->CurrentTurn != 0 ||
                   !Zandri::ZandriManager::Instance->acceptsPlacement())
                must({{"op", "step"}, {"seconds", 0.5}});
        }
        return false;
    }
};

TEST_F(ScoringPicture, OutlinesTheLineAndLabelsItBesideIt) {
    must({{"op", "load"}, {"scene", "match"}});
    ASSERT_TRUE(placeScoringCard());
    must({{"op", "step"}, {"seconds", 1.0}}); // the pop-up has faded in
    const auto path = (temp_.path() / "scoring.png").string();
    must({{"op", "screenshot"}, {"path", path}});

    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<engine::Texture> picture = engine::decodeImage(bytes);
    ASSERT_TRUE(picture);
    const auto pixel = [&](int x, int y) { // picture pixels, origin top-left
        const engine::Rgba c = picture->getPixel(x, picture->height() - 1 - y);
        return std::array<int, 3>{static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                                  static_cast<int>(c.b * 255)};
    };
    const auto outlineColour = [](std::array<int, 3> p) { return p[0] > 220 && p[1] > 190 && p[2] < 150; };
    // The share of outline-coloured pixels in the frame just outside a cell.
    const auto outlineShare = [&](const Box& cell) {
        int total = 0, hits = 0;
        for (int y = cell.y - 5; y < cell.y + cell.h + 5; ++y)
            for (int x = cell.x - 5; x < cell.x + cell.w + 5; ++x) {
                const bool inner = x >= cell.x + 3 && x < cell.x + cell.w - 3 && y >= cell.y + 3 &&
                                   y < cell.y + cell.h - 3;
                if (inner) continue;
                ++total;
                hits += outlineColour(pixel(x, y));
            }
        return static_cast<double>(hits) / total;
    };

    // The line being shown, and every other card on the board.
    std::set<int> line, others;
    for (int i = 0; i < 49; ++i) {
        if (find("DummyCards" + std::to_string(i))["visible"].get<bool>()) line.insert(i);
        else if (Zandri::ZandriManager::Instance->Slots[static_cast<std::size_t>(i)]->CardIndex != -1) others.insert(i);
    }
    ASSERT_EQ(line.size(), 3u);
    const Box popup = boxOf(find("txtScoreAnimation"));
    for (int i : line) EXPECT_GT(outlineShare(boxOf(find("S" + std::to_string(i)))), 0.5) << "line cell " << i;
    for (int i : others) {
        const Box cell = boxOf(find("S" + std::to_string(i)));
        const bool underPopup = cell.x < popup.x + popup.w + 8 && popup.x < cell.x + cell.w + 8 &&
                                cell.y < popup.y + popup.h + 8 && popup.y < cell.y + cell.h + 8;
        // A neighbour of a line card catches the edge of that card's glow on
        // one side, far less than a frame of its own.
        if (!underPopup) {
            EXPECT_LT(outlineShare(cell), 0.25) << "card " << i << " is not in the line";
        }
    }

    // The pop-up: a dark plate with the gold text on it ...
    int plate = 0, text = 0, total = 0;
    for (int y = popup.y + 4; y < popup.y + popup.h - 4; ++y)
        for (int x = popup.x + 12; x < popup.x + popup.w - 12; ++x) {
            const auto p = pixel(x, y);
            ++total;
            plate += std::max({p[0], p[1], p[2]}) < 70;
            text += p[0] > 200 && p[1] > 150 && p[2] < 140;
        }
    EXPECT_GT(plate, total / 2) << "the backing plate";
    EXPECT_GT(text, total / 50) << "the text on it";
    // ... next to the line: close to one of its cells and covering none.
    int nearest = 1 << 30;
    for (int i : line) {
        const Box cell = boxOf(find("S" + std::to_string(i)));
        const int dx = std::max({0, cell.x - (popup.x + popup.w), popup.x - (cell.x + cell.w)});
        const int dy = std::max({0, cell.y - (popup.y + popup.h), popup.y - (cell.y + cell.h)});
        EXPECT_TRUE(dx > 0 || dy > 0) << "the pop-up covers line cell " << i;
        nearest = std::min(nearest, std::max(dx, dy));
    }
    EXPECT_LT(nearest, 40) << "the pop-up stands next to its line";
}

} // namespace
} // namespace drivertest
