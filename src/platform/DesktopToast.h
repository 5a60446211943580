// The desktop's toast: the message in a rounded strip at the bottom centre of the window, drawn
// on the platform UI layer over every screen and popup and letting touches through. It goes
// away after kSeconds of wall-clock time, in the background too; a newer message replaces it.
#pragma once

#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "platform/Toast.h"

namespace platform {

class DesktopToast final : public Toast {
public:
    static constexpr const char* kObjectName = "Toast";
    static constexpr double kSeconds = 2.0;  // how long a message stays up

    // Registers a ticker on `runtime`; the toast must outlive neither.
    explicit DesktopToast(engine::Runtime& runtime);
    ~DesktopToast() override;
    DesktopToast(const DesktopToast&) = delete;
    DesktopToast& operator=(const DesktopToast&) = delete;

    void Show(const std::string& message) override;

    // The message up, or empty.
    [[nodiscard]] std::string Shown() const;

private:
    void Tick();
    void Hide();

    engine::Runtime* runtime_;
    engine::Ref<engine::SceneObject> root_;
    std::string message_;
    double hideAt_ = 0.0;  // wall-clock seconds
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
