// The platform's table of in-process classes: one class factory per class id, used by
// CoCreateInstanceFromApp.

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "tessalind/abi/com_ptr.h"

namespace tessalind::platform {
namespace {

// Keeps class factories keyed by class id in one table shared by the whole process, and creates
// objects from them. Registering adds a row or replaces the factory in an existing one, and
// revoking takes the row out. Creation fetches the factory under the lock but calls it with the
// lock released, then queries the new object once per requested interface, so one object can be
// handed out through several interfaces in one call.
class ClassTable {
 public:
  void set(const CLSID& clsid, ComPtr<IClassFactory> factory) {
    std::lock_guard lock(mutex_);
    if (Row* row = find_row(clsid))
      row->factory = std::move(factory);
    else
      rows_.push_back({clsid, std::move(factory)});
  }
  // The factory leaves the table here but is released by the caller, outside the lock.
  ComPtr<IClassFactory> remove(const CLSID& clsid) {
    std::lock_guard lock(mutex_);
    Row* row = find_row(clsid);
    if (!row) return nullptr;
    ComPtr<IClassFactory> factory = std::move(row->factory);
    // Subtracting data() turns the row pointer into an index: a row at data() + 2 erases begin() +
    // 2. The factory must be moved out first, because erase shifts the later rows down over this
    // one.
    rows_.erase(rows_.begin() + (row - rows_.data()));
    return factory;
  }
  ComPtr<IClassFactory> find(const CLSID& clsid) {
    std::lock_guard lock(mutex_);
    const Row* row = find_row(clsid);
    // The copy takes its own reference while the lock is held, so a revoke on another thread
    // cannot destroy the factory while the caller uses it.
    return row ? row->factory : nullptr;
  }

 private:
  struct Row {
    CLSID clsid;
    ComPtr<IClassFactory> factory;
  };
  // Call with mutex_ held. The pointer goes stale as soon as rows_ grows or erases a row.
  Row* find_row(const CLSID& clsid) {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.clsid == clsid; });
    return found == rows_.end() ? nullptr : &*found;
  }

  std::mutex mutex_;
  std::vector<Row> rows_;
};

ClassTable& class_table() {
  static ClassTable table;
  return table;
}

HRESULT fail_every_result(std::uint32_t count, MULTI_QI* results, HRESULT hr) {
  for (std::uint32_t i = 0; i < count; ++i) results[i].hr = hr;
  return hr;
}

}  // namespace
}  // namespace tessalind::platform

extern "C" {

HRESULT CoRegisterInProcessClass(REFCLSID clsid, IClassFactory* factory) {
  if (!factory) return E_INVALIDARG;
  tessalind::platform::class_table().set(clsid, tessalind::ComPtr<IClassFactory>(factory));
  return S_OK;
}

HRESULT CoRevokeInProcessClass(REFCLSID clsid) {
  return tessalind::platform::class_table().remove(clsid) ? S_OK : REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstanceFromApp(REFCLSID clsid, IUnknown* outer, std::uint32_t context, void* reserved,
                                std::uint32_t count, MULTI_QI* results) {
  using namespace tessalind::platform;
  if (count == 0 || !results) return E_INVALIDARG;
  // Done before the remaining checks, so every failure below leaves null pointers;
  // fail_every_result sets only the hr fields.
  for (std::uint32_t i = 0; i < count; ++i) results[i].pItf = nullptr;
  if (reserved || std::any_of(results, results + count, [](const MULTI_QI& r) { return !r.pIID; }))
    return fail_every_result(count, results, E_INVALIDARG);
  if (outer) return fail_every_result(count, results, CLASS_E_NOAGGREGATION);
  // Only in-process classes exist here.
  const tessalind::ComPtr<IClassFactory> factory =
      (context & CLSCTX_INPROC_SERVER) ? class_table().find(clsid) : nullptr;
  if (!factory) return fail_every_result(count, results, REGDB_E_CLASSNOTREG);

  tessalind::ComPtr<IUnknown> object;
  HRESULT hr = factory->CreateInstance(nullptr, IUnknown::iid, object.put_void());
  if (SUCCEEDED(hr) && !object) hr = E_UNEXPECTED;  // a factory that claims success without an object
  if (FAILED(hr)) return fail_every_result(count, results, hr);

  std::uint32_t answered = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each successful query gives the caller a reference of its own, which keeps the object alive
    // after the local one is dropped on return.
    results[i].hr = object->QueryInterface(*results[i].pIID, reinterpret_cast<void**>(&results[i].pItf));
    if (SUCCEEDED(results[i].hr) && results[i].pItf) ++answered;
  }
  // With three interfaces requested and two answered, the result is CO_S_NOTALLINTERFACES. That is
  // a success code, so callers must look at each hr before using its pointer.
  if (answered == count) return S_OK;
  return answered ? CO_S_NOTALLINTERFACES : E_NOINTERFACE;
}

}  // extern "C"
