// Routine scheduling and the pool of coroutine frames.
#include "engine/Routine.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <new>

namespace engine {

namespace {

// A wake time counts as reached when the clock is within this much of it, so that a wait of
// 0.1 s on a 1/60 s step wakes on the sixth step and not the seventh.
constexpr double kWakeTolerance = 1e-7;

// Keep these ascending: SizeClass takes the first entry that fits, so a 300 byte frame gets a 512
// byte block.
constexpr std::array<std::size_t, 6> kFrameSizes{128, 256, 512, 1024, 2048, 4096};

// The list link lives inside the unused block itself, so the free lists need no memory of their
// own.
struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kFrameSizes.size()>& FreeLists() {
    static std::array<FreeBlock*, kFrameSizes.size()> lists{};
    return lists;
}

int SizeClass(std::size_t size) {
    for (std::size_t i = 0; i < kFrameSizes.size(); ++i) {
        if (size <= kFrameSizes[i]) {
            return static_cast<int>(i);
        }
    }
    // Larger than the biggest class: Allocate and Free then go straight to the heap.
    return -1;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const int cls = SizeClass(size);
    if (cls < 0) {
        return ::operator new(size);
    }
    auto& head = FreeLists()[static_cast<std::size_t>(cls)];
    if (head != nullptr) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    return ::operator new(kFrameSizes[static_cast<std::size_t>(cls)]);
}

// `size` must be the one passed to Allocate, because the class is worked out from it again. A
// wrong class would put a small block on a list of larger ones. Pooled blocks stay on their list
// for reuse and are not given back to the heap.
void RoutineFramePool::Free(void* p, std::size_t size) {
    const int cls = SizeClass(size);
    if (cls < 0) {
        ::operator delete(p);
        return;
    }
    auto& head = FreeLists()[static_cast<std::size_t>(cls)];
    auto* block = static_cast<FreeBlock*>(p);
    block->next = head;
    head = block;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = WaitKind::GameSeconds;
    // Counts from the time the last wait was meant to end, not from the present clock, so late
    // wakes do not add up: if a wait due at 1.0 resumes at 1.016, a following 0.1 s wait still
    // ends at 1.1.
    p.wakeTime = p.refGame + seconds;
    p.waitFrame = p.scheduler->clocks.frame;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = WaitKind::RealSeconds;
    p.wakeTime = p.refReal + seconds;
    p.waitFrame = p.scheduler->clocks.frame;
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = WaitKind::Frame;
    p.waitFrame = p.scheduler->clocks.frame;
}

void SuspendUntil(Routine::Handle h, WaitPredicate predicate) noexcept {
    auto& p = h.promise();
    p.waitKind = WaitKind::Until;
    p.predicate = std::move(predicate);
    p.waitFrame = p.scheduler->clocks.frame;
}

ScopedRoutine& ScopedRoutine::operator=(ScopedRoutine&& o) noexcept {
    if (this != &o) {
        // Stop the routine held so far before taking the other; `o` is emptied below so that its
        // destructor does not stop the one handed over.
        handle_.Stop();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

bool RoutineHandle::IsRunning() const {
    if (scheduler_ == nullptr || slot_ >= scheduler_->slots_.size()) {
        return false;
    }
    const auto& slot = scheduler_->slots_[slot_];
    // Finish raises the generation, so a handle from an earlier use of the slot no longer matches.
    // A routine asked to stop counts as not running even while its code is still executing.
    return slot.generation == generation_ && slot.handle && !slot.stopRequested;
}

void RoutineHandle::Stop() {
    if (!IsRunning()) {
        return;
    }
    auto& slot = scheduler_->slots_[slot_];
    slot.stopRequested = true;
    // A routine that stops itself cannot have its frame destroyed while it executes; Resume
    // finishes it once it suspends or ends.
    if (!slot.running) {
        scheduler_->Finish(slot_);
    }
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    // From here the slot owns the coroutine; without the release, the destructor of `routine`
    // would destroy it too.
    Routine::Handle h = routine.Release();
    if (!h) {
        return {};
    }
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.handle = h;
    slot.owner = owner;
    slot.running = false;
    slot.stopRequested = false;
    auto& p = h.promise();
    p.scheduler = this;
    p.refGame = clocks.gameTime;
    p.refReal = clocks.realTime;
    order_.push_back(index);
    // Made before Resume: the routine may finish at once and raise the generation, or start others
    // and make `slots_` grow, leaving `slot` dangling.
    const RoutineHandle handle{this, index, slot.generation};
    Resume(index);
    return handle;
}

bool RoutineScheduler::IsDue(const Routine::promise_type& p) const {
    // Even WaitSeconds{0} lasts until a later frame, so a routine looping on short waits cannot
    // run twice in one frame.
    if (clocks.frame <= p.waitFrame) {
        return false;
    }
    switch (p.waitKind) {
        case WaitKind::None:
        case WaitKind::Frame:
            return true;
        case WaitKind::GameSeconds:
            return clocks.gameTime + kWakeTolerance >= p.wakeTime;
        case WaitKind::RealSeconds:
            return clocks.realTime + kWakeTolerance >= p.wakeTime;
        case WaitKind::Until:
            return false;  // decided by the predicate in ResumeDue
    }
    return false;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Slot& slot = slots_[index];
    auto h = slot.handle;
    auto& p = h.promise();
    // The next wait counts from the moment this one was meant to end.
    switch (p.waitKind) {
        case WaitKind::GameSeconds:
            p.refGame = p.wakeTime;
            // Only the clock waited on has an intended end; the other one takes its present
            // reading.
            p.refReal = clocks.realTime;
            break;
        case WaitKind::RealSeconds:
            p.refReal = p.wakeTime;
            p.refGame = clocks.gameTime;
            break;
        // The first run, where Start has just set both reference times.
        case WaitKind::None:
            break;
        case WaitKind::Frame:
        case WaitKind::Until:
            p.refGame = clocks.gameTime;
            p.refReal = clocks.realTime;
            break;
    }
    // Clear the old wait before resuming, since the next co_await fills in these same fields
    // during h.resume().
    p.waitKind = WaitKind::None;
    p.predicate = nullptr;
    slot.running = true;
    h.resume();
    // `slots_` may have grown while the routine ran: look the slot up again.
    Slot& after = slots_[index];
    after.running = false;
    if (after.handle.done() || after.stopRequested) {
        Finish(index);
    }
}

// Empties the slot and takes it out of `order_` before destroying the frame. Destructors of the
// routine's locals run in that last step and may start or stop other routines, so they must find
// the scheduler's lists already consistent, and `slot` must not be used after it.
void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.handle) {
        return;
    }
    auto h = slot.handle;
    slot.handle = nullptr;
    slot.owner = nullptr;
    slot.stopRequested = false;
    ++slot.generation;
    freeSlots_.push_back(index);
    order_.erase(std::find(order_.begin(), order_.end(), index));
    h.destroy();
}

void RoutineScheduler::ResumeDue() {
    // Iterate over a copy, because resumed routines may start and stop others and so change
    // `order_`. If a slot is freed and reused during the pass, its new routine began its wait in
    // this frame and is not yet due.
    scratch_.assign(order_.begin(), order_.end());
    for (const std::uint32_t index : scratch_) {
        Slot& slot = slots_[index];
        if (!slot.handle || slot.stopRequested) {
            continue;
        }
        auto& p = slot.handle.promise();
        bool due = false;
        if (p.waitKind == WaitKind::Until) {
            due = clocks.frame > p.waitFrame && p.predicate && p.predicate();
        } else {
            due = IsDue(p);
        }
        // A predicate may have stopped routines, this one included.
        if (due && slots_[index].handle && !slots_[index].stopRequested) {
            Resume(index);
        }
    }
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    // Routines without an owner store null, so a null argument would otherwise match all of them.
    if (owner == nullptr) {
        return;
    }
    // Walk backwards: Finish removes the entry at the cursor and nothing before it.
    for (std::size_t i = order_.size(); i-- > 0;) {
        const std::uint32_t index = order_[i];
        Slot& slot = slots_[index];
        if (slot.handle && slot.owner == owner) {
            slot.stopRequested = true;
            if (!slot.running) {
                Finish(index);
            }
        }
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = order_.size(); i-- > 0;) {
        const std::uint32_t index = order_[i];
        slots_[index].stopRequested = true;
        if (!slots_[index].running) {
            Finish(index);
        }
    }
}

// Includes a routine stopped while it executes, until Resume finishes it.
std::size_t RoutineScheduler::RunningCount() const { return order_.size(); }

}  // namespace engine
