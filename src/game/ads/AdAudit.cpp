// Counting the runs of ad continuations.
#include "game/ads/AdAudit.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

// While an audit is active, each continuation passed to Track gets a request entry and comes back
// wrapped so that running it first raises that entry's count. The first audit alive stays the
// active one, and a second neither replaces it nor unsets it when destroyed.
AdAudit::AdAudit() {
    if (active_ != nullptr) {
        engine::Log::Error("An ad audit is already active; the new one counts nothing");
        return;
    }
    active_ = this;
}

AdAudit::~AdAudit() {
    if (active_ == this) {
        active_ = nullptr;
    }
}

AdAudit::Action AdAudit::Track(Kind kind, const std::string& position, Action action) {
    if (active_ == nullptr || !action) {
        return action;
    }
    const std::shared_ptr<std::vector<Request>> requests = active_->requests_;
    Request request;
    request.kind = kind;
    request.position = position;
    if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) {
        request.requestedAt = runtime->wallClock().Seconds();
    }
    requests->push_back(std::move(request));
    const std::size_t index = requests->size() - 1;
    // The wrapper holds an index, not a reference, because later requests can make the vector
    // reallocate.
    return [requests, index, inner = std::move(action)] {
        ++(*requests)[index].runs;
        inner();
    };
}

const char* AdAudit::KindName(Kind kind) {
    switch (kind) {
        case Kind::Interstitial:
            return "interstitial";
        case Kind::Rewarded:
            return "rewarded";
        case Kind::AppOpen:
            return "app-open";
    }
    return "ad";
}
