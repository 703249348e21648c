/*
 * Sizes a UI graphic to its parent while keeping the texture's proportions. Init caches the
 * component references once, and both DoResize and onStart call it, so either may come first.
 * DoResize then takes the Image or the RawImage path, and both end in Fit, which applies FitSize
 * to the parent's current rectangle. With AutoUpdateSize on, onFixedUpdate compares texture ids
 * and resizes again after a change.
 */
#include "game/services/ImageResizer.h"

#include "engine/scene_object.h"
#include "engine/ui/mask.h"

using engine::Vec2;

// For a 150 x 150 parent and a 300 x 200 texture, FH is 100: Width gives 150 x 100 and Height
// gives 225 x 150. Both picks the size that covers the parent, here 225 x 150 because 100 is less
// than 150.
Vec2 ImageResizer::FitSize(::FitType fit, Vec2 parentSize, Vec2 textureSize) {
    const float PW = parentSize.x;
    const float PH = parentSize.y;
    const float TW = textureSize.x;
    const float TH = textureSize.y;
    // Written as a negation so that NaN is caught along with zero and negative sizes, before
    // either is used as a divisor.
    if (!(TW > 0) || !(TH > 0)) return parentSize;
    const float FH = PW * (TH / TW);
    switch (fit) {
    case ::FitType::Width: return {PW, FH};
    case ::FitType::Height: return {PH * (TW / TH), PH};
    case ::FitType::Both: return FH < PH ? Vec2{PH * (TW / TH), PH} : Vec2{PW, FH};
    }
    return {PW, FH};
}

void ImageResizer::Init() {
    // The parent is looked up only the first time, so moving the object under another parent later
    // is not noticed.
    if (_initiated) return;
    engine::SceneObject& object = gameObject();
    _rect = engine::Ref<engine::RectTransform>(object.getComponent<engine::RectTransform>());
    if (engine::SceneObject* parent = object.parent())
        _parent = engine::Ref<engine::RectTransform>(parent->getComponent<engine::RectTransform>());
    _graphic = engine::Ref<engine::Graphic>(object.getComponent<engine::Graphic>());
    _image = engine::Ref<engine::Image>(dynamic_cast<engine::Image*>(_graphic.get()));
    _rawImage = engine::Ref<engine::RawImage>(dynamic_cast<engine::RawImage*>(_graphic.get()));
    // Records the starting texture so that the first onFixedUpdate does not take it for a change.
    _textID = CurrentTextureId();
    _initiated = true;
}

// 0 stands for no texture, which makes removing a texture count as a change too.
std::uint64_t ImageResizer::CurrentTextureId() const {
    if (engine::Image* image = _image.get())
        return image->sprite && image->sprite->texture ? image->sprite->texture->id() : 0;
    if (engine::RawImage* raw = _rawImage.get()) return raw->texture ? raw->texture->id() : 0;
    return 0;
}

void ImageResizer::onStart() {
    Init();
    engine::Image* image = _image.get();
    engine::RawImage* raw = _rawImage.get();
    if ((image && image->sprite) || (raw && raw->texture)) DoResize();
    if (UseMask) {
        if (engine::SceneObject* parent = gameObject().parent()) {
            // Adds only what the parent lacks, so an existing graphic or mask keeps its settings.
            if (!parent->getComponent<engine::Graphic>()) parent->addComponent<engine::Image>();
            if (!parent->getComponent<engine::Mask>()) parent->addComponent<engine::Mask>();
        }
    }
}

void ImageResizer::onFixedUpdate() {
    if (!AutoUpdateSize || !_initiated) return;
    const std::uint64_t current = CurrentTextureId();
    if (current != _textID) {
        // Stored before resizing, so one change leads to one resize even if the resize finds
        // nothing to fit.
        _textID = current;
        DoResize();
    }
}

void ImageResizer::DoResize() {
    Init();
    if (_image) startRoutine(DoResizeImage());
    else if (_rawImage) DoResizeRawImage();
}

engine::Routine ImageResizer::DoResizeImage() {
    co_await engine::EndOfFrame{};
    // Fetched again after the wait, because the image or its sprite may have changed since
    // DoResize was called.
    engine::Image* image = _image.get();
    if (!image || !image->sprite || !image->sprite->texture) co_return;
    Fit(static_cast<float>(image->sprite->texture->width()), static_cast<float>(image->sprite->texture->height()));
}

void ImageResizer::DoResizeRawImage() {
    engine::RawImage* raw = _rawImage.get();
    if (!raw || !raw->texture) return;
    Fit(static_cast<float>(raw->texture->width()), static_cast<float>(raw->texture->height()));
}

void ImageResizer::Fit(float textureWidth, float textureHeight) {
    engine::RectTransform* rect = _rect.get();
    engine::RectTransform* parent = _parent.get();
    // An object without a parent rectangle keeps its size and anchors.
    if (!rect || !parent) return;
    const engine::Rect parentRect = parent->rect();
    rect->sizeDelta = FitSize(FitType, {parentRect.width, parentRect.height}, {textureWidth, textureHeight});
    if (ForceCenterAnchor) {
        rect->anchorMin = {0.5f, 0.5f};
        rect->anchorMax = {0.5f, 0.5f};
    }
}
