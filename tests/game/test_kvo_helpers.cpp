/*
 * Checks helpers that work on textures, strings, scene transforms and lists. The transform tests
 * share a fixture with a screen of 1080 by 1920 pixels and place objects by world position, so a
 * parent does not shift the numbers in a test. The expected values come from simple geometry, such
 * as the distance from a circle's centre or the pixels per world unit.
 */
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/texture.h"
#include "game/kvo/Camera.h"
#include "game/kvo/CurveTest.h"
#include "game/kvo/ExtensionMethods.h"
#include "game/kvo/ManageCenter.h"
#include "game/kvo/RplaceList.h"
#include "game/kvo/UIX.h"

namespace {

using engine::Vec3;

// An opaque texture whose every pixel differs from its neighbours.
engine::Texture patterned(int w, int h) {
    engine::Texture t(w, h, "source");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel(x, y, {static_cast<float>(x % 256) / 255.0f, static_cast<float>(y % 256) / 255.0f, 0.5f, 1.0f});
    return t;
}

bool kept(const engine::Texture& source, const engine::Texture& cropped, int x, int y) {
    return cropped.getPixel(x, y) == source.getPixel(x, y);
}
bool cleared(const engine::Texture& cropped, int x, int y) { return cropped.getPixel(x, y) == engine::Rgba{}; }

TEST(RoundCrop, FourByFourKeepsTheBlockAwayFromRowAndColumnZero) {
    const engine::Texture source = patterned(4, 4);
    const std::vector<std::uint8_t> before = source.rgba8();
    const engine::TexturePtr cropped = ExtensionMethods::RoundCrop(source);
    ASSERT_EQ(cropped->width(), 4);
    ASSERT_EQ(cropped->height(), 4);
    // The centre is (2, 2) and the radius 2, with the edge itself left out. Pixel (1, 1) is about
    // 1.41 away and stays, while anything in row or column 0 is at least 2 away and goes.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(x >= 1 && y >= 1 ? kept(source, *cropped, x, y) : cleared(*cropped, x, y), true);
        }
    EXPECT_EQ(source.rgba8(), before) << "the source must not change";
}

TEST(RoundCrop, WideTextureKeepsTheCircleAroundItsCentre) {
    const engine::Texture source = patterned(100, 50);
    const engine::TexturePtr cropped = ExtensionMethods::RoundCrop(source);
    ASSERT_EQ(cropped->width(), 100);
    ASSERT_EQ(cropped->height(), 50);
    // Radius 25 around (50, 25), strictly inside.
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {50, 25, true},  {26, 25, true},  {74, 25, true}, {50, 1, true},   {50, 49, true}, {67, 42, true},
        {25, 25, false}, {75, 25, false}, {50, 0, false}, {68, 43, false}, {0, 0, false},  {99, 49, false},
    };
    // The pixels (67, 42) and (68, 43) lie on either side of the edge along the diagonal: 17*17 +
    // 17*17 is 578, under 25*25 = 625, and 18*18 + 18*18 is 648, over it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_EQ(kept(source, *cropped, c.x, c.y), c.inside);
        if (!c.inside) {
            EXPECT_TRUE(cleared(*cropped, c.x, c.y));
        }
    }
    for (int y = 0; y < 50; ++y)
        for (int x : {0, 10, 24, 76, 90, 99}) EXPECT_TRUE(cleared(*cropped, x, y)) << x << "," << y;
}

TEST(JsonToString, ReturnsTheSecondPieceOrRejects) {
    const struct {
        const char* target;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {R"({"name":"Ann","age":3})", R"("name":")", R"(Ann","age":3})"},
        {"a,b,c", ",", "b"},
        {"key=value", "=", "value"},
        {"a1b", "(1)", "1"}, // a captured separator is a piece of its own
        {"x;", ";", ""},
    };
    // The pattern is a regular expression that splits the target, and the second piece is
    // returned. A match at the very end leaves an empty second piece, which counts, while no match
    // leaves a single piece and is refused. The error of a broken pattern reaches the caller.
    for (const auto& c : cases) EXPECT_EQ(ExtensionMethods::JsonToString(c.target, c.pattern), c.expected) << c.target;
    EXPECT_THROW(ExtensionMethods::JsonToString("no separator here", ","), std::invalid_argument);
    EXPECT_THROW(ExtensionMethods::JsonToString("", ","), std::invalid_argument);
    EXPECT_THROW(ExtensionMethods::JsonToString("a(b", "("), std::regex_error);
}

struct TransformHelpers : ::testing::Test {
    engine::Engine engine{engine::EngineOptions{{1080, 1920}, 1}};

    engine::SceneObject& at(const char* name, Vec3 position, engine::SceneObject* parent = nullptr) {
        auto& o = engine.createObject(name, parent);
        o.setPosition(position);
        return o;
    }
    KVO::Camera& camera(float orthographicSize) {
        auto& o = at("Main Camera", {0, 0, -10});
        auto& c = o.addComponent<KVO::Camera>();
        c.orthographicSize = orthographicSize;
        return c;
    }
};

TEST_F(TransformHelpers, CentreAveragesDirectChildrenWhateverTheirDescendants) {
    auto& root = at("Root", {7, 7, 7});
    EXPECT_EQ(ManageCenter::GetCenterPositionOfAllChild(root), (Vec3{7, 7, 7}));

    at("A", {0, 0, 0}, &root);
    auto& b = at("B", {100, 0, 0}, &root);
    at("B1", {2, 0, 0}, &b);
    at("B2", {4, 0, 0}, &b);
    // A child with children of its own counts as their centre, not as its own position. B stands
    // at 100 but counts as (2 + 4) / 2 = 3, and with A at 0 the result is (0 + 3) / 2 = 1.5. An
    // average over the leaves would give 2.
    EXPECT_TRUE(engine::nearlyEqual(ManageCenter::GetCenterPositionOfAllChild(root), {1.5f, 0, 0}));
}

