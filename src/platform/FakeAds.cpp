// The hand-driven ad networks for tests.
#include "platform/FakeAds.h"

#include <algorithm>
#include <utility>

namespace platform {

// Stands in for two ad networks and a consent service that move only when driven by hand. Load and
// consent requests are recorded, and separate methods then finish, fail, show or close them. The
// first network keeps its state in maps keyed by format and ad unit and reports through listeners;
// the second queues load requests and hands out ad objects; consent keeps one waiting callback per
// step. Results are posted to the dispatcher, so callbacks run when it does and not inside the
// driving call.
AdInfo FakeAds::InfoOf(AdFormat format, const std::string& adUnitId, double revenue, const std::string& networkName) {
    return {adUnitId, networkName, std::string(AdFormatName(format)), revenue};
}

void FakeAds::PostNotify(AdFormat format, std::function<void(const AdListener&)> call) {
    // The closure holds this, so the fake has to exist until the dispatcher has run. The event
    // details were already captured by the caller and reflect the moment of the driving call.
    dispatcher_->Post([this, format, call = std::move(call)] { Notify(format, call); });
}

void FakeAds::CompleteInitialization() {
    dispatcher_->Post([this] {
        // The flag changes inside the posted task, just ahead of the callback: until the
        // dispatcher runs, the network still counts as uninitialised.
        initialized_ = true;
        if (initializedCallback_) {
            initializedCallback_();
        }
    });
}

void FakeAds::RecordLoad(AdFormat format, const std::string& adUnitId) {
    // Counted before the network check, so a load attempted offline counts too. With the network
    // up, nothing more happens until FinishLoad or FailLoad is called.
    ++loads_[{format, adUnitId}];
    if (!networkUp_) {
        FailLoad(format, adUnitId, "No network");
    }
}

bool FakeAds::Ready(AdFormat format, const std::string& adUnitId) const {
    // find rather than operator[], which would insert an entry and cannot be used in a const
    // method. A unit that was never loaded is simply not ready.
    const auto it = ready_.find({format, adUnitId});
    return it != ready_.end() && it->second;
}

int FakeAds::LoadCalls(AdFormat format, const std::string& adUnitId) const {
    const auto it = loads_.find({format, adUnitId});
    return it == loads_.end() ? 0 : it->second;
}

int FakeAds::ShowCalls(AdFormat format, const std::string& adUnitId) const {
    const auto it = shows_.find({format, adUnitId});
    return it == shows_.end() ? 0 : it->second;
}

FakeAds::Strip FakeAds::StripOf(const std::string& adUnitId) const {
    const auto it = strips_.find(adUnitId);
    // An unknown unit gives a default Strip by value, so callers need no null check.
    return it == strips_.end() ? Strip{} : it->second;
}

void FakeAds::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    (void)position;
    // operator[] makes the entry on first use and reuses it afterwards: creating the same unit
    // twice leaves one strip with creations at 2. Banners and mrecs share this map, keyed by unit
    // id alone.
    Strip& strip = strips_[adUnitId];
    strip.created = true;
    ++strip.creations;
    RecordLoad(AdFormat::Banner, adUnitId);
}

void FakeAds::CreateMrec(const std::string& adUnitId, MrecPosition position) {
    (void)position;
    Strip& strip = strips_[adUnitId];
    strip.created = true;
    ++strip.creations;
    RecordLoad(AdFormat::Mrec, adUnitId);
}

void FakeAds::FinishLoad(AdFormat format, const std::string& adUnitId) {
    // Readiness changes at once while onLoaded waits for the dispatcher, so Ready can be true
    // before the listener has heard of it.
    ready_[{format, adUnitId}] = true;
    PostNotify(format, [info = InfoOf(format, adUnitId)](const AdListener& l) {
        if (l.onLoaded)
            l.onLoaded(info);
    });
}

void FakeAds::FailLoad(AdFormat format, const std::string& adUnitId, const std::string& message) {
    // Also withdraws an ad that was ready from an earlier load.
    ready_[{format, adUnitId}] = false;
    PostNotify(format, [adUnitId, error = AdError{204, message}](const AdListener& l) {
        if (l.onLoadFailed)
            l.onLoadFailed(adUnitId, error);
    });
}

