/*
 * Keeps a pointer over a world target, or near the canvas edge when the target is out of view.
 * SetTargetTransform chooses target and sprite; LateUpdate then measures the distance, projects
 * the target to canvas units and sets fade, side marker, position and rotation. SetName clears the
 * target, so a holder has to call SetTargetTransform after each hand-out. Hero, canvas and camera
 * may be absent at first, and LateUpdate looks for them again.
 */
#include "ui/ArrowPointer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/IGameController.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/PlayerController.h"
#include "ui/RimController.h"

namespace sky {
namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kTinyLength = 0.00001f;

// Lengths of 0.00001 or less give zero instead of a division by almost nothing, as for a target at
// the camera's own position.
Vector3 UnitOrZero(const Vector3& v) {
    const float m = v.magnitude();
    return m > kTinyLength ? v / m : Vector3::zero();
}

}  // namespace

void ArrowPointer::Describe(TypeBuilder<ArrowPointer>& t) {
    t.Base<MonoBehaviour>();
    t.Field("pointerTypeInfos", &ArrowPointer::pointerTypeInfos);
    t.Field("pointerImage", &ArrowPointer::pointerImage);
    t.Field("edgesOffset", &ArrowPointer::edgesOffset).Finite();
    t.Field("opacityDecreaseDist", &ArrowPointer::opacityDecreaseDist).Finite();
    t.Field("distanceLabel", &ArrowPointer::distanceLabel);
    t.Field("showOnScreenArea", &ArrowPointer::showOnScreenArea);
    t.Field("rotateArrow", &ArrowPointer::rotateArrow);
    t.Field("sideIndicators", &ArrowPointer::sideIndicators);
    t.Field("rimController", &ArrowPointer::rimController).NotEmpty();
    t.Inject("gameController", &ArrowPointer::gameController);
}

std::string ArrowPointer::GetName() const { return gameObject().name(); }

void ArrowPointer::SetName(const std::string& name) {
    gameObject().SetName(name);
    ++handOuts;
    // A fresh hand-out follows nothing until its holder says what.
    target = Ref<Transform>();
    followsTarget = false;
}

void ArrowPointer::Awake() {
    camera = Ref<Camera>(Camera::main());
    rt = Ref<RectTransform>(AsRectTransform(transform()));
    // Kept as the fallback for types that have no entry in pointerTypeInfos.
    if (const Image* arrow = pointerImage.Get()) defaultSprite = arrow->sprite();
    if (RectTransform* own = rt.Get()) {
        // A width of 50 on a screen 720 high gives 50 * 720 / 480 = 75, with any fraction cut off.
        // Repeating this per hand-out would scale an already scaled width.
        const float side = std::trunc(own->rect().width * static_cast<float>(Screen::height()) / defaultHeight);
        own->SetSizeDelta(Vector2(side, side));
    }
}

void ArrowPointer::SetTargetTransform(Transform* newTarget, ArrowPointerType type) {
    target = Ref<Transform>(newTarget);
    // Kept apart from the reference, because a destroyed target reads as null just like one never
    // given, and LateUpdate parks the pointer only for the former.
    followsTarget = newTarget != nullptr;
    ChangeArrowSprite(type);
    if (initialized) return;
    // Injection runs once per object, not per hand-out; a hero still absent here is picked up by
    // LateUpdate.
    initialized = true;
    SystemsManager::InjectSystemsTo(this);
    const IGameController* game = gameController.Get();
    const PlayerController* hero = game ? game->GetPlayerController().Get() : nullptr;
    playerTransform = hero ? Ref<Transform>(hero->GetTransform()) : Ref<Transform>();
}

void ArrowPointer::ChangeArrowSprite(ArrowPointerType type) {
    if (type == arrowPointerType) return;
    arrowPointerType = type;
    std::shared_ptr<Sprite> sprite = defaultSprite;
    // The first matching entry wins.
    for (const PointerTypeInfo& info : pointerTypeInfos)
        if (info.PointerType == type) {
            sprite = info.Sprite;
            break;
        }
    if (Image* arrow = pointerImage.Get()) arrow->SetSprite(std::move(sprite));
}

