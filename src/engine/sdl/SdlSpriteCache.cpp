// Keeping, choosing and evicting sprite pictures.
#include "engine/sdl/SdlSpriteCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr std::size_t kBytesPerPixel = 4;
// How far a shown picture may stray from the true pose and still count as the same, in pixels:
// a twentieth for the size, a quarter for a turn (at the sprite's farthest corner), an eighth of a
// pixel for where it sits.
constexpr float kScaleSlack = 0.05f;
constexpr float kTurnSlack = 0.25f;
constexpr float kShiftSlack = 0.125f;

[[nodiscard]] std::size_t BytesOf(const SdlSpriteCache::Picture& picture) {
    return static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * kBytesPerPixel;
}

[[nodiscard]] bool SameScale(float a, float b, float reach) {
    return std::fabs(a - b) * std::max(reach, 1.0f) <= kScaleSlack * std::max(a, b);
}

// The angle from `from` to `to`, in (-pi, pi].
[[nodiscard]] float TurnBetween(float from, float to) {
    float d = std::remainder(to - from, 2.0f * kPi);
    return d <= -kPi ? d + 2.0f * kPi : d;
}

[[nodiscard]] float OffWhole(float v) { return std::fabs(v - std::round(v)); }

}  // namespace

SdlSpriteCache::~SdlSpriteCache() { Clear(); }

int SdlSpriteCache::StepOf(float scale) const {
    const float step = std::max(limits_.scaleStep, 1e-4f);
    return static_cast<int>(std::lround(std::log(std::max(scale, 1e-6f)) / std::log1p(step)));
}

bool SdlSpriteCache::Fits(int width, int height) const {
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Half the budget at most, so one huge sprite cannot push out everything else every frame.
    const double bytes = static_cast<double>(width) * static_cast<double>(height) * kBytesPerPixel;
    return bytes <= 0.5 * static_cast<double>(limits_.maxBytes);
}

SdlSpriteCache::Fit SdlSpriteCache::FitOf(const Picture& picture, const Pose& pose) {
    if (!SameScale(picture.scale, pose.scale, pose.reach) ||
        std::fabs(TurnBetween(picture.turn, pose.turn)) * pose.reach > kTurnSlack) {
        return Fit::Warped;
    }
    // The picture's corner lands on whole pixels exactly when the pose keeps the picture's part
    // of a pixel.
    const Vector2 corner = pose.origin - picture.origin;
    return OffWhole(corner.x) <= kShiftSlack && OffWhole(corner.y) <= kShiftSlack ? Fit::Exact : Fit::Shifted;
}

SdlSpriteCache::Subject* SdlSpriteCache::Find(const Key& key) {
    for (Subject& subject : subjects_) {
        if (subject.sprite == key.sprite && subject.mirrored == key.mirrored &&
            std::equal(subject.colors.begin(), subject.colors.end(), key.colors.begin(), key.colors.end())) {
            return &subject;
        }
    }
    return nullptr;
}

bool SdlSpriteCache::MayMakeNew(const Subject& subject) const {
    const auto recent = std::count_if(subject.madeFrames.begin(), subject.madeFrames.end(), [this](std::uint64_t f) {
        return frame_ - f < static_cast<std::uint64_t>(std::max(limits_.newPictureFrames, 1));
    });
    return recent < limits_.newPictures;
}

std::size_t SdlSpriteCache::PlacesFor(const Subject& subject) const {
    const bool small =
        !subject.pictures.empty() && BytesOf(subject.pictures.back().picture) <= limits_.smallPictureBytes;
    return small ? limits_.posesPerSmallSprite : limits_.posesPerSprite;
}

