// The loading panel: a charcoal backdrop, a steel cylinder with six chambers around a centre
// pin, an amber cartridge base hidden in each chamber until its step drops it in, and a caption
// that cycles under the cylinder.
#include "game/scenes/LoadingLayout.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/core/TextAnim.h"
#include "game/scenes/UiBuild.h"

using engine::Color;
using engine::Transform;
using engine::Vector2;

namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr int kChambers = 6;
constexpr float kCylinderSize = 420.0f;   // reference px
constexpr float kChamberRadius = 128.0f;  // from the cylinder's centre to a chamber's
constexpr float kChamberSize = 112.0f;
constexpr float kBulletSize = 92.0f;
constexpr float kPrimerSize = 30.0f;
constexpr float kCylinderY = 70.0f;
constexpr float kCaptionY = -250.0f;
constexpr float kCaptionInterval = 1.2f;  // seconds per caption
constexpr Color kBrass = Color::FromHex(0xc8962a);

const std::vector<std::string> kCaptions = {
    "Loading the range...",
    "Checking the chamber...",
    "Setting up the targets...",
    "Cleaning the barrels...",
};

// A disc: a square rounded by half its side.
engine::Image& AddDisc(engine::Scene& scene, const std::string& name, Transform* parent, Vector2 position, float size,
                       Color color) {
    return UiBuild::AddDecor(scene, name, parent, UiBuild::At(kCentre, position, {size, size}), color, size * 0.5f);
}

}  // namespace

LoadingControl& BuildLoadingScreen(engine::Scene& scene) {
    const engine::BuildScope build(scene);
    engine::SceneObject& panel = UiBuild::AddPanel(scene, "LoadingScreen", engine::UiLayer::Screens);
    UiBuild::AddImage(panel, UiBuild::kCharcoal);
    Transform* root = &panel.transform();

    engine::SceneObject& cylinder = UiBuild::Widget(
        scene, "tfBulletContainer", root, UiBuild::At(kCentre, {0, kCylinderY}, {kCylinderSize, kCylinderSize}));
    UiBuild::AddImage(cylinder, UiBuild::kRaised, kCylinderSize * 0.5f);
    Transform* tfCylinder = &cylinder.transform();
    AddDisc(scene, "imgPin", tfCylinder, {0, 0}, 64.0f, UiBuild::kSteel);

    LoadingControl& control = panel.AddComponent<LoadingControl>();
    control.tfBulletContainer = *tfCylinder;
    for (int i = 0; i < kChambers; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / kChambers;
        const Vector2 at{kChamberRadius * std::sin(angle), kChamberRadius * std::cos(angle)};
        AddDisc(scene, "imgChamber" + std::to_string(i), tfCylinder, at, kChamberSize, UiBuild::kDarkInk);
        engine::Image& bullet = AddDisc(scene, "tfBullet" + std::to_string(i), tfCylinder, at, kBulletSize, kBrass);
        AddDisc(scene, "imgPrimer", &bullet.transform(), {0, 0}, kPrimerSize, UiBuild::kAmber);
        bullet.object().SetActive(false);
        control.tfBullets.emplace_back(bullet.transform());
    }

    engine::Text& caption =
        UiBuild::AddText(scene, "tmpLoading", root, UiBuild::At(kCentre, {0, kCaptionY}, {1200.0f, 80.0f}),
                         kCaptions.front(), UiBuild::kLabelSize, UiBuild::kInk);
    TextAnim& anim = caption.object().AddComponent<TextAnim>();
    anim._contents = kCaptions;
    anim._timeInterval = kCaptionInterval;
    return control;
}
