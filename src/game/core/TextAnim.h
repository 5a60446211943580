// A caption that cycles through its texts, one every _timeInterval seconds, while its object
// is active. Re-activation goes on with the caption after the last one shown.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Text.h"

class TextAnim : public engine::Component {
public:
    // ---- set in the scene
    std::vector<std::string> _contents;  // the captions in order; at least one
    float _timeInterval = 1.0f;          // seconds each caption shows

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Index of the next caption to show.
    [[nodiscard]] int Id() const { return _id; }

private:
    engine::Routine ShowContents();

    engine::Ref<engine::Text> _tmp;  // the text widget on the same object
    int _id = 0;
    engine::RoutineHandle routine_;
};