void ArrowPointer::SetPointerTransparency(float alpha) {
    if (Image* arrow = pointerImage.Get()) {
        Color c = arrow->color();
        c.a = alpha;
        arrow->SetColor(c);
    }
    if (Text* label = distanceLabel.Get()) {
        Color c = label->color();
        c.a = alpha;
        label->SetColor(c);
    }
}

void ArrowPointer::SetSideDirection(SideDirection side) {
    // Each marker is written on every call, so choosing one side also switches off the marker of
    // the previous side.
    for (const SideArrowIndicator& indicator : sideIndicators)
        if (GameObject* marker = indicator.Indicator.Get()) marker->SetActive(indicator.SideDirection == side);
}

// Pose writes only on a change: an unchanged pointer leaves its canvas's draw list as it was.
void ArrowPointer::Place(float x, float y, float canvasW, float canvasH) {
    // Moves the origin from the canvas's corner to its centre: x 700 on a canvas 800 wide becomes
    // 300.
    const Vector3 at(x - canvasW / 2, y - canvasH / 2, 0.0f);
    const Vector3 now = transform().localPosition();
    if (now.x != at.x || now.y != at.y || now.z != at.z) transform().SetLocalPosition(at);
}

void ArrowPointer::TurnArrow(const Quaternion& q) {
    Image* arrow = pointerImage.Get();
    if (!arrow) return;
    const Quaternion now = arrow->transform().localRotation();
    // Stored normalized: compare with what the transform would keep.
    const Quaternion want = q.normalized();
    if (now.x != want.x || now.y != want.y || now.z != want.z || now.w != want.w)
        arrow->transform().SetLocalRotation(want);
}

void ArrowPointer::ShowDistance(float metres) {
    Text* label = distanceLabel.Get();
    if (!label) return;
    char buffer[32];
    // Rounds up, so 12.1 metres read 13m. The returned size is what the full text would need and
    // may exceed the buffer, hence the min below.
    const auto written = fmt::format_to_n(buffer, sizeof buffer, "{}m", static_cast<long long>(std::ceil(metres)));
    const std::string_view text(buffer, std::min(written.size, sizeof buffer));
    if (label->text() != text) label->SetText(std::string(text));
}

