// The desktop ad stand-in: load deadlines, fill, the cards and the order of the callbacks.
#include "platform/DesktopAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "platform/Services.h"

namespace platform {

namespace {

// Plays two ad networks and a consent form on the desktop, with cards in place of ads. A mediation
// ad is a unit keyed by format and id that goes from Empty through Loading to Ready and, when
// full-screen, to Showing and back to Empty; second-network loads wait in their own list and
// become Ad objects. Tick moves both along by wall-clock deadlines. Results are posted to the
// dispatcher, so callers finish their own step before they hear back. An opened full-screen card
// pushes the background, and closing it must pop it exactly once.
constexpr int kNoFillCode = 204;
constexpr int kNotReadyCode = -24;
constexpr int kOnScreenCode = -23;

// Showing and hiding both go through this mapping, so they address the same card. Banner and MREC
// cards are chosen in UpdateStrip instead.
const char* CardFor(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return PlatformCards::kRewarded;
        case AdFormat::AppOpen:
            return PlatformCards::kAppOpen;
        default:
            return PlatformCards::kInterstitial;
    }
}

}  // namespace

DesktopAds::DesktopAds(engine::Runtime& runtime, const AdSettings& settings, unsigned seed)
    : runtime_(&runtime), settings_(settings), cards_(runtime), random_(seed), sdkKey_(settings.sdkKey) {
    settings_.fillRate = std::clamp(settings_.fillRate, 0.0, 1.0);
    // The runtime keeps this ticker, so it holds only a weak reference to the alive flag and
    // checks it before touching this object.
    runtime.AddTicker([this, alive = std::weak_ptr<bool>(alive_)](double) {
        if (auto flag = alive.lock(); flag && *flag) {
            Tick();
        }
    });
}

double DesktopAds::Now() const { return runtime_->wallClock().Seconds(); }

void DesktopAds::Post(std::function<void()> action) {
    // An action still queued when this object goes away is dropped, along with the callback it
    // would have made.
    runtime_->dispatcher().Post([alive = std::weak_ptr<bool>(alive_), action = std::move(action)] {
        if (auto flag = alive.lock(); flag && *flag) {
            action();
        }
    });
}

