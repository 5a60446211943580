// The install attribution SDK as the game sees it: in-app events sent by name, with no values.
#pragma once

#include <string_view>

namespace platform {

class AttributionService {
public:
    virtual ~AttributionService() = default;

    virtual void SendEvent(std::string_view name) = 0;
};

}  // namespace platform
