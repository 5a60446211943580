// The cycling caption.
#include "game/core/TextAnim.h"

#include <cassert>

#include "engine/SceneObject.h"

// Runs one routine while enabled, which writes a caption, advances the index and waits. The index
// outlives the routine, so a restart carries on from it.
void TextAnim::OnCreate() { _tmp = object().GetComponent<engine::Text>(); }

void TextAnim::OnEnable() {
    routine_.Stop();
    routine_ = StartRoutine(ShowContents());
}

void TextAnim::OnDisable() { routine_.Stop(); }

engine::Routine TextAnim::ShowContents() {
    assert(!_contents.empty() && "TextAnim needs at least one caption");
    while (!_contents.empty()) {
        if (_id >= static_cast<int>(_contents.size())) {
            _id = 0;
        }
        if (engine::Text* text = _tmp.Get(); text != nullptr) {
            text->text = _contents[static_cast<std::size_t>(_id)];
        }
        // Advanced before the wait, so stopping mid-wait does not repeat a caption; with three,
        // index 2 wraps to 0.
        _id = (_id + 1) % static_cast<int>(_contents.size());
        co_await engine::WaitSeconds{_timeInterval};
    }
}