bool DesktopAds::Fills() {
    // No network, no ad: the reachability service is the app's --offline and a script's
    // "network on|off" (or the machine's interfaces), as for every other service.
    if (Services::Network().Current() == Reachability::Status::NotReachable) {
        return false;
    }
    // The two ends are answered without a draw, so they are certain and leave the random sequence
    // where it was. In between, a rate of 0.25 fills on a draw of 0.1 and not on 0.7.
    if (settings_.fillRate >= 1.0) {
        return true;
    }
    if (settings_.fillRate <= 0.0) {
        return false;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.fillRate;
}

void DesktopAds::SetFillRate(double rate) {
    // std::clamp would let NaN through, so a value that is not finite becomes 1.0; 1.7 also
    // becomes 1.0 and -0.5 becomes 0.0. Loads already under way are affected too, since Fills is
    // asked at their deadline.
    settings_.fillRate = std::isfinite(rate) ? std::clamp(rate, 0.0, 1.0) : 1.0;
}

AdInfo DesktopAds::InfoOf(AdFormat format, const std::string& adUnitId, double revenue) const {
    return {adUnitId, kNetworkName, std::string(AdFormatName(format)), revenue};
}

// ---- mediation -----------------------------------------------------------------------------

void DesktopAds::SetInitializedCallback(std::function<void()> callback) { initializedCallback_ = std::move(callback); }

void DesktopAds::Initialize() {
    // The callback is looked up when the posted action runs, so one set after Initialize but
    // before that moment is still called.
    Post([this] {
        initialized_ = true;
        if (initializedCallback_) {
            initializedCallback_();
        }
    });
}

void DesktopAds::Load(AdFormat format, const std::string& adUnitId) {
    Unit& unit = units_[{format, adUnitId}];
    // A load while one is under way, an ad waits or one is on screen changes nothing.
    if (unit.state != UnitState::Empty) {
        return;
    }
    unit.state = UnitState::Loading;
    // Only the deadline is noted here; Tick decides the result. A load at 10.0 s with a latency of
    // 0.5 is answered by the first tick at or after 10.5 s.
    unit.loadDeadline = Now() + settings_.loadLatency;
}

bool DesktopAds::IsReady(AdFormat format, const std::string& adUnitId) const {
    // find leaves the map unchanged, so asking about an unknown unit does not create one.
    const auto it = units_.find({format, adUnitId});
    return it != units_.end() && it->second.state == UnitState::Ready;
}

void DesktopAds::ShowFullScreen(AdFormat format, const std::string& adUnitId) {
    Unit& unit = units_[{format, adUnitId}];
    const AdInfo info = InfoOf(format, adUnitId);
    // The failure is reported without changing the state, so a unit that is still loading carries
    // on.
    if (unit.state != UnitState::Ready) {
        Post([this, format, info] {
            Notify(format, [&](const AdListener& l) {
                if (l.onDisplayFailed)
                    l.onDisplayFailed({kNotReadyCode, "Ad not ready"}, info);
            });
        });
        return;
    }
    const bool rewarded = format == AdFormat::Rewarded;
    // Closing through the card passes false and earns no reward; only the deadline in Tick passes
    // true.
    const bool shown = cards_.ShowFullScreen(CardFor(format), PlatformCards::kTestAdTitle,
                                             rewarded ? "Watch to the end for the reward" : "Interstitial",
                                             [this, format, adUnitId] { CloseFullScreen(format, adUnitId, false); });
    // When the card cannot open, the unit stays Ready and the same ad can be shown later.
    if (!shown) {
        Post([this, format, info] {
            Notify(format, [&](const AdListener& l) {
                if (l.onDisplayFailed)
                    l.onDisplayFailed({kOnScreenCode, "Another ad is on screen"}, info);
            });
        });
        return;
    }
    unit.state = UnitState::Showing;
    unit.rewardDeadline = Now() + kRewardedSeconds;
    if (rewarded) {
        // A first text for the moment the card opens; Tick then replaces it with the seconds left
        // until rewardDeadline.
        cards_.SetCountdown(PlatformCards::kRewarded, "5");
    }
    runtime_->PushBackground();
    Post([this, format, info] {
        Notify(format, [&](const AdListener& l) {
            if (l.onDisplayed)
                l.onDisplayed(info);
        });
    });
}

void DesktopAds::CloseFullScreen(AdFormat format, const std::string& adUnitId, bool rewarded) {
    Unit& unit = units_[{format, adUnitId}];
    // Makes the close happen once. If a press and the reward deadline both lead here, the second
    // call finds the unit Empty and neither pays again nor pops the background twice.
    if (unit.state != UnitState::Showing) {
        return;
    }
    // Emptied before the callbacks are posted, so a listener can call Load for the next ad from
    // onHidden.
    unit.state = UnitState::Empty;
    cards_.Hide(CardFor(format));
    runtime_->PopBackground();
    const AdInfo info = InfoOf(format, adUnitId);
    const AdInfo paid = InfoOf(format, adUnitId, settings_.revenuePerImpression);
    // One posted action keeps the order fixed: reward, revenue, then hidden. A listener that acts
    // on onHidden therefore already knows whether the reward was earned.
    Post([this, format, info, paid, rewarded] {
        Notify(format, [&](const AdListener& l) {
            if (rewarded && l.onRewardReceived)
                l.onRewardReceived(info);
        });
        Notify(format, [&](const AdListener& l) {
            if (l.onRevenuePaid)
                l.onRevenuePaid(paid);
        });
        Notify(format, [&](const AdListener& l) {
            if (l.onHidden)
                l.onHidden(info);
        });
    });
}

void DesktopAds::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    (void)position;  // the stand-in has the one position the game uses
    Unit& unit = units_[{AdFormat::Banner, adUnitId}];
    // Unlike Load, creating a banner restarts the loading from any state. The card is taken down,
    // but the wanted flag is kept, so the banner returns by itself once the new load fills.
    if (unit.onScreen) {
        cards_.Hide(PlatformCards::kBanner);
        unit.onScreen = false;
    }
    unit.state = UnitState::Loading;
    unit.loadDeadline = Now() + settings_.loadLatency;
}

void DesktopAds::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) {
    (void)adUnitId;
    engine::Log::Debug("Test banner parameter " + key + " = " + value);
}

void DesktopAds::SetBannerWidth(const std::string& adUnitId, float width) {
    (void)adUnitId;
    (void)width;  // the test banner is always 320 wide
}

void DesktopAds::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    (void)adUnitId;
    (void)color;  // the test banner is always on black
}

