// Window events to engine pointer samples: where fingers and the mouse land on
// the letterboxed screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/Input.h"

namespace {

using engine::PointerSample;
using engine::Vec2;

const Vec2 kLogical{720, 1280};

SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

std::vector<PointerSample> frameSamples(engine::Input& input) {
    input.beginFrame();
    return input.framePointerSamples();
}

// The renderer's logical size makes SDL hand over finger positions as
// fractions of the logical screen with the bars already removed, whatever the
// window's shape; mapping them through the letterbox again put taps on a
// wide or tall window (a phone's page) far from the finger.
TEST(InputMapper, FingersLandWhereTheyTouchTheScreenWhateverTheWindow) {
    struct Case {
        Vec2 fraction, windowSize, expected;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {720, 1280}, {0, 1280}},     // top-left corner
        {{1.0f, 1.0f}, {720, 1280}, {720, 0}},      // bottom-right corner: the origin's row
        {{0.5f, 0.25f}, {1000, 1280}, {360, 960}},  // bars beside
        {{0.5f, 0.82f}, {390, 844}, {360, 230.4f}}, // bars above and below
    };
    for (const auto& c : cases) {
        app::InputMapper mapper;
        engine::Input input;
        EXPECT_EQ(mapper.handle(finger(SDL_FINGERDOWN, c.fraction.x, c.fraction.y), input, c.windowSize, kLogical),
                  app::InputMapper::Result::Handled);
        const auto samples = frameSamples(input);
        ASSERT_EQ(samples.size(), 1u);
        EXPECT_EQ(samples[0].kind, PointerSample::Kind::Down);
        EXPECT_NEAR(samples[0].position.x, c.expected.x, 1e-3);
        EXPECT_NEAR(samples[0].position.y, c.expected.y, 1e-3);
    }
}

TEST(InputMapper, OneFingerDragsAndSdlsMouseCopiesOfItAreIgnored) {
    app::InputMapper mapper;
    engine::Input input;
    const Vec2 window{390, 844};
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    EXPECT_EQ(mapper.handle(copy, input, window, kLogical), app::InputMapper::Result::Ignored);

    mapper.handle(finger(SDL_FINGERDOWN, 0.25f, 0.5f), input, window, kLogical);
    // A second finger while the first is down is not a second pointer.
    EXPECT_EQ(mapper.handle(finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8), input, window, kLogical),
              app::InputMapper::Result::Ignored);
    mapper.handle(finger(SDL_FINGERMOTION, 0.5f, 0.5f), input, window, kLogical);
    mapper.handle(finger(SDL_FINGERUP, 0.75f, 0.5f), input, window, kLogical);
    const auto samples = frameSamples(input);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0].kind, PointerSample::Kind::Down);
    EXPECT_EQ(samples[1].kind, PointerSample::Kind::Move);
    EXPECT_EQ(samples[2].kind, PointerSample::Kind::Up);
    EXPECT_NEAR(samples[0].position.x, 180, 1e-3);
    EXPECT_NEAR(samples[1].position.x, 360, 1e-3);
    EXPECT_NEAR(samples[2].position.x, 540, 1e-3);
}

} // namespace
