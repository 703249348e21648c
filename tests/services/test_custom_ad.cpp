// The house advertisement against a local HTTP server, and image fitting.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/device.h"
#include "engine/ui/ui.h"
#include "game/services/CustomAD.h"
#include "game/services/ImageResizer.h"
#include "services_fixture.h"
#include "support/png_header.h"

namespace {

using namespace std::chrono_literals;
using services_test::ServicesTest;

// Runs a real HTTP server on its own thread beside the engine. A test sets status and body before
// it starts the request, since the handlers read them from the server's side.
struct HouseAdTest : ServicesTest {
    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    // Atomic because it changes while a handler may be looping on it.
    std::atomic<bool> stopping{false};
    // What the document route answers.
    int status = 200;
    std::string body;
    std::string postedCatId;
    engine::FakeDevice* device = nullptr;
    engine::Button* button = nullptr;
    CustomAD* custom = nullptr;

    HouseAdTest() {
        server.Post(CustomAD::EndpointPath, [this](const httplib::Request& req, httplib::Response& res) {
            postedCatId = req.get_param_value("cat_id");
            // The loop lasts up to 100 x 20 ms = 2 s, well past the 500 ms request timeout set
            // below. The stop flag ends it early, so the teardown need not wait for the rest.
            if (body == "slow")
                for (int i = 0; i < 100 && !stopping; ++i) std::this_thread::sleep_for(20ms);
            res.status = status;
            res.set_content(body, "application/json");
        });
        server.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(services_test::Png20x10.begin(), services_test::Png20x10.end()), "image/png");
        });
        // Declares 16,384 x 16,384 pixels for a 150 x 150 button.
        server.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            // The declared 268,435,456 pixels would need 1 GiB at four bytes each, so the picture
            // has to be refused from its header, before memory is set aside for it.
            const auto bytes = testsupport::pngHeaderDeclaring(16384, 16384);
            res.set_content(std::string(bytes.begin(), bytes.end()), "image/png");
        });
        // The content type claims a PNG, so the failure shows up when the bytes are decoded and
        // not earlier.
        server.Get("/broken.png",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("not a png", "image/png"); });
        // One request per connection, so that stopping the server never waits
        // for an idle kept-alive connection.
        server.set_keep_alive_max_count(1);
        // The system picks a free port, so runs side by side do not collide. Binding before the
        // thread starts means the port is known when the host is configured below.
        port = server.bind_to_any_port("127.0.0.1");
        serverThread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);

        auto fake = std::make_unique<engine::FakeDevice>();
        // The engine takes ownership of the device; this plain pointer is kept to read the opened
        // addresses and is valid as long as the engine holds the device.
        device = fake.get();
        engine.setDevice(std::move(fake));
        useHouseAdHost("127.0.0.1:" + std::to_string(port));
        CustomAD::RequestTimeout = 500ms;

        engine::SceneObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        engine::SceneObject& holder = engine.createObject("AdHolder", &canvas);
        // The holder is the button's parent, so its 400 x 400 size is what the picture gets fitted
        // to.
        engine::rectTransformOf(holder).sizeDelta = {400, 400};
        engine::SceneObject& adButton = engine.createObject("AdButton", &holder);
        engine::rectTransformOf(adButton);
        adButton.addComponent<engine::Image>();
        button = &adButton.addComponent<engine::Button>();
        adButton.addComponent<ImageResizer>().FitType = FitType::Width;
        // Starts inactive, so a failed advertisement can be seen to have left the button alone.
        adButton.setActive(false);
        custom = &engine.createObject("CustomAD").addComponent<CustomAD>();
        custom->AdButton = engine::Ref<engine::Button>(button);
    }
    // The flag goes first so that a slow handler leaves its loop, then the server stops, then the
    // thread is joined. Destroying a thread that is still joinable would end the process.
    ~HouseAdTest() override {
        stopping = true;
        server.stop();
        serverThread.join();
    }
    std::string pictureUrl(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // The link travels in cat_description and the picture address in cat_image; a click on the
    // button opens the former.
    std::string document(const std::string& image, const std::string& link = "https://example.org/game") const {
        return R"({"success":"1","message":"ok","data":[{"cat_id":7,"cat_description":")" + link +
               R"(","cat_image":")" + image + R"("}]})";
    }
    void showAds() {
        startAds();
        auto handle = custom->StartShowAds();
        // A failed assertion returns from this helper alone: the two frames below are skipped, but
        // the calling test carries on with its own checks.
        ASSERT_TRUE(run.runUntil(
            [&] {
                // The server answers in real time while frames can pass much faster, so each check
                // gives it a moment.
                std::this_thread::sleep_for(1ms);
                return !handle.isRunning();
            },
            120));
        run.frames(2);
    }
};

