#pragma once
// Image: draws a sprite (or a plain rectangle without one), tinted by its
// colour. Simple stretches the sprite over the rectangle (preserveAspect
// fits it inside, around the pivot); Sliced keeps the sprite's border at
// its size and stretches the middle; Filled shows fillAmount of it by
// fillMethod from fillOrigin: Horizontal (origin 0 left, 1 right),
// Vertical (0 bottom, 1 top), Radial90 around a corner (0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right), Radial180 around an edge middle
// (0 bottom, 1 left, 2 top, 3 right), Radial360 around the centre starting
// at an edge (0 bottom, 1 right, 2 top, 3 left), clockwise or not.
// As a layout element its preferred size is the sprite's size.
#include <memory>

#include "engine/core/EnumTable.h"
#include "engine/ui/ContentLayoutElement.h"
#include "engine/ui/Graphic.h"

namespace sky {

class Sprite;

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

template <>
struct EnumTraits<ImageType> {
    static constexpr EnumMember<ImageType> members[] = {
        {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}};
};
template <>
struct EnumTraits<FillMethod> {
    static constexpr EnumMember<FillMethod> members[] = {
        {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
        {FillMethod::Radial90, "Radial90"},     {FillMethod::Radial180, "Radial180"},
        {FillMethod::Radial360, "Radial360"}};
};

class Image : public Graphic, public ContentLayoutElement {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    // Shown instead of sprite while set (sprite-swap transitions).
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s);

    ImageType type() const { return type_; }
    void SetType(ImageType t);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);  // clamped to 0..1
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int v);

    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    // Sets the rectangle to the sprite's size.
    void SetNativeSize();

    std::shared_ptr<const Texture> mainTexture() const override;

    float preferredWidth() const override;
    float preferredHeight() const override;

    static void Describe(TypeBuilder<Image>& t);

protected:
    void OnPopulateMesh(UIMesh& mesh, const Rect& r) override;

private:
    void Simple(UIMesh& mesh, const Rect& r) const;
    void Sliced(UIMesh& mesh, const Rect& r) const;
    void Filled(UIMesh& mesh, const Rect& r) const;
    Rect DrawingRect(const Rect& r) const;

    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
};

}  // namespace sky
