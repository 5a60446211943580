// Where game code finds the device services. A do-nothing implementation of every service is
// always present, so callers never check for one; the app installs the desktop stand-ins and
// tests install fakes. Services are not owned here: whoever installs one keeps it alive until it
// is replaced. Main thread only.
#pragma once

#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/CameraService.h"
#include "platform/DependencyCheck.h"
#include "platform/MediationAds.h"
#include "platform/NotificationCentre.h"
#include "platform/NotificationPlugin.h"
#include "platform/Reachability.h"
#include "platform/RemoteConfigService.h"
#include "platform/ReviewService.h"
#include "platform/SecondAdNetwork.h"
#include "platform/SocialService.h"
#include "platform/Toast.h"
#include "platform/Vibration.h"
#include "platform/WifiSettings.h"

namespace platform {

class Services {
public:
    [[nodiscard]] static AnalyticsService& Analytics();
    // Null puts the do-nothing service back.
    static void SetAnalytics(AnalyticsService* service);

    // Installs a service for the lifetime of a scope and puts the previous one back after it.
    class ScopedAnalytics {
    public:
        explicit ScopedAnalytics(AnalyticsService& service);
        ~ScopedAnalytics();
        ScopedAnalytics(const ScopedAnalytics&) = delete;
        ScopedAnalytics& operator=(const ScopedAnalytics&) = delete;

    private:
        AnalyticsService* previous_;
    };

    // The local-notification plugin and the platform's notification centre.
    [[nodiscard]] static NotificationPlugin& Notifications();
    [[nodiscard]] static NotificationCentre& Centre();
    // Nulls put the do-nothing services back.
    static void SetNotifications(NotificationPlugin* plugin, NotificationCentre* centre);

    class ScopedNotifications {
    public:
        ScopedNotifications(NotificationPlugin& plugin, NotificationCentre& centre);
        ~ScopedNotifications();
        ScopedNotifications(const ScopedNotifications&) = delete;
        ScopedNotifications& operator=(const ScopedNotifications&) = delete;

    private:
        NotificationPlugin* previousPlugin_;
        NotificationCentre* previousCentre_;
    };

    // The start-up services. Their do-nothing defaults never answer: no check, fetch or
    // initialisation ever completes, and attribution events go nowhere.
    [[nodiscard]] static DependencyCheck& Dependencies();
    static void SetDependencies(DependencyCheck* service);
    [[nodiscard]] static RemoteConfigService& RemoteConfig();
    static void SetRemoteConfig(RemoteConfigService* service);
    [[nodiscard]] static AttributionService& Attribution();
    static void SetAttribution(AttributionService* service);
    [[nodiscard]] static SocialService& Social();
    static void SetSocial(SocialService* service);

    // The two ad networks (the second one with its consent service). Their do-nothing defaults
    // never initialise, load or answer, so no ad is ever ready; Scoped<> installs them too.
    [[nodiscard]] static MediationAds& Ads();
    static void SetAds(MediationAds* service);
    [[nodiscard]] static SecondAdNetwork& SecondNetwork();
    static void SetSecondNetwork(SecondAdNetwork* service);

    // The device's connectivity services. Their defaults: the network is always up on a
    // local-area link, toasts and the Wi-Fi settings screen do nothing.
    [[nodiscard]] static Reachability& Network();
    static void SetNetwork(Reachability* service);
    [[nodiscard]] static Toast& Toasts();
    static void SetToasts(Toast* service);
    [[nodiscard]] static WifiSettings& Wifi();
    static void SetWifi(WifiSettings* service);

    // The device's vibration, camera and the platform's in-app review. Their defaults do
    // nothing: no vibration, a permission request that is never answered and no camera, a
    // review request that is never answered.
    [[nodiscard]] static Vibration& Vibrator();
    static void SetVibrator(Vibration* service);
    [[nodiscard]] static CameraService& Camera();
    static void SetCamera(CameraService* service);
    [[nodiscard]] static ReviewService& Review();
    static void SetReview(ReviewService* service);

    // Installs one of the start-up services for the lifetime of a scope and puts the previous
    // one back after it: Services::Scoped<SocialService> useFake{fake};
    template <typename Service>
    class Scoped {
    public:
        explicit Scoped(Service& service) : previous_(Slot(static_cast<Service*>(nullptr))) {
            Slot(static_cast<Service*>(nullptr)) = &service;
        }
        ~Scoped() { Slot(static_cast<Service*>(nullptr)) = previous_; }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Service* previous_;
    };

private:
    // The installed service of each kind, picked by the pointer type of the argument.
    static DependencyCheck*& Slot(DependencyCheck*) { return dependencies_; }
    static RemoteConfigService*& Slot(RemoteConfigService*) { return remoteConfig_; }
    static AttributionService*& Slot(AttributionService*) { return attribution_; }
    static SocialService*& Slot(SocialService*) { return social_; }
    static MediationAds*& Slot(MediationAds*) { return ads_; }
    static SecondAdNetwork*& Slot(SecondAdNetwork*) { return secondNetwork_; }
    static Reachability*& Slot(Reachability*) { return network_; }
    static Toast*& Slot(Toast*) { return toasts_; }
    static WifiSettings*& Slot(WifiSettings*) { return wifi_; }
    static Vibration*& Slot(Vibration*) { return vibrator_; }
    static CameraService*& Slot(CameraService*) { return camera_; }
    static ReviewService*& Slot(ReviewService*) { return review_; }

    static AnalyticsService* analytics_;
    static NotificationPlugin* notifications_;
    static NotificationCentre* centre_;
    static DependencyCheck* dependencies_;
    static RemoteConfigService* remoteConfig_;
    static AttributionService* attribution_;
    static SocialService* social_;
    static MediationAds* ads_;
    static SecondAdNetwork* secondNetwork_;
    static Reachability* network_;
    static Toast* toasts_;
    static WifiSettings* wifi_;
    static Vibration* vibrator_;
    static CameraService* camera_;
    static ReviewService* review_;
};

}  // namespace platform