TEST_F(TransformHelpers, CenterOnChildrenMovesThePivotButNotTheChildren) {
    auto& root = at("Root", {10, 0, 0});
    auto& a = at("A", {2, 2, 0}, &root);
    auto& b = at("B", {6, -2, 0}, &root);
    // Moving a parent carries its children along, so the helper has to give them back their world
    // positions and keep their order. The pivot goes to x = (2 + 6) / 2 = 4.
    ManageCenter::CenterOnChildren(root);
    EXPECT_TRUE(engine::nearlyEqual(root.position(), {4, 0, 0}));
    EXPECT_TRUE(engine::nearlyEqual(a.position(), {2, 2, 0}));
    EXPECT_TRUE(engine::nearlyEqual(b.position(), {6, -2, 0}));
    ASSERT_EQ(root.childCount(), 2u);
    EXPECT_EQ(root.child(0), &a);
    EXPECT_EQ(root.child(1), &b);
}

TEST_F(TransformHelpers, FindRectFromQuadScalesByScreenHeightAndSwapsWhenTurned) {
    // 1920 px show 10 world units: 192 px per unit, camera centred on the screen.
    const KVO::Camera& cam = camera(5);
    const struct {
        float degreesZ;
        float parentScale;
        engine::Rect expected;
    } cases[] = {
        {0, 1, {540, 1248, 384, 192}},
        {90, 1, {636, 1152, 192, 384}},
        {30, 1, {636, 1152, 192, 384}},
        {0, 2, {348, 1152, 768, 384}},
    };
    // The point (1, 2) is 192 px right of and 384 px above the screen centre (540, 960), at (732,
    // 1344). A 2 by 1 quad is 384 by 192 px, so its corner is 732 - 192 = 540 and 1344 - 96 =
    // 1248. A turn of 30 degrees swaps the sides just as 90 does, and a parent scale of 2 doubles
    // both.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.degreesZ << ", parent scale " << c.parentScale);
        auto& parent = at("Parent", {0, 0, 0});
        parent.setLocalScale({c.parentScale, c.parentScale, 1});
        auto& quad = at("Quad", {1, 2, 0}, &parent);
        quad.setLocalScale({2, 1, 1});
        quad.setPosition({1, 2, 0});
        quad.setEulerAngles({0, 0, c.degreesZ});
        const engine::Rect r = UIX::FindRectFromQuad(quad, cam);
        EXPECT_NEAR(r.x, c.expected.x, 1e-2);
        EXPECT_NEAR(r.y, c.expected.y, 1e-2);
        EXPECT_NEAR(r.width, c.expected.width, 1e-2);
        EXPECT_NEAR(r.height, c.expected.height, 1e-2);
    }
    EXPECT_FLOAT_EQ(UIX::screenWidth(), 1080);
    EXPECT_FLOAT_EQ(UIX::screenHeight(), 1920);
}

TEST_F(TransformHelpers, FindRectFromQuadRejectsACameraWithoutHeight) {
    auto& quad = at("Quad", {0, 0, 0});
    EXPECT_THROW(UIX::FindRectFromQuad(quad, camera(0)), std::invalid_argument);
}

TEST_F(TransformHelpers, MakeCurveSpreadsThePositionsOverZeroToOne) {
    auto& tool = engine.createObject("Curve").addComponent<KVO::CurveTest>();
    for (float x : {7.0f, 0.3f, 0.6f, 9.0f}) tool.Positions.push_back(&at("P", {x, 0, 0}));
    // The inner times are index / count, so 1/4 and 2/4, with the x positions as values. The end
    // correction puts the first key at 0,0 and the last at 1,1, which is why 7 and 9 do not show
    // up in the result.
    tool.MakeCurve();
    const std::vector<std::pair<float, float>> expected{{0, 0}, {0.25f, 0.3f}, {0.5f, 0.6f}, {1, 1}};
    ASSERT_EQ(tool.Curve.keys().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(tool.Curve.keys()[i].time, expected[i].first) << i;
        EXPECT_FLOAT_EQ(tool.Curve.keys()[i].value, expected[i].second) << i;
    }

    auto& empty = engine.createObject("Empty").addComponent<KVO::CurveTest>();
    empty.MakeCurve(); // no keys to correct: logged, curve untouched
    EXPECT_EQ(empty.Curve.length(), 0);
}

TEST(RplaceList, CountsFromOneAndKeepsTheLoweredNumbers) {
    KVO::RplaceList tool;
    tool.Levels = {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}};
    tool.NO1 = 3;
    tool.NO2 = 4;
    // Each call lowers both numbers by one and uses them as indices from zero. 3 and 4 become 2
    // and 3, which turns abcd into abdc; the second call gets 1 and 2 and gives adbc.
    tool.Replace_Option();
    tool.Replace_Option(); // now swaps the pair below
    std::string order;
    for (const auto& level : tool.Levels) order += level.LevelName;
    EXPECT_EQ(order, "adbc");
    EXPECT_EQ(tool.NO1, 1);
    // Lowered to -1, which is outside the list.
    tool.NO1 = 0;
    EXPECT_THROW(tool.Replace_Option(), std::out_of_range);
}

} // namespace
