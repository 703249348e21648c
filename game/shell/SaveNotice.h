#pragma once
// Tells the player with a short notice (the toast) when what the game keeps
// cannot be written: the preference store (settings and switches) or the
// match's archive (the saved match and the statistics). The game goes on
// either way and the store tries again later; the notice shows once when the
// trouble begins, and again only if a save went through in between and then
// failed anew. While a full-screen ad or the consent form covers the game,
// the notice waits for it to close. Lives on a scene object "SaveNotice"
// that survives scene loads; a copy placed by a later scene removes itself,
// so every scene may carry one.
#include <string>

#include "engine/component.h"
#include "engine/object.h"

class SaveNotice : public engine::Component {
    ENGINE_COMPONENT(SaveNotice)
public:
    static inline engine::Ref<SaveNotice> Instance;

    // The sentence for the stores that cannot be saved now; empty while
    // everything is saved.
    std::string currentNotice() const;
    // Notices shown so far by this instance.
    int shownCount() const { return shown_; }

protected:
    void onCreate() override;
    void onDestroy() override;
    void onUpdate() override;

private:
    bool prefsTold_ = false;
    bool archiveTold_ = false;
    bool waiting_ = false; // a new failure not shown yet
    int shown_ = 0;
};