void ArrowPointer::LateUpdate() {
    // 1: the hero and the canvas, looked up while missing.
    if (!playerTransform) {
        const IGameController* game = gameController.Get();
        const PlayerController* hero = game ? game->GetPlayerController().Get() : nullptr;
        if (hero) playerTransform = Ref<Transform>(hero->GetTransform());
    }
    if (!parentCanvas) {
        parentCanvas = Ref<Canvas>(GetComponentInParent<Canvas>());
        if (const Canvas* canvas = parentCanvas.Get(); canvas && !canvasRect)
            canvasRect = Ref<RectTransform>(AsRectTransform(canvas->transform()));
    }
    // A target that was destroyed or parked takes its pointer down with it.
    const Transform* followed = target.Get();
    // A pointer that was not given a target yet passes this test and stops at the null checks
    // below, without going back to the pool.
    if (followsTarget && (!followed || !followed->gameObject().activeInHierarchy())) {
        PoolSystem::ReturnToPool(this);
        return;
    }
    // 2
    const RectTransform* canvas = canvasRect.Get();
    const Transform* hero = playerTransform.Get();
    if (!canvas || !followed || !hero) return;

    // 3, 4: distance, its label and the fade.
    const Vector3 targetPosition = followed->position();
    const float d = Vector3::Distance(hero->position(), targetPosition);
    if (RimController* rim = rimController.Get()) rim->SetNewDistance(d);
    ShowDistance(d);
    // Without a fading distance an on-screen pointer stays opaque.
    const float fade = opacityDecreaseDist > 0.0f && d <= opacityDecreaseDist ? d / opacityDecreaseDist : 1.0f;

    // 5: the target on the canvas.
    if (!camera) camera = Ref<Camera>(Camera::main());
    const Camera* cam = camera.Get();
    if (!cam) return;
    const Vector3 screen = cam->WorldToScreenPoint(targetPosition);
    const float W = canvas->rect().width, H = canvas->rect().height;
    const RectTransform* own = rt.Get();
    const float w = own ? own->rect().width : 0.0f, h = own ? own->rect().height : 0.0f;
    const float e = edgesOffset;
    // Pixel 960 of 1920 on a canvas 800 wide becomes 400. x0 keeps this value because step 8
    // overwrites x before it needs the projected one.
    const float x0 = screen.x * W / static_cast<float>(Screen::width());
    float x = x0;
    float y = screen.y * H / static_cast<float>(Screen::height());

    // 6: on screen.
    if (screen.z >= 0.0f && x >= 0.0f && x <= W && y >= 0.0f && y <= H) {
        // With a fading distance of 20, a target 5 metres away gets alpha 0.25.
        SetPointerTransparency(fade);
        SetSideDirection(SideDirection::None);
        if (!showOnScreenArea) {
            PoolSystem::ReturnToPool(this);
            return;
        }
        Place(x, y, W, H);
        if (rotateArrow) TurnArrow(Quaternion::identity());
        return;
    }

    // Undoes a lower alpha left by an earlier on-screen frame.
    SetPointerTransparency(1.0f);
    if (screen.z >= 0.0f) {
        // 7: in front, off screen; in a corner the vertical side is the one that stays.
        SideDirection side = SideDirection::None;
        // The right and top sides step in by the full size, the left and bottom by edgesOffset
        // plus half the size. With W 800, w 60 and an offset of 50, x becomes 740 or 80. An axis
        // that is within range keeps its projected value.
        if (x > W) {
            side = SideDirection::Right;
            x = W - w;
        } else if (x < 0.0f) {
            side = SideDirection::Left;
            x = e + w / 2;
        }
        if (y > H) {
            side = SideDirection::Top;
            y = H - h;
        } else if (y < 0.0f) {
            side = SideDirection::Bottom;
            y = e + h / 2;
        }
        SetSideDirection(side);
    } else {
        // 8: behind the camera, on the side the target turns to; the side markers stay.
        const Transform& view = cam->transform();
        const Vector3 u = UnitOrZero(targetPosition - view.position());
        // Only the sign matters: zero or more picks the right edge, negative the left.
        const float s = Vector3::SignedAngle(view.forward(), u, Vector3::up());
        x = s >= 0.0f ? W - w / 2 : e + w / 2;
        // Straight behind (x0 at the centre) keeps the middle height.
        const float spread = std::abs(x0 - W / 2);
        // Follows the line from the centre through the projected point out to half of W - e
        // sideways. With W 800, H 480, e 50, x0 600 and y 360, spread is 200 and y becomes 240 +
        // 120 * 375 / 200 = 465.
        y = spread > 0.0f ? H / 2 + (y - H / 2) * 0.5f * (W - e) / spread : H / 2;
    }

    // 9
    Place(x, y, W, H);
    if (!rotateArrow || !pointerImage) return;
    // Toward the canvas centre, in canvas units: right at any screen size.
    const Vector3 p = canvas->InverseTransformPoint(transform().position());
    const Vector2 centre = canvas->rect().center();
    // At the right edge and middle height v is (-1, 0), which turns the arrow 180 degrees; exactly
    // at the centre v is zero and the angle is 0.
    const Vector3 v = UnitOrZero(Vector3(centre.x - p.x, centre.y - p.y, -p.z));
    TurnArrow(Quaternion::Euler(0.0f, 0.0f, std::atan2(v.y, v.x) * kRadToDeg));
}

}  // namespace sky