// One answer that must not lead to an advertisement. Besides the picture form, the bodies BIG,
// DEEP and slow are markers too: the first two are expanded in the test, the last is acted on by
// the server.
struct HouseAdFailure {
    const char* name;
    int status;
    std::string body; // "PICTURE:<path>" becomes a document pointing at that picture
};
// Names the case in test lists and failure messages.
void PrintTo(const HouseAdFailure& c, std::ostream* os) { *os << c.name; }

class HouseAdFallsBackToBanner : public HouseAdTest, public ::testing::WithParamInterface<HouseAdFailure> {};

TEST_P(HouseAdFallsBackToBanner, ShowsTheBannerAndLeavesTheButton) {
    status = GetParam().status;
    body = GetParam().body;
    // Cuts off the eight characters of the marker. The address is completed here because the port
    // is not known when the parameters are built.
    if (body.starts_with("PICTURE:")) body = document(pictureUrl(body.substr(8).c_str()));
    // Ten bytes over the limit, so the size alone is enough to refuse it.
    if (body == "BIG") body = std::string(CustomAD::MaxBodyBytes + 10, ' ');
    // The brackets are balanced, so the text is well-formed JSON and only its depth is out of
    // bounds. A parser that recurses once per level could run out of stack on it.
    if (body == "DEEP") body = R"({"data":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    showAds();
    EXPECT_TRUE(has(infos(), "Showing banner view."));
    // The banner must never be taken down on the way to a failure, not even for a moment, so the
    // log is checked as well as the final state.
    EXPECT_FALSE(has(infos(), "Hiding banner view."));
    EXPECT_FALSE(custom->ISCustomAdLoaded);
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_EQ(platform::adsStatus().banner, "shown");
}

