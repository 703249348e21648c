/*
 * Keeps one component alive across scene loads, and lets it fetch a house advertisement and swap
 * it with the paid banner. onCreate settles which copy stays and registers the scene listener;
 * onStart launches ShowAds at most once. ShowAds runs as a routine that waits for the document,
 * the picture and the decoding in turn, and each early exit shows the banner. ISCustomAdLoaded
 * links the two paths: once it is set, scene changes also toggle the button.
 */
#include "game/services/CustomAD.h"

#include "engine/background.h"
#include "engine/device.h"
#include "engine/http.h"
#include "engine/json.h"
#include "engine/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/SceneIndices.h"
#include "game/services/ImageResizer.h"
#include "game/services/MyAdManager.h"
#include "platform/control.h"

std::string CustomAD::HouseAdHost() { return platform::options().houseAdHost; }

void CustomAD::onCreate() {
    if (!Instance) {
        Instance = engine::Ref<CustomAD>(this);
        engine().dontDestroyOnLoad(gameObject());
        // The listener holds a Ref and tests it on each call, so a call after the component is
        // gone does nothing.
        engine::Ref<CustomAD> me(this);
        sceneListener_ = engine().addSceneLoadedListener([me](int buildIndex) {
            if (me) me->OnSceneLoaded(buildIndex);
        });
    } else if (Instance.get() != this) {
        // A later copy registers no listener, so its sceneListener_ stays 0 and onDestroy has
        // nothing to remove.
        engine().destroy(gameObject());
    }
}

void CustomAD::onStart() {
    // Stops a surplus copy, and also a second run when StartShowAds was called before onStart.
    if (Instance.get() != this || showAdsStarted_) return;
    if (engine().activeSceneIndex() == Zandri::kTitleSceneIndex && !HouseAdHost().empty()) StartShowAds();
}

void CustomAD::onDestroy() {
    if (sceneListener_ != 0) engine().removeSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
}

engine::RoutineHandle CustomAD::StartShowAds() {
    showAdsStarted_ = true;
    return startRoutine(ShowAds());
}

void CustomAD::OnSceneLoaded(int buildIndex) {
    // Not tied to the house advertisement: the banner is requested on these scenes even if none
    // was loaded.
    if (buildIndex != Zandri::kTitleSceneIndex) MyAdManager::Instance().ShowBannerAd();
    if (ISCustomAdLoaded)
        if (engine::Button* button = AdButton.get())
            button->gameObject().setActive(buildIndex == Zandri::kTitleSceneIndex);
}

engine::Routine CustomAD::ShowAds() {
    auto showBanner = [] { MyAdManager::Instance().ShowBannerAd(); };
    engine::HttpClient& http = engine().http();

    auto post = engine::HttpRequest::postForm("http://" + HouseAdHost() + EndpointPath, {{"cat_id", "792"}});
    post.maxBodyBytes = MaxDocumentBytes;
    post.totalTimeout = RequestTimeout;
    // A shortened RequestTimeout also has to cap the connection phase, which has its own limit.
    post.connectTimeout = std::min(post.connectTimeout, RequestTimeout);
    auto document = http.send(std::move(post));
    co_await engine::waitForRequest(document);

    ADROOT parsed;
    if (!document->result().ok()) {
        showBanner();
        co_return;
    }
    if (std::string error;
        !engine::jsonFill(document->result().text(), parsed, &error, {.maxBytes = MaxDocumentBytes})) {
        engine().log().error("House advertisement document refused: " + error);
        showBanner();
        co_return;
    }
    // Replaced only after a complete parse, so a refused document leaves the earlier adroot in
    // place.
    adroot = std::move(parsed);
    // The order matters: each test makes the next one valid, from the list to its first entry to
    // that entry's picture address.
    if (!adroot.data || adroot.data->empty() || !adroot.data->front().cat_image ||
        adroot.data->front().cat_image->empty()) {
        showBanner();
        co_return;
    }

    auto get = engine::HttpRequest::get(*adroot.data->front().cat_image);
    get.maxBodyBytes = MaxBodyBytes;
    get.totalTimeout = RequestTimeout;
    get.connectTimeout = std::min(get.connectTimeout, RequestTimeout);
    auto picture = http.send(std::move(get));
    co_await engine::waitForRequest(picture);

    if (!picture->result().ok()) {
        showBanner();
        co_return;
    }
    auto decoding = engine().background().run<std::optional<engine::Texture>>(
        [bytes = picture->result().body] { return engine::decodeImage(bytes, MaxPicturePixels); });
    co_await engine::waitForRequest(decoding);
    std::optional<engine::Texture> decoded = std::move(decoding->result());
    if (!decoded)
        engine().log().error("House advertisement picture refused: not a PNG or JPEG of at most 4 megapixels");
    // Looked up only after the last wait, since the button may have gone while the routine was
    // suspended.
    engine::Button* button = AdButton.get();
    engine::Image* image = button ? button->image() : nullptr;
    if (!decoded || !image) {
        showBanner();
        co_return;
    }
    auto texture = std::make_shared<engine::Texture>(std::move(*decoded));

    button->gameObject().setActive(true);
    image->sprite = engine::Sprite::fromTexture(texture, "HouseAd");
    // Without this, each further run of ShowAds would add another listener and one click would
    // open the link several times.
    button->onClick.removeAllListeners();
    engine::rectTransformOf(button->gameObject()).sizeDelta = {static_cast<float>(texture->width()),
                                                               static_cast<float>(texture->height())};
    // The picture's own size set above stays if there is no resizer; otherwise the resizer fits it
    // to the parent, for an Image at the end of the frame.
    if (auto* resizer = button->gameObject().getComponent<ImageResizer>()) resizer->DoResize();
    engine::Ref<CustomAD> me(this);
    button->onClick.addListener([me] {
        // The link is read from adroot at click time, so the data is checked again here.
        if (!me || !me->adroot.data || me->adroot.data->empty()) return;
        const std::string& link = me->adroot.data->front().cat_description;
        if (engine::isWebUrl(link)) me->engine().device().openUrl(link);
    });
    MyAdManager::Instance().HideBannerAd();
    // Until this is set, OnSceneLoaded leaves the button's active state alone.
    ISCustomAdLoaded = true;
}
