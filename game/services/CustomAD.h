#pragma once
// Switches between the paid banner and the game's own house advertisement as
// scenes change: every load of a scene other than the title scene (0) shows
// the banner; once a house advertisement is on its button, the button is
// active on the title scene only. The first CustomAD created survives scene
// loads; later copies destroy their own scene objects.
//
// ShowAds fetches the house advertisement (form post "cat_id" = "792" to
// http://<host>/public/api/banner/categories), downloads its picture, puts it
// on AdButton, makes the button open the advertised link and hides the
// banner. It runs on the title scene when a house-advertisement host is
// configured. Any failure (no answer, error status, a body that is not the
// document, no entry, no picture, a picture that does not decode) shows the
// banner instead and leaves the button as it was. The link is opened only when
// it is an http or https URL. The picture is decoded on the engine's
// background worker; the button changes on the main thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/button.h"

struct Datum {
    int cat_id = 0;
    int cat_parent_id = 0;
    std::string cat_name;
    std::string cat_description;
    std::optional<std::string> cat_image;
    std::string active_till_date;
    int cat_status = 0;
    std::string created_at;
    std::string updated_at;
    int subcats = 0;

    template <class V>
    void fields(V& v) {
        v("cat_id", cat_id);
        v("cat_parent_id", cat_parent_id);
        v("cat_name", cat_name);
        v("cat_description", cat_description);
        v("cat_image", cat_image);
        v("active_till_date", active_till_date);
        v("cat_status", cat_status);
        v("created_at", created_at);
        v("updated_at", updated_at);
        v("subcats", subcats);
    }
};

struct ADROOT {
    std::string success;
    std::string message;
    std::optional<std::vector<Datum>> data;

    template <class V>
    void fields(V& v) {
        v("success", success);
        v("message", message);
        v("data", data);
    }
};

class CustomAD : public engine::Component {
    ENGINE_COMPONENT(CustomAD)
public:
    static constexpr const char* EndpointPath = "/public/api/banner/categories";
    // Largest house-advertisement picture file accepted.
    static constexpr std::size_t MaxBodyBytes = 4u << 20;
    // Largest picture taken, by the pixel count its header declares (checked
    // before any pixel memory is allocated): the button is 150 x 150, so four
    // megapixels leave room for any sensible artwork.
    static constexpr std::uint64_t MaxPicturePixels = 2048ull * 2048ull;
    // Largest house-advertisement document accepted (it holds a few short texts).
    static constexpr std::size_t MaxDocumentBytes = 1u << 20;
    // Longest wait for either request; tests shorten it.
    static inline std::chrono::milliseconds RequestTimeout{10000};

    // Scene data: the house-advertisement button (sprite image as target
    // graphic; its object carries an ImageResizer).
    engine::Ref<engine::Button> AdButton;
    ADROOT adroot;
    bool ISCustomAdLoaded = false;

    static inline engine::Ref<CustomAD> Instance;

    // The house-advertisement server ("host" or "host:port"); empty turns the
    // house advertisement off. Set from the platform options by default.
    static std::string HouseAdHost();

    // Runs ShowAds now (tests; the component starts it itself on the title scene).
    engine::RoutineHandle StartShowAds();

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    bool wantsUpdate() const override { return false; }

private:
    void OnSceneLoaded(int buildIndex);
    engine::Routine ShowAds();

    engine::Engine::ListenerId sceneListener_ = 0;
    bool showAdsStarted_ = false;
};
