// The UI: panels of widgets laid out in the 1920x1080 reference space, the hit test under a
// point, pointer event dispatch (frame step 1) and drawing of the shown panels.
#pragma once

namespace engine {

class Runtime;

class UiSystem {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

private:
    Runtime* runtime_;
};

}  // namespace engine
