// Module state: the count of live runtime objects and factories behind DllCanUnloadNow.
#pragma once

#include <atomic>
#include <cstdint>

namespace tessalind::runtime::module {

void object_created();
void object_destroyed();
std::int64_t live_objects();

}  // namespace tessalind::runtime::module