void DesktopAds::CreateMrec(const std::string& adUnitId, MrecPosition position) {
    (void)position;
    Unit& unit = units_[{AdFormat::Mrec, adUnitId}];
    // Works as for the banner: the old card goes, the load starts over and the wanted flag
    // survives.
    if (unit.onScreen) {
        cards_.Hide(PlatformCards::kMrec);
        unit.onScreen = false;
    }
    unit.state = UnitState::Loading;
    unit.loadDeadline = Now() + settings_.loadLatency;
}

void DesktopAds::SetStripWanted(AdFormat format, const std::string& adUnitId, bool wanted) {
    // The wish is stored apart from the load state, so the order does not matter: asked for before
    // the ad is ready, the strip appears when Tick fills it; asked for afterwards, it appears at
    // once.
    units_[{format, adUnitId}].wanted = wanted;
    UpdateStrip(format, adUnitId);
}

void DesktopAds::UpdateStrip(AdFormat format, const std::string& adUnitId) {
    Unit& unit = units_[{format, adUnitId}];
    const bool show = unit.wanted && unit.state == UnitState::Ready;
    // Only a change goes further, so asking twice for a visible strip neither redraws it nor pays
    // again.
    if (show == unit.onScreen) {
        return;
    }
    unit.onScreen = show;
    if (!show) {
        cards_.Hide(format == AdFormat::Banner ? PlatformCards::kBanner : PlatformCards::kMrec);
        return;
    }
    if (format == AdFormat::Banner) {
        cards_.ShowBanner();
    } else {
        cards_.ShowMrec();
    }
    // Revenue is reported each time the strip comes on screen, so hiding and showing it again pays
    // a second time.
    const AdInfo paid = InfoOf(format, adUnitId, settings_.revenuePerImpression);
    Post([this, format, paid] {
        Notify(format, [&](const AdListener& l) {
            if (l.onRevenuePaid)
                l.onRevenuePaid(paid);
        });
    });
}

// ---- second network ------------------------------------------------------------------------

void DesktopAds::Initialize(std::function<void()> done) {
    if (done) {
        Post(std::move(done));
    }
}

void DesktopAds::LoadAppOpenAd(const std::string& adUnitId, Orientation orientation, const AdRequest& request,
                               LoadCallback callback) {
    (void)orientation;
    (void)request;
    // Each request gets its own entry and callback, even for an id that is already loading; the
    // mediation side would ignore the repeat.
    secondLoads_.push_back({AdFormat::AppOpen, adUnitId, Now() + settings_.loadLatency, std::move(callback)});
}

void DesktopAds::LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    (void)request;
    secondLoads_.push_back({AdFormat::Interstitial, adUnitId, Now() + settings_.loadLatency, std::move(callback)});
}

void DesktopAds::ShowSecondAd(const std::shared_ptr<Ad>& ad) {
    // The close handler refers to the ad weakly; liveSecondAds_ is what owns it while the card is
    // up.
    auto onClose = [this, weak = std::weak_ptr<Ad>(ad)] {
        const std::shared_ptr<Ad> shown = weak.lock();
        if (!shown)
            return;
        cards_.Hide(CardFor(shown->Format()));
        runtime_->PopBackground();
        // Revenue is passed on in millionths: 0.001 dollars becomes 1000. Rounding matters because
        // a product just under a whole number would otherwise lose one.
        const auto micros = static_cast<std::int64_t>(std::llround(settings_.revenuePerImpression * 1e6));
        // The posted action holds its own shared pointer, so the ad outlives its removal from
        // liveSecondAds_ below until both callbacks have run.
        Post([shown, micros] {
            shown->FirePaid({micros, "USD"});
            shown->FireClosed();
        });
        std::erase(liveSecondAds_, shown);
    };
    // CanShow is tested first, so an ad that may not be shown does not open a card. Either refusal
    // reports the same error and leaves the ad unmarked.
    if (!ad->CanShow() || !cards_.ShowFullScreen(CardFor(ad->Format()), PlatformCards::kTestAdTitle,
                                                 "Test ad of the second network", std::move(onClose))) {
        Post([ad] { ad->FireFailedToShow({kOnScreenCode, "The ad cannot be shown"}); });
        return;
    }
    ad->MarkShown();
    liveSecondAds_.push_back(ad);  // kept alive while its card is up
    runtime_->PushBackground();
    Post([ad] { ad->FireOpened(); });
}

void DesktopAds::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) {
    (void)parameters;
    Post([this, done = std::move(done)] {
        consentInfoUpdated_ = true;
        // Only an unknown status is settled here, so a repeated update does not undo consent
        // already obtained.
        if (consentStatus_ == ConsentStatus::Unknown) {
            consentStatus_ = settings_.consentRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
        }
        if (done)
            done(std::nullopt);
    });
}

