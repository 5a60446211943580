// The second ad network as the game sees it: app-open and interstitial ads loaded one at a
// time, each a handle with its own handlers, and the network's consent service. Loads, handlers
// and consent callbacks are all delivered on the main thread through the runtime's dispatcher.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MediationAds.h"

namespace platform {

class SecondAdNetwork {
public:
    struct AdRequest {
        std::vector<std::string> keywords;
    };

    enum class Orientation : std::uint8_t { Portrait, Landscape };

    // A paid impression: micros of the currency, as the network reports them.
    struct AdValue {
        std::int64_t valueMicros = 0;
        std::string currencyCode = "USD";
    };

    // One loaded ad. Handlers added before Show hear what happens to it; each runs once per
    // event, in the order added. An ad is shown at most once.
    class Ad : public std::enable_shared_from_this<Ad> {
    public:
        Ad(AdFormat format, std::string adUnitId, std::function<void(Ad&)> show)
            : format_(format), adUnitId_(std::move(adUnitId)), show_(std::move(show)) {}

        void AddClosedHandler(std::function<void()> handler) { closed_.push_back(std::move(handler)); }
        void AddFailedToShowHandler(std::function<void(const AdError&)> handler) {
            failedToShow_.push_back(std::move(handler));
        }
        void AddOpenedHandler(std::function<void()> handler) { opened_.push_back(std::move(handler)); }
        void AddPaidHandler(std::function<void(const AdValue&)> handler) { paid_.push_back(std::move(handler)); }

        [[nodiscard]] bool CanShow() const { return !shown_ && !destroyed_; }
        // Showing an ad that cannot be shown reports failed to show.
        void Show() { show_(*this); }
        void Destroy() { destroyed_ = true; }

        [[nodiscard]] AdFormat Format() const { return format_; }
        [[nodiscard]] const std::string& AdUnitId() const { return adUnitId_; }
        [[nodiscard]] bool WasShown() const { return shown_; }
        [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

        // For the network: the events, delivered already on the main thread.
        void MarkShown() { shown_ = true; }
        void FireClosed() const { Each(closed_); }
        void FireOpened() const { Each(opened_); }
        void FireFailedToShow(const AdError& error) const {
            for (const auto& handler : std::vector(failedToShow_)) {
                handler(error);
            }
        }
        void FirePaid(const AdValue& value) const {
            for (const auto& handler : std::vector(paid_)) {
                handler(value);
            }
        }

    private:
        static void Each(const std::vector<std::function<void()>>& handlers) {
            for (const auto& handler : std::vector(handlers)) {
                handler();
            }
        }

        AdFormat format_;
        std::string adUnitId_;
        std::function<void(Ad&)> show_;
        std::vector<std::function<void()>> closed_;
        std::vector<std::function<void(const AdError&)>> failedToShow_;
        std::vector<std::function<void()>> opened_;
        std::vector<std::function<void(const AdValue&)>> paid_;
        bool shown_ = false;
        bool destroyed_ = false;
    };

    // The ad, or null and the error.
    using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

    enum class ConsentStatus : std::uint8_t { Unknown, NotRequired, Required, Obtained };

    struct ConsentRequestParameters {
        bool tagForUnderAgeOfConsent = false;
    };

    using ConsentCallback = std::function<void(std::optional<AdError>)>;

    virtual ~SecondAdNetwork() = default;

    virtual void Initialize(std::function<void()> done) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId, Orientation orientation, const AdRequest& request,
                               LoadCallback callback) = 0;
    virtual void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) = 0;

    // Consent: update the information first; then a form may be available to load and show.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) = 0;
    [[nodiscard]] virtual bool IsConsentFormAvailable() const = 0;
    [[nodiscard]] virtual ConsentStatus GetConsentStatus() const = 0;
    virtual void LoadConsentForm(ConsentCallback done) = 0;
    // Shows the loaded form; `dismissed` runs when the player closes it.
    virtual void ShowConsentForm(ConsentCallback dismissed) = 0;
};

}  // namespace platform
