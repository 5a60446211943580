// The ad mediation SDK as the game sees it: start-up with an SDK key, four kinds of ad unit
// (interstitial, rewarded, banner, medium rectangle) and the callbacks each unit reports.
// Every implementation delivers its callbacks on the main thread, a frame or more after the
// call that caused them, through the runtime's dispatcher; a listener removed before delivery
// hears nothing more.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace platform {

enum class AdFormat : std::uint8_t { Interstitial, Rewarded, Banner, Mrec, AppOpen };

// The format as the SDK names it in its ad records and revenue reports.
[[nodiscard]] constexpr std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Mrec:
            return "MREC";
        case AdFormat::AppOpen:
            return "APP_OPEN";
    }
    return "UNKNOWN";
}

// What a callback knows of the ad it is about.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string format;    // AdFormatName
    double revenue = 0.0;  // US dollars; only revenue reports carry one
};

struct AdError {
    int code = 0;
    std::string message;
    // The text form an SDK gives of its errors: "code: message".
    [[nodiscard]] std::string ToString() const { return std::to_string(code) + ": " + message; }
};

enum class BannerPosition : std::uint8_t { TopCenter };
enum class MrecPosition : std::uint8_t { CenterLeft };

// One registration's callbacks; any left empty are not called. Banners report loaded, load
// failed and revenue; rectangles also clicked; interstitials all but the reward.
struct AdListener {
    std::function<void(const AdInfo&)> onLoaded;
    std::function<void(const std::string& adUnitId, const AdError&)> onLoadFailed;
    std::function<void(const AdInfo&)> onDisplayed;
    std::function<void(const AdError&, const AdInfo&)> onDisplayFailed;
    std::function<void(const AdInfo&)> onClicked;
    std::function<void(const AdInfo&)> onHidden;
    std::function<void(const AdInfo&)> onRevenuePaid;
    std::function<void(const AdInfo&)> onRewardReceived;
};

class MediationAds {
public:
    using ListenerId = int;

    virtual ~MediationAds() = default;

    // Start-up: the callback runs once the SDK reports itself initialised.
    virtual void SetInitializedCallback(std::function<void()> callback) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize() = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;

    // Full-screen units. Show with an ad that is not ready reports display failed.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    [[nodiscard]] virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    [[nodiscard]] virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId) = 0;

    // The banner: creating it starts its load; it is on screen while shown and loaded.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // The medium rectangle: created hidden; shown and hidden by the game alone.
    virtual void CreateMrec(const std::string& adUnitId, MrecPosition position) = 0;
    virtual void ShowMrec(const std::string& adUnitId) = 0;
    virtual void HideMrec(const std::string& adUnitId) = 0;

    // Callbacks for every unit of one format, in registration order.
    ListenerId AddListener(AdFormat format, AdListener listener) {
        listeners_.push_back({nextId_, format, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    [[nodiscard]] int ListenerCount(AdFormat format) const {
        int count = 0;
        for (const Entry& entry : listeners_) {
            count += entry.format == format ? 1 : 0;
        }
        return count;
    }

protected:
    // Calls `call` for each listener of `format` registered now. Implementations call it from
    // the action they posted to the dispatcher. A listener may remove itself meanwhile.
    void Notify(AdFormat format, const std::function<void(const AdListener&)>& call) const {
        const std::vector<Entry> now = listeners_;
        for (const Entry& entry : now) {
            if (entry.format == format && IsRegistered(entry.id)) {
                call(entry.listener);
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        AdFormat format;
        AdListener listener;
    };
    [[nodiscard]] bool IsRegistered(ListenerId id) const {
        for (const Entry& entry : listeners_) {
            if (entry.id == id) {
                return true;
            }
        }
        return false;
    }

    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace platform
