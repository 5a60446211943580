// The native-ad placeholder of the gun list.
#include "game/ads/GunItemNativeAds.h"

#include "engine/SceneObject.h"

void GunItemNativeAds::SetActive(bool isActive) {
    object().SetActive(isActive);
    isShowing = isActive;
}