void FakeAds::Display(AdFormat format, const std::string& adUnitId) {
    // Only the event is sent; readiness stays until Close or FailDisplay clears it.
    PostNotify(format, [info = InfoOf(format, adUnitId)](const AdListener& l) {
        if (l.onDisplayed)
            l.onDisplayed(info);
    });
}

void FakeAds::FailDisplay(AdFormat format, const std::string& adUnitId, const std::string& message) {
    // A failed display uses the ad up, so another load must finish before the unit is ready again.
    ready_[{format, adUnitId}] = false;
    PostNotify(format, [info = InfoOf(format, adUnitId), error = AdError{-1, message}](const AdListener& l) {
        if (l.onDisplayFailed)
            l.onDisplayFailed(error, info);
    });
}

void FakeAds::Click(AdFormat format, const std::string& adUnitId) {
    PostNotify(format, [info = InfoOf(format, adUnitId)](const AdListener& l) {
        if (l.onClicked)
            l.onClicked(info);
    });
}

void FakeAds::Close(AdFormat format, const std::string& adUnitId) {
    // Closing spends the ad: the unit is no longer ready by the time onHidden arrives.
    ready_[{format, adUnitId}] = false;
    PostNotify(format, [info = InfoOf(format, adUnitId)](const AdListener& l) {
        if (l.onHidden)
            l.onHidden(info);
    });
}

void FakeAds::GrantReward(const std::string& adUnitId) {
    // Independent of Close, so a test can put the reward before or after the closing event, or
    // leave it out.
    PostNotify(AdFormat::Rewarded, [info = InfoOf(AdFormat::Rewarded, adUnitId)](const AdListener& l) {
        if (l.onRewardReceived)
            l.onRewardReceived(info);
    });
}

void FakeAds::PayRevenue(AdFormat format, const std::string& adUnitId, double value, const std::string& networkName) {
    PostNotify(format, [info = InfoOf(format, adUnitId, value, networkName)](const AdListener& l) {
        if (l.onRevenuePaid)
            l.onRevenuePaid(info);
    });
}

// ---- second network ------------------------------------------------------------------------

void FakeAds::Initialize(std::function<void()> done) {
    if (done) {
        dispatcher_->Post(std::move(done));
    }
}

void FakeAds::LoadAppOpenAd(const std::string& adUnitId, Orientation orientation, const AdRequest& request,
                            LoadCallback callback) {
    lastOrientation_ = orientation;
    // Requests are kept in their own list and stay there after the matching load is answered,
    // unlike the entries in secondLoads_.
    secondRequests_.push_back(request);
    secondLoads_.push_back({AdFormat::AppOpen, adUnitId, std::move(callback)});
}

void FakeAds::LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    secondRequests_.push_back(request);
    secondLoads_.push_back({AdFormat::Interstitial, adUnitId, std::move(callback)});
}

int FakeAds::PendingSecondLoads(AdFormat format) const {
    return static_cast<int>(std::count_if(secondLoads_.begin(), secondLoads_.end(),
                                          [format](const PendingSecondLoad& load) { return load.format == format; }));
}

std::shared_ptr<SecondAdNetwork::Ad> FakeAds::FinishSecondLoad(AdFormat format) {
    // Loads are appended, so the first match is the oldest of its format. With app-open loads A
    // and then B waiting, the first call answers A and the next answers B.
    const auto it = std::find_if(secondLoads_.begin(), secondLoads_.end(),
                                 [format](const PendingSecondLoad& load) { return load.format == format; });
    if (it == secondLoads_.end()) {
        return nullptr;
    }
    // Moved out before the erase, which would otherwise destroy the callback and unit id still
    // needed below.
    PendingSecondLoad load = std::move(*it);
    secondLoads_.erase(it);
    auto ad = std::make_shared<Ad>(format, load.adUnitId, [this](Ad& self) {
        // Runs when the ad is asked to show. Marking it shown and holding it in shownSecondAd_
        // makes it the target of the open, pay, close and fail calls; an ad that cannot show
        // reports failure instead and leaves the current one in place.
        if (self.CanShow()) {
            self.MarkShown();
            shownSecondAd_ = self.shared_from_this();
        } else {
            dispatcher_->Post([ad = self.shared_from_this()] { ad->FireFailedToShow({-1, "The ad cannot be shown"}); });
        }
    });
    // The closure shares ownership of the ad, keeping it alive until the load callback has
    // received it, even if the caller ignores the returned pointer.
    dispatcher_->Post([callback = std::move(load.callback), ad] {
        if (callback)
            callback(ad, std::nullopt);
    });
    return ad;
}

