// Composing the catalogue pictures.
#include "game/guns/GunPictures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/SpriteComposer.h"
#include "game/guns/GunTemplate.h"

namespace {

constexpr float kPixelsPerUnit = 100.0f;  // as the template's sprites are drawn
constexpr float kFill = 0.9f;             // share of the frame the gun may take

// A piece as the composer places it: pivot position in sprite units from the gun's origin.
struct Placed {
    const engine::VectorSprite* sprite = nullptr;
    engine::SpritePlacement placement;
    int order = 0;
};

engine::SpritePlacement PlacementOf(const engine::Matrix4x4& toRoot, bool flipX) {
    const engine::Vector3 origin = toRoot.MultiplyPoint({0, 0, 0});
    const engine::Vector3 xAxis = toRoot.MultiplyVector({1, 0, 0});
    engine::SpritePlacement placement;
    placement.position = {origin.x * kPixelsPerUnit, origin.y * kPixelsPerUnit};
    placement.rotation = std::atan2(xAxis.y, xAxis.x) * 180.0f / 3.14159265f;
    placement.scale = std::sqrt(xAxis.x * xAxis.x + xAxis.y * xAxis.y);
    placement.mirror = flipX;
    return placement;
}

// Every drawn piece at rest, with each box magazine moved to its inserted marker.
std::vector<Placed> PiecesWithMagazinesIn(const GunTemplate& gun) {
    const std::vector<GunTemplate::Node>& nodes = gun.Nodes();
    std::vector<engine::Matrix4x4> toRoot(nodes.size());
    std::vector<bool> shown(nodes.size(), true);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const GunTemplate::Node& node = nodes[i];
        const engine::Matrix4x4 local =
            engine::Matrix4x4::TRS(node.position, engine::Quaternion::Euler(node.euler), node.scale);
        toRoot[i] = i == 0 ? engine::Matrix4x4::Identity() : toRoot[static_cast<std::size_t>(node.parent)] * local;
        shown[i] = i == 0 || (shown[static_cast<std::size_t>(node.parent)] && node.active);
    }
    std::vector<Placed> pieces;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const GunTemplate::Node& node = nodes[i];
        if (node.sprite == nullptr || !shown[i]) {
            continue;
        }
        engine::Matrix4x4 placed = toRoot[i];
        if (const int marker = gun.InsertedMarkerOf(static_cast<int>(i)); marker >= 0) {
            // The magazine moves in world space onto its marker and keeps its own turn and scale.
            const engine::Vector3 from = toRoot[i].MultiplyPoint({0, 0, 0});
            const engine::Vector3 to = toRoot[static_cast<std::size_t>(marker)].MultiplyPoint({0, 0, 0});
            placed = engine::Matrix4x4::TRS(to - from, engine::Quaternion::Identity(), engine::Vector3::One()) * placed;
        }
        pieces.push_back({node.sprite, PlacementOf(placed, node.flipX), node.order});
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Placed& a, const Placed& b) { return a.order < b.order; });
    return pieces;
}

// The bounds of what the pieces draw, in sprite units from the gun's origin.
std::optional<engine::Rect> BoundsOf(const std::vector<Placed>& pieces, std::string& error) {
    engine::SpriteComposer composer;
    for (const Placed& piece : pieces) {
        composer.Add(*piece.sprite, piece.placement, engine::Palette{});
    }
    engine::SpriteLoadResult fitted = composer.ComposeFitted();
    if (!fitted.Ok()) {
        error = fitted.error;
        return std::nullopt;
    }
    const engine::Vector2 pivot = fitted.sprite->PivotPoint();
    const engine::Vector2 size = fitted.sprite->Size();
    return engine::Rect{-pivot.x, -pivot.y, size.x, size.y};
}

// How much the gun's sprite units are enlarged to fill `fill` of a frame of `size`.
float FitScale(const engine::Rect& bounds, engine::Vector2 size, float fill) {
    return std::min(size.x * fill / bounds.width, size.y * fill / bounds.height);
}

// The pieces, and any marks on top, fitted into a frame of `size` with the gun centred.
std::unique_ptr<engine::VectorSprite> Fit(const std::vector<Placed>& pieces, const std::vector<Placed>& marks,
                                          const engine::Rect& bounds, engine::Vector2 size, float fill,
                                          std::string& error) {
    const float scale = FitScale(bounds, size, fill);
    const engine::Vector2 centre{bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f};
    engine::SpriteComposer composer;
    for (const std::vector<Placed>* group : {&pieces, &marks}) {
        for (const Placed& piece : *group) {
            engine::SpritePlacement placement = piece.placement;
            placement.position = (placement.position - centre) * scale;
            placement.scale *= scale;
            composer.Add(*piece.sprite, placement, engine::Palette{});
        }
    }
    engine::SpriteLoadResult composed = composer.Compose(size);
    if (!composed.Ok()) {
        error = composed.error;
        return nullptr;
    }
    return std::make_unique<engine::VectorSprite>(std::move(*composed.sprite));
}