void DesktopAds::LoadConsentForm(ConsentCallback done) {
    // Read at the time of the call, not when the answer runs. Asking for the form before the
    // consent update has been answered therefore gives error 1, even if that update finishes
    // first.
    const bool available = consentInfoUpdated_;
    Post([available, done = std::move(done)] {
        if (!done)
            return;
        done(available ? std::nullopt : std::optional<AdError>(AdError{1, "Consent information not updated"}));
    });
}

void DesktopAds::ShowConsentForm(ConsentCallback dismissed) {
    auto onClose = [this, dismissed] {
        cards_.Hide(PlatformCards::kConsent);
        runtime_->PopBackground();
        // Closing the card is what counts as consent here, and the status is set before the
        // dismissed callback is posted, so that callback already finds Obtained.
        consentStatus_ = ConsentStatus::Obtained;
        Post([dismissed] {
            if (dismissed)
                dismissed(std::nullopt);
        });
    };
    const bool shown = cards_.ShowFullScreen(PlatformCards::kConsent, "Your privacy",
                                             "We and our partners use data to show ads", std::move(onClose));
    if (!shown) {
        Post([dismissed] {
            if (dismissed)
                dismissed(AdError{2, "The consent form is already on screen"});
        });
        return;
    }
    runtime_->PushBackground();
}

// ---- the clock -----------------------------------------------------------------------------

void DesktopAds::Tick() {
    const double now = Now();
    for (auto& [key, unit] : units_) {
        const AdFormat format = key.first;
        const std::string& adUnitId = key.second;
        if (unit.state == UnitState::Loading && now >= unit.loadDeadline) {
            // Whether a load fills is decided now, so the network state and fill rate at the
            // deadline count, not those at the request.
            if (Fills()) {
                unit.state = UnitState::Ready;
                const AdInfo info = InfoOf(format, adUnitId);
                Post([this, format, info] {
                    Notify(format, [&](const AdListener& l) {
                        if (l.onLoaded)
                            l.onLoaded(info);
                    });
                });
                // Comes after the post above, so onLoaded is queued ahead of the revenue callback.
                // The unit already exists, so the lookup inside adds nothing to the map being
                // walked.
                if (format == AdFormat::Banner || format == AdFormat::Mrec) {
                    UpdateStrip(format, adUnitId);
                }
            } else {
                // Empty again, so the next Load is accepted; nothing here retries on its own.
                unit.state = UnitState::Empty;
                Post([this, format, adUnitId] {
                    Notify(format, [&](const AdListener& l) {
                        if (l.onLoadFailed)
                            l.onLoadFailed(adUnitId, {kNoFillCode, "No fill"});
                    });
                });
            }
        }
        if (format == AdFormat::Rewarded && unit.state == UnitState::Showing) {
            const double left = unit.rewardDeadline - now;
            if (left <= 0.0) {
                CloseFullScreen(format, adUnitId, true);
            } else {
                // Rounds up, so 4.2 s left shows 5. The small subtraction absorbs floating-point
                // noise: 4.0000000001 shows 4 instead of 5.
                cards_.SetCountdown(PlatformCards::kRewarded, std::to_string(static_cast<int>(std::ceil(left - 1e-9))));
            }
        }
    }
    // Loads of the second network answer in the order they were asked for.
    std::vector<PendingLoad> due;
    // Due loads are moved out and removed in the same pass, so the waiting list is settled before
    // the answers are prepared.
    std::erase_if(secondLoads_, [&](PendingLoad& load) {
        if (now < load.deadline)
            return false;
        due.push_back(std::move(load));
        return true;
    });
    for (PendingLoad& load : due) {
        if (Fills()) {
            auto ad =
                std::make_shared<Ad>(load.format, load.adUnitId, [this, alive = std::weak_ptr<bool>(alive_)](Ad& self) {
                    if (auto flag = alive.lock(); flag && *flag) {
                        ShowSecondAd(self.shared_from_this());
                    }
                });
            Post([callback = std::move(load.callback), ad] {
                if (callback)
                    callback(ad, std::nullopt);
            });
        } else {
            Post([callback = std::move(load.callback)] {
                if (callback)
                    callback(nullptr, AdError{kNoFillCode, "No fill"});
            });
        }
    }
    // Input comes after the deadlines, so a reward that falls due in this tick is granted before a
    // press can close the card without it.
    cards_.TakeInput();
}

}  // namespace platform
