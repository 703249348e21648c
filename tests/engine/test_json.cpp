/*
 * Checks how JSON text is read into structs. A type's fields method hands its names and members to
 * a visitor, and jsonFill uses that to fill the target, nested types included, once
 * checkJsonBounds has accepted the size and depth. Errors come back as text with the path of the
 * offending value, and a failed fill leaves the target as it was.
 */
#include "engine/json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Entry {
    std::string cat_image;
    std::string cat_description;
    // Starts at -1 so that a missing id can be told from an id of 0.
    int id = -1;
    template <class V>
    void fields(V& v) {
        v("cat_image", cat_image);
        v("cat_description", cat_description);
        v("id", id);
    }
};

struct Root {
    bool status = false;
    float score = 0.0f;
    std::vector<Entry> data;
    std::optional<std::string> note;
    // No document in these tests has this name, so its value shows whether a fill leaves missing
    // fields alone.
    std::string untouched = "default";
    template <class V>
    void fields(V& v) {
        v("status", status);
        v("score", score);
        v("data", data);
        v("note", note);
        v("untouched", untouched);
    }
};

TEST(JsonFill, FillsNestedFieldsByNameAndKeepsDefaultsForMissingOnes) {
    Root root;
    std::string error;
    // The document mixes in special cases: extra has no matching field and is ignored, score is an
    // integer read into a float, and null leaves the optional empty.
    ASSERT_TRUE(jsonFill(R"({"status": true, "score": 2, "extra": [1, 2],
                             "data": [{"cat_image": "http://x/a.png", "id": 3}, {"cat_description": "d"}],
                             "note": null})",
                         root, &error))
        << error;
    EXPECT_TRUE(root.status);
    EXPECT_EQ(root.score, 2.0f);
    ASSERT_EQ(root.data.size(), 2u);
    EXPECT_EQ(root.data[0].cat_image, "http://x/a.png");
    EXPECT_EQ(root.data[0].id, 3);
    EXPECT_EQ(root.data[1].cat_image, "");
    EXPECT_EQ(root.data[1].id, -1);
    EXPECT_EQ(root.data[1].cat_description, "d");
    EXPECT_FALSE(root.note.has_value());
    EXPECT_EQ(root.untouched, "default");
}

TEST(JsonBounds, DepthAndSizeAreCheckedBeforeAnythingWalksTheDocument) {
    // Puts depth brackets on both sides of inner: nested(2, "x") gives [[x]].
    const auto nested = [](int depth, const std::string& inner = "") {
        return std::string(static_cast<std::size_t>(depth), '[') + inner +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    struct Case {
        std::string text;
        JsonLimits limits;
        const char* problem; // nullptr: within the bounds
    } cases[] = {
        {nested(64), {}, nullptr},
        {nested(65), {}, "document nested deeper than 64 levels"},
        // 100,000 deep used to overflow the stack in the fill.
        {"{\"data\": " + nested(100000) + "}", {}, "document nested deeper than 64 levels"},
        {"{\"a\": " + std::string(100000, '{'), {}, "document nested deeper than 64 levels"},
        // Brackets inside strings, escaped quotes included, are text.
        {nested(3, "\"[[[[\\\"[[[[\""), {.maxDepth = 3}, nullptr},
        {"[]]" + nested(10), {.maxDepth = 3}, "not a valid JSON document"},
        {std::string(100, ' '), {.maxBytes = 100}, nullptr},
        {std::string(101, ' '), {.maxBytes = 100}, "document of 101 bytes is over the limit of 100 bytes"},
    };
    for (const Case& c : cases) {
        // Passing the bounds does not make a text valid JSON: 100 spaces pass. But "[]]" before
        // ten more levels is refused as invalid, not as too deep, so a surplus closing bracket
        // cannot win extra depth for what follows.
        const std::string problem = checkJsonBounds(c.text, c.limits);
        if (c.problem == nullptr) {
            EXPECT_EQ(problem, "") << c.text.substr(0, 40);
        } else {
            EXPECT_EQ(problem, c.problem) << c.text.substr(0, 40);
            Root root;
            std::string error;
            // jsonFill applies the same limits and passes on the same message, so callers need not
            // run the check themselves.
            EXPECT_FALSE(jsonFill(c.text, root, &error, c.limits));
            EXPECT_EQ(error, c.problem);
        }
    }
}

TEST(JsonFill, FailuresLeaveTheTargetUnchangedAndSayWhere) {
    // errorPart holds the expected path, with indexes counted from zero: data[1].id is the id of
    // the second entry. There 99999999999 is a whole number but does not fit an int.
    struct Case {
        const char* text;
        const char* errorPart;
    } cases[] = {
        {"not json", "not a valid JSON"},
        {"", "not a valid JSON"},
        {"[1, 2]", "document: expected an object"},
        {R"({"status": "yes"})", "status: expected a boolean"},
        {R"({"score": "1"})", "score: expected a number"},
        {R"({"data": {}})", "data: expected an array"},
        {R"({"data": [{"id": 1.5}]})", "data[0].id: expected an integer"},
        {R"({"data": [{}, {"id": 99999999999}]})", "data[1].id"},
        {R"({"data": [{"cat_image": 5}]})", "data[0].cat_image: expected a string"},
        {R"({"note": 1})", "note: expected a string"},
    };
    for (const auto& c : cases) {
        Root root;
        // These differ from the defaults, so a target that was reset would be noticed as well as
        // one that was half filled.
        root.untouched = "before";
        root.status = true;
        std::string error;
        EXPECT_FALSE(jsonFill(c.text, root, &error)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(root.untouched, "before");
        EXPECT_TRUE(root.status);
        // This holds even where the first entry was fine and the second failed: no part of the
        // array is kept.
        EXPECT_TRUE(root.data.empty());
    }
    Root root;
    EXPECT_FALSE(jsonFill("{", root)); // no error pointer: still no throw
}

} // namespace
} // namespace engine