// The first case pairs status 500 with a body that names a picture, so the status must be what
// decides. The wrong shape has an object where the list of entries belongs.
INSTANTIATE_TEST_SUITE_P(Failures, HouseAdFallsBackToBanner,
                         ::testing::Values(HouseAdFailure{"error_status", 500, R"({"data":[{"cat_image":"x"}]})"},
                                           HouseAdFailure{"not_json", 200, "<html>busy</html>"},
                                           HouseAdFailure{"wrong_shape", 200, R"({"data":{"cat_image":"x"}})"},
                                           HouseAdFailure{"no_entries", 200, R"({"success":"1","data":[]})"},
                                           HouseAdFailure{"no_picture_url", 200, R"({"data":[{"cat_image":""}]})"},
                                           HouseAdFailure{"picture_missing", 200, "PICTURE:/absent.png"},
                                           HouseAdFailure{"picture_not_decodable", 200, "PICTURE:/broken.png"},
                                           HouseAdFailure{"picture_over_the_pixel_bound", 200, "PICTURE:/huge.png"},
                                           HouseAdFailure{"oversized_body", 200, "BIG"},
                                           HouseAdFailure{"nested_100000_deep", 200, "DEEP"},
                                           HouseAdFailure{"slow_server", 200, "slow"}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(HouseAdTest, PutsThePictureOnTheButtonAndOpensOnlyWebLinks) {
    body = document(pictureUrl("/picture.png"));
    showAds();
    EXPECT_EQ(postedCatId, "792");
    EXPECT_TRUE(custom->ISCustomAdLoaded);
    EXPECT_TRUE(has(infos(), "Hiding banner view."));
    EXPECT_EQ(platform::adsStatus().banner, "hidden");
    // Asserted in this order because the next check follows both pointers.
    ASSERT_TRUE(button->image()->sprite && button->image()->sprite->texture);
    EXPECT_EQ(button->image()->sprite->texture->width(), 20);
    // Fitted to the 400-wide parent by width.
    EXPECT_EQ(engine::rectTransformOf(button->gameObject()).sizeDelta, (engine::Vec2{400, 200}));

    button->onClick.invoke();
    // Swaps the link between two clicks. The address is read from the entry at the moment of the
    // click, so the second click meets a file address and opens nothing.
    custom->adroot.data->front().cat_description = "file:///etc/passwd";
    button->onClick.invoke();
    EXPECT_EQ(device->openedUrls(), std::vector<std::string>{"https://example.org/game"});

    // Scene changes: the banner outside the title scene, the button only on it.
    custom->AdButton->gameObject().setActive(true);
    // The scenes build nothing, as the change of scene is all that matters here.
    engine.registerScene(0, "title", [](engine::Engine&) {});
    engine.registerScene(1, "match", [](engine::Engine&) {});
    run.loadScene(1);
    EXPECT_TRUE(has(infos(), "Showing banner view."));
}

TEST(ImageResizerFit, Cases) {
    struct Case {
        FitType fit;
        engine::Vec2 parent, texture, expected;
    };
    // Both covers the parent: 200 x 100 at width 400 would be only 200 high, so height decides and
    // gives 800 x 400, while 100 x 200 at width 400 is already 800 high and width decides.
    const Case cases[] = {
        {FitType::Width, {400, 400}, {200, 100}, {400, 200}}, {FitType::Height, {400, 400}, {200, 100}, {800, 400}},
        {FitType::Both, {400, 400}, {200, 100}, {800, 400}}, // covers, overflows sideways
        {FitType::Both, {400, 400}, {100, 200}, {400, 800}}, // covers, overflows upwards
        {FitType::Both, {400, 200}, {200, 100}, {400, 200}}, // height at width equals parent: width rule
        {FitType::Width, {300, 100}, {0, 50}, {300, 100}},   // no area: unchanged
    };
    for (const auto& c : cases) EXPECT_EQ(ImageResizer::FitSize(c.fit, c.parent, c.texture), c.expected);
}

TEST_F(ServicesTest, ImageResizerCentresAnchorsAndAddsMaskOnce) {
    // The bare parent must gain a graphic and a mask; the prepared one must not gain a second of
    // either. Both rounds therefore end with the same counts.
    for (bool parentReady : {false, true}) {
        SCOPED_TRACE(parentReady ? "parent has graphic and mask" : "bare parent");
        engine::SceneObject& parent = engine.createObject("Parent");
        engine::rectTransformOf(parent).sizeDelta = {400, 400};
        if (parentReady) {
            parent.addComponent<engine::Image>();
            parent.addComponent<engine::Mask>();
        }
        engine::SceneObject& child = engine.createObject("Picture", &parent);
        auto& rt = engine::rectTransformOf(child);
        // Starts with the anchors spread over the whole parent, so that the centring shows as a
        // change.
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        child.addComponent<engine::RawImage>().texture = std::make_shared<engine::Texture>(200, 100, "", false);
        auto& resizer = child.addComponent<ImageResizer>();
        resizer.ForceCenterAnchor = true;
        resizer.UseMask = true;
        run.frame();
        EXPECT_EQ(rt.anchorMin, (engine::Vec2{0.5f, 0.5f}));
        EXPECT_EQ(rt.anchorMax, (engine::Vec2{0.5f, 0.5f}));
        // FitType is left at its default. The 100 high texture is scaled by 4 to the parent's
        // height, which takes the width to 800, beyond the parent's 400.
        EXPECT_EQ(rt.sizeDelta, (engine::Vec2{800, 400}));
        // The Image of the prepared parent counts as a Graphic, so a second one added next to it
        // would make this 2.
        EXPECT_EQ(parent.getComponents<engine::Graphic>().size(), 1u);
        EXPECT_EQ(parent.getComponents<engine::Mask>().size(), 1u);
    }
}

} // namespace
