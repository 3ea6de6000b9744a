// Module state: the count of live runtime objects and factories behind DllCanUnloadNow,
// and the count of control blocks, which outlive their objects while a client holds a
// weak reference (its code lives in this module too). Both are kept in shards, each
// thread writing its own, so that threads making and releasing objects at once do not
// contend; reading a count sums the shards (exact whenever no thread is changing it).
#pragma once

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
