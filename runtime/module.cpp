/*
 * Keeps the library-wide counts of objects and control blocks and implements the two DLL entry
 * points: one forwards to the class table, the other turns the counts into an unload answer.
 */
#include "runtime/module.h"

#include "Quorvantel.Tessalind.WinRT.h"
#include "runtime/activation_table.h"

namespace tessalind::runtime::module {
namespace {
std::atomic<std::int64_t> live_count{0};
std::atomic<std::int64_t> control_block_count{0};
}  // namespace

void object_created() { live_count.fetch_add(1, std::memory_order_relaxed); }
void object_destroyed() { live_count.fetch_sub(1, std::memory_order_acq_rel); }
std::int64_t live_objects() { return live_count.load(std::memory_order_acquire); }

void control_block_created() { control_block_count.fetch_add(1, std::memory_order_relaxed); }
void control_block_destroyed() { control_block_count.fetch_sub(1, std::memory_order_acq_rel); }

// Both counts must be zero, since a weak reference can keep a control block, and so this library's
// code, in use after its object has gone.
bool can_unload() { return live_objects() == 0 && control_block_count.load(std::memory_order_acquire) == 0; }

}  // namespace tessalind::runtime::module

HRESULT DllGetActivationFactory(HSTRING activatableClassId, IActivationFactory** factory) {
  return tessalind::runtime::get_activation_factory(activatableClassId, factory);
}

// S_FALSE is also a success code, so callers must compare with S_OK.
HRESULT DllCanUnloadNow() { return tessalind::runtime::module::can_unload() ? S_OK : S_FALSE; }