// The handling marks, drawn once: amber with a dark edge so they read on any gun.
struct Marks {
    engine::VectorSprite pushUp;     // an arrow pointing up, its tip at the pivot
    engine::VectorSprite pullDown;   // a long arrow pointing down, its tail at the pivot
    engine::VectorSprite turn;       // a ring arc with an arrow head, centred
    engine::VectorSprite tap;        // a double ring, centred

    static const Marks& Get() {
        static const Marks marks = [] {
            const auto make = [](const char* text) {
                std::string error;
                const std::optional<engine::OrderedJson> json = engine::ParseJson(text, error);
                engine::SpriteLoadResult loaded = engine::VectorSprite::FromJson(*json, "handling marks");
                return std::move(*loaded.sprite);
            };
            return Marks{
                make(R"({"size": [60, 90], "pivot": [0.5, 1.0], "layers": [
                    {"type": "polygon", "points": [[30, 90], [58, 56], [40, 56], [40, 0], [20, 0], [20, 56], [2, 56]],
                     "fill": "#f0a020", "outline": {"color": "#16181b", "width": 4}}]})"),
                make(R"({"size": [60, 140], "pivot": [0.5, 1.0], "layers": [
                    {"type": "polygon", "points": [[20, 140], [40, 140], [40, 34], [58, 34], [30, 0], [2, 34], [20, 34]],
                     "fill": "#f0a020", "outline": {"color": "#16181b", "width": 4}}]})"),
                make(R"({"size": [110, 110], "layers": [
                    {"type": "ring", "center": [55, 55], "inner": 40, "outer": 52, "start": 200, "end": 470,
                     "fill": "#f0a020", "outline": {"color": "#16181b", "width": 3}},
                    {"type": "polygon", "points": [[8, 40], [36, 40], [22, 64]], "fill": "#f0a020",
                     "outline": {"color": "#16181b", "width": 3}}]})"),
                make(R"({"size": [110, 110], "layers": [
                    {"type": "ring", "center": [55, 55], "inner": 44, "outer": 53, "fill": "#f0a020",
                     "outline": {"color": "#16181b", "width": 3}},
                    {"type": "ring", "center": [55, 55], "inner": 24, "outer": 31, "fill": "#f0a020cc"}]})"),
            };
        }();
        return marks;
    }
};

}  // namespace

std::unique_ptr<engine::VectorSprite> GunPictures::AtRest(const GunTemplate& gun, std::string& error) {
    const std::vector<Placed> pieces = PiecesWithMagazinesIn(gun);
    if (pieces.empty()) {
        error = "draws nothing";
        return nullptr;
    }
    engine::SpriteComposer composer;
    for (const Placed& piece : pieces) {
        composer.Add(*piece.sprite, piece.placement, engine::Palette{});
    }
    engine::SpriteLoadResult fitted = composer.ComposeFitted();
    if (!fitted.Ok()) {
        error = fitted.error;
        return nullptr;
    }
    return std::make_unique<engine::VectorSprite>(std::move(*fitted.sprite));
}

GunPictures GunPictures::Draw(const GunTemplate& gun, std::string& error) {
    GunPictures pictures;
    const std::vector<Placed> pieces = PiecesWithMagazinesIn(gun);
    if (pieces.empty()) {
        error = "draws nothing";
        return pictures;
    }
    const std::optional<engine::Rect> bounds = BoundsOf(pieces, error);
    if (!bounds) {
        return pictures;
    }
    pictures.review = Fit(pieces, {}, *bounds, kReviewSize, kFill, error);
    pictures.icon = pictures.review ? Fit(pieces, {}, *bounds, kIconSize, kFill, error) : nullptr;
    if (!pictures.icon) {
        return pictures;
    }

    // The marks sit at the parts, sized to the picture rather than to the gun.
    constexpr float kTutorialFill = 0.72f;  // room round the gun for the marks
    const float scale = FitScale(*bounds, kTutorialSize, kTutorialFill);
    const Marks& kinds = Marks::Get();
    std::vector<Placed> marks;
    for (const GunTemplate::Handle& handle : gun.Handles()) {
        Placed mark;
        engine::Vector2 at{handle.position.x * kPixelsPerUnit, handle.position.y * kPixelsPerUnit};
        switch (handle.kind) {
            case GunTemplate::HandleKind::Magazine:
                mark.sprite = &kinds.pushUp;
                at.y -= handle.extent.y * kPixelsPerUnit * 0.5f + 20.0f / scale;
                break;
            case GunTemplate::HandleKind::Slide:
                mark.sprite = &kinds.pullDown;
                at.y -= handle.extent.y * kPixelsPerUnit * 0.5f + 10.0f / scale;
                break;
            case GunTemplate::HandleKind::Selector:
                mark.sprite = &kinds.turn;
                break;
            case GunTemplate::HandleKind::Trigger:
                mark.sprite = &kinds.tap;
                break;
            case GunTemplate::HandleKind::None:
                continue;
        }
        mark.placement.position = at;
        mark.placement.scale = 1.0f / scale;
        marks.push_back(mark);
    }
    pictures.tutorial = Fit(pieces, marks, *bounds, kTutorialSize, kTutorialFill, error);
    return pictures;
}
