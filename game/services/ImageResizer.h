#pragma once
// Sizes an image element so that its picture fits the parent's rectangle by
// width, by height, or covering it (Both), keeping the picture's aspect ratio.
// Optionally centres the anchors after each fit, makes the parent clip its
// children, and re-fits whenever the displayed texture changes.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

enum class FitType { Width = 0, Height = 1, Both = 2 };

class ImageResizer : public engine::Component {
    ENGINE_COMPONENT(ImageResizer)
public:
    // Scene data.
    ::FitType FitType = ::FitType::Both;
    bool ForceCenterAnchor = false;
    bool UseMask = false;
    bool AutoUpdateSize = false;

    // Fits now; sprite images at the end of the current frame.
    void DoResize();

    // The size for a picture of textureSize in a parent of parentSize. A
    // picture without area gives the parent's size unchanged.
    static engine::Vec2 FitSize(::FitType fit, engine::Vec2 parentSize, engine::Vec2 textureSize);

protected:
    void onStart() override;
    void onFixedUpdate() override;

private:
    void Init();
    engine::Routine DoResizeImage();
    void DoResizeRawImage();
    void Fit(float textureWidth, float textureHeight);
    std::uint64_t CurrentTextureId() const;

    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::RectTransform> _parent;
    engine::Ref<engine::Graphic> _graphic;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::RawImage> _rawImage;
    bool _initiated = false;
    std::uint64_t _textID = 0;
};