SdlSpriteCache::Choice SdlSpriteCache::Choose(const Key& key, const Pose& pose) {
    Subject* const subject = Find(key);
    if (subject == nullptr) {
        return {std::nullopt, true};
    }
    const bool steadyScale = SameScale(subject->lastScale, pose.scale, pose.reach);
    subject->lastScale = pose.scale;
    const int step = StepOf(pose.scale);
    Shown* best = nullptr;
    Fit bestFit = Fit::Warped;
    float bestTurn = 0.0f;
    for (Shown& shown : subject->pictures) {
        if (shown.step != step) {
            continue;
        }
        const Fit fit = FitOf(shown.picture, pose);
        const float turn = std::fabs(TurnBetween(shown.picture.turn, pose.turn));
        if (best == nullptr || fit < bestFit || (fit == bestFit && turn < bestTurn)) {
            best = &shown;
            bestFit = fit;
            bestTurn = turn;
        }
    }
    if (best == nullptr) {
        return {std::nullopt, true};  // first seen at this size: a zoom makes one picture per step
    }
    if (bestFit == Fit::Exact) {
        best->lastFrame = frame_;
        return {best->picture, false};
    }
    // While the size is still changing, its step's picture is stretched to it.
    const bool sizeSettled = SameScale(best->picture.scale, pose.scale, pose.reach) || steadyScale;
    // A picture shown in this frame or the last is never given up for another pose, so that many
    // copies of one sprite in a still scene settle instead of taking turns; and moving one by under
    // half a pixel is good enough that it takes a free place only.
    const bool room = subject->pictures.size() < PlacesFor(*subject) ||
                      (bestFit == Fit::Warped && IdlePicture(*subject) != subject->pictures.end());
    const bool makeNew = sizeSettled && room && MayMakeNew(*subject);
    if (!makeNew) {
        best->lastFrame = frame_;  // shown in the new one's stead
    }
    return {best->picture, makeNew};
}

std::vector<SdlSpriteCache::Shown>::iterator SdlSpriteCache::IdlePicture(Subject& subject) const {
    auto oldest = subject.pictures.end();
    for (auto it = subject.pictures.begin(); it != subject.pictures.end(); ++it) {
        if (it->lastFrame + 1 < frame_ && (oldest == subject.pictures.end() || it->lastFrame < oldest->lastFrame)) {
            oldest = it;
        }
    }
    return oldest;
}

void SdlSpriteCache::Store(const Key& key, const Pose& pose, const Picture& picture) {
    Subject* subject = Find(key);
    if (subject == nullptr) {
        subject = &subjects_.emplace_back();
        subject->sprite = key.sprite;
        subject->colors.assign(key.colors.begin(), key.colors.end());
        subject->mirrored = key.mirrored;
    }
    subject->lastScale = pose.scale;
    subject->madeFrames.push_back(frame_);
    if (subject->madeFrames.size() > static_cast<std::size_t>(std::max(limits_.newPictures, 1))) {
        subject->madeFrames.erase(subject->madeFrames.begin());
    }
    // Past the limit, an idle picture makes way; with none idle (a zoom into a new step while every
    // picture is on screen) the sprite keeps one more for now, within the memory limit.
    if (subject->pictures.size() >= PlacesFor(*subject)) {
        if (const auto idle = IdlePicture(*subject); idle != subject->pictures.end()) {
            DropPicture(*subject, static_cast<std::size_t>(idle - subject->pictures.begin()));
        }
    }
    subject->pictures.push_back({picture, StepOf(picture.scale), frame_});
    bytes_ += BytesOf(picture);
    Evict();
}

void SdlSpriteCache::Evict() {
    while (bytes_ > limits_.maxBytes) {
        Subject* oldestSubject = nullptr;
        std::size_t oldestIndex = 0;
        for (Subject& subject : subjects_) {
            for (std::size_t i = 0; i < subject.pictures.size(); ++i) {
                if (oldestSubject == nullptr ||
                    subject.pictures[i].lastFrame < oldestSubject->pictures[oldestIndex].lastFrame) {
                    oldestSubject = &subject;
                    oldestIndex = i;
                }
            }
        }
        if (oldestSubject == nullptr || oldestSubject->pictures[oldestIndex].lastFrame == frame_) {
            return;  // a frame showing more than the limit keeps it all until the next frame
        }
        DropPicture(*oldestSubject, oldestIndex);
        if (oldestSubject->pictures.empty()) {
            if (oldestSubject != &subjects_.back()) {
                *oldestSubject = std::move(subjects_.back());
            }
            subjects_.pop_back();
        }
    }
}

void SdlSpriteCache::DropPicture(Subject& subject, std::size_t index) {
    Picture& picture = subject.pictures[index].picture;
    if (picture.texture != nullptr) {
        SDL_DestroyTexture(picture.texture);
    }
    bytes_ -= BytesOf(picture);
    subject.pictures.erase(subject.pictures.begin() + static_cast<std::ptrdiff_t>(index));
}

void SdlSpriteCache::Clear() {
    for (Subject& subject : subjects_) {
        for (Shown& shown : subject.pictures) {
            if (shown.picture.texture != nullptr) {
                SDL_DestroyTexture(shown.picture.texture);
            }
        }
    }
    subjects_.clear();
    bytes_ = 0;
}

std::size_t SdlSpriteCache::PictureCount() const {
    std::size_t count = 0;
    for (const Subject& subject : subjects_) {
        count += subject.pictures.size();
    }
    return count;
}

}  // namespace engine::sdl