bool FakeAds::FailSecondLoad(AdFormat format, const std::string& message) {
    const auto it = std::find_if(secondLoads_.begin(), secondLoads_.end(),
                                 [format](const PendingSecondLoad& load) { return load.format == format; });
    if (it == secondLoads_.end()) {
        return false;
    }
    // The callback has to leave the entry before the erase destroys it. The return value tells the
    // caller whether a load was waiting.
    LoadCallback callback = std::move(it->callback);
    secondLoads_.erase(it);
    dispatcher_->Post([callback = std::move(callback), message] {
        if (callback)
            callback(nullptr, AdError{3, message});
    });
    return true;
}

void FakeAds::OpenSecondAd() {
    // Opening and paying keep the ad as the shown one, so they can be repeated; with no ad shown
    // they do nothing.
    if (shownSecondAd_) {
        dispatcher_->Post([ad = shownSecondAd_] { ad->FireOpened(); });
    }
}

void FakeAds::PaySecondAd(std::int64_t valueMicros) {
    if (shownSecondAd_) {
        dispatcher_->Post([ad = shownSecondAd_, valueMicros] { ad->FirePaid({valueMicros, "USD"}); });
    }
}

void FakeAds::CloseSecondAd() {
    // exchange clears the slot at once, so a second close, or a failure after the close, finds no
    // ad. The local pointer and then the closure keep the ad alive until FireClosed has run.
    if (std::shared_ptr<Ad> ad = std::exchange(shownSecondAd_, nullptr)) {
        dispatcher_->Post([ad] { ad->FireClosed(); });
    }
}

void FakeAds::FailSecondAdShow(const std::string& message) {
    if (std::shared_ptr<Ad> ad = std::exchange(shownSecondAd_, nullptr)) {
        dispatcher_->Post([ad, message] { ad->FireFailedToShow({-1, message}); });
    }
}

// ---- consent -------------------------------------------------------------------------------

void FakeAds::TakeOneShot(ConsentCallback& slot, std::optional<AdError> error) {
    // Emptying the slot before posting means one request gets one answer: completing twice posts
    // once, and completing with nothing waiting does nothing. The callback may also store a new
    // request in the same slot when it runs.
    if (ConsentCallback callback = std::exchange(slot, nullptr)) {
        dispatcher_->Post([callback = std::move(callback), error = std::move(error)] { callback(error); });
    }
}

void FakeAds::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) {
    consentParameters_ = parameters;
    // The slot holds a single callback, so a new request takes the place of one still unanswered.
    consentUpdate_ = std::move(done);
}

void FakeAds::LoadConsentForm(ConsentCallback done) { formLoad_ = std::move(done); }

void FakeAds::ShowConsentForm(ConsentCallback dismissed) {
    // Counted when the form is asked for, not when it is dismissed.
    ++consentFormShows_;
    formDismissed_ = std::move(dismissed);
}

void FakeAds::CompleteConsentUpdate(std::optional<AdError> error) { TakeOneShot(consentUpdate_, std::move(error)); }

void FakeAds::CompleteFormLoad(std::optional<AdError> error) { TakeOneShot(formLoad_, std::move(error)); }

void FakeAds::DismissForm(std::optional<AdError> error) { TakeOneShot(formDismissed_, std::move(error)); }

}  // namespace platform
