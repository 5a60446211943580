// A place for a native ad in the gun list. Nothing fills its widgets yet; it only shows and
// hides itself.
#pragma once

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class GunItemNativeAds : public engine::Component {
public:
    engine::Ref<engine::Image> bigIcon;
    engine::Ref<engine::Image> smallIconChoice;
    engine::Ref<engine::Text> headline;
    engine::Ref<engine::Text> advertiser;
    engine::Ref<engine::Text> cta;
    bool isShowing = false;

    void SetActive(bool isActive);
};
