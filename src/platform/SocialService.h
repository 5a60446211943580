// The social SDK as the game sees it: initialise it once, report app activation, and hear when
// the SDK covers the game with its own screens (hide/show). Callbacks run on the main thread,
// through the dispatcher.
#pragma once

#include <functional>

namespace platform {

class SocialService {
public:
    using InitCallback = std::function<void()>;
    // true when the game is shown again, false when the SDK hides it.
    using HideShowCallback = std::function<void(bool isGameShown)>;

    virtual ~SocialService() = default;

    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // onInitComplete runs once the SDK has tried to start (check IsInitialized for the result);
    // onHideShow runs each time the SDK hides or shows the game from then on.
    virtual void Initialize(InitCallback onInitComplete, HideShowCallback onHideShow) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace platform
