// Module state: the count of live runtime objects and factories behind DllCanUnloadNow,
// and the count of control blocks, which outlive their objects while a client holds a
// weak reference (its code lives in this module too).
#pragma once

#include <atomic>
#include <cstdint>

namespace tessalind::runtime::module {

void object_created();
void object_destroyed();
std::int64_t live_objects();

void control_block_created();
void control_block_destroyed();

// True when nothing of this module is alive: no object, no factory, no weak reference.
bool can_unload();

}  // namespace tessalind::runtime::module
