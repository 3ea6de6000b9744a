// The free-threaded marshaler: an inner object that an agile object aggregates. Marshal
// data is the interface pointer itself, since every caller lives in this process.

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/com/com_object.h"
#include "tessalind/abi/com_stream.h"

namespace tessalind::platform {
namespace {

// What MarshalInterface writes into the stream.
struct MarshalRecord {
  std::uint32_t tag;
  std::uint32_t flags;
  std::uint64_t pointer;
};
constexpr std::uint32_t marshal_record_tag = 0x314D5446;  // "FTM1"

bool is_in_process(std::uint32_t context) { return context == MSHCTX_INPROC || context == MSHCTX_CROSSCTX; }
bool is_supported_flags(std::uint32_t flags) {
  return flags == MSHLFLAGS_NORMAL || flags == MSHLFLAGS_TABLESTRONG;
}

// Marshal data that still holds its reference. Unmarshaling checks a record against it,
// so bytes that MarshalInterface did not write, or data already released, fail cleanly
// instead of handing out a dangling pointer.
class OutstandingMarshalData {
 public:
  void add(IUnknown* object, std::uint32_t flags) {
    std::lock_guard lock(mutex_);
    ++counts_[{object, flags}];
  }
  // Takes one record's reference away from the table; false when there is none.
  bool remove(IUnknown* object, std::uint32_t flags) {
    std::lock_guard lock(mutex_);
    const auto found = counts_.find({object, flags});
    if (found == counts_.end()) return false;
    if (--found->second == 0) counts_.erase(found);
    return true;
  }
  // A new reference from a record that stays in the table; false when there is none.
  bool add_reference(IUnknown* object, std::uint32_t flags) {
    std::lock_guard lock(mutex_);
    if (!counts_.contains({object, flags})) return false;
    object->AddRef();  // under the lock, so a concurrent release cannot free it first
    return true;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<IUnknown*, std::uint32_t>, std::size_t> counts_;
};

OutstandingMarshalData& outstanding_marshal_data() {
  static OutstandingMarshalData table;
  return table;
}

HRESULT write_record(IStream* stream, const MarshalRecord& record) {
  ULONG written = 0;
  const HRESULT hr = stream->Write(&record, sizeof(record), &written);
  if (FAILED(hr)) return hr;
  return written == sizeof(record) ? S_OK : STG_E_WRITEFAULT;
}

// Reads a whole record; E_INVALIDARG when the stream holds no record of ours.
HRESULT read_record(IStream* stream, MarshalRecord* record) {
  unsigned char bytes[sizeof(MarshalRecord)];
  ULONG done = 0;
  while (done < sizeof(bytes)) {
    ULONG read = 0;
    const HRESULT hr = stream->Read(bytes + done, sizeof(bytes) - done, &read);
    if (FAILED(hr)) return hr;
    if (read == 0 || read > sizeof(bytes) - done) return E_INVALIDARG;
    done += read;
  }
  std::memcpy(record, bytes, sizeof(bytes));
  return record->tag == marshal_record_tag && is_supported_flags(record->flags) ? S_OK : E_INVALIDARG;
}

IUnknown* pointer_of(const MarshalRecord& record) { return reinterpret_cast<IUnknown*>(record.pointer); }

// The IMarshal face of the inner object. Its IUnknown methods are the outer object's,
// as aggregation requires: whoever holds IMarshal holds the outer object.
class DelegatingMarshal final : public IMarshal {
 public:
  explicit DelegatingMarshal(IUnknown* outer) : outer_(outer) {}

  HRESULT QueryInterface(REFIID riid, void** object) override { return outer_->QueryInterface(riid, object); }
  ULONG AddRef() override { return outer_->AddRef(); }
  ULONG Release() override { return outer_->Release(); }

  HRESULT GetUnmarshalClass(REFIID, void*, std::uint32_t destContext, void*, std::uint32_t,
                            CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    if (!is_in_process(destContext)) return CO_E_NOT_SUPPORTED;
    *clsid = CLSID_InProcFreeMarshaler;
    return S_OK;
  }
  HRESULT GetMarshalSizeMax(REFIID, void*, std::uint32_t destContext, void*, std::uint32_t,
                            ULONG* size) override {
    if (!size) return E_POINTER;
    *size = 0;
    if (!is_in_process(destContext)) return CO_E_NOT_SUPPORTED;
    *size = sizeof(MarshalRecord);
    return S_OK;
  }
  HRESULT MarshalInterface(IStream* stream, REFIID riid, void* object, std::uint32_t destContext, void*,
                           std::uint32_t flags) override {
    if (!stream) return E_INVALIDARG;
    if (!is_in_process(destContext)) return CO_E_NOT_SUPPORTED;
    if (!is_supported_flags(flags)) return E_INVALIDARG;
    // Without an interface pointer the outer object itself is marshaled.
    IUnknown* source = object ? static_cast<IUnknown*>(object) : outer_;
    IUnknown* marshaled = nullptr;
    HRESULT hr = source->QueryInterface(riid, reinterpret_cast<void**>(&marshaled));
    if (FAILED(hr)) return hr;
    // The record's reference is in the table before the bytes exist, so no reader can miss it.
    outstanding_marshal_data().add(marshaled, flags);
    hr = write_record(stream, {marshal_record_tag, flags, reinterpret_cast<std::uint64_t>(marshaled)});
    if (FAILED(hr)) {
      outstanding_marshal_data().remove(marshaled, flags);
      marshaled->Release();
    }
    return hr;
  }
  HRESULT UnmarshalInterface(IStream* stream, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!stream) return E_INVALIDARG;
    MarshalRecord record{};
    const HRESULT hr = read_record(stream, &record);
    if (FAILED(hr)) return hr;
    // Normal data hands its own reference over; table data lends a new one each time.
    const bool acquired = record.flags == MSHLFLAGS_NORMAL
                              ? outstanding_marshal_data().remove(pointer_of(record), record.flags)
                              : outstanding_marshal_data().add_reference(pointer_of(record), record.flags);
    if (!acquired) return CO_E_OBJNOTCONNECTED;
    IUnknown* marshaled = pointer_of(record);
    const HRESULT query = marshaled->QueryInterface(riid, object);
    marshaled->Release();
    return query;
  }
  HRESULT ReleaseMarshalData(IStream* stream) override {
    if (!stream) return E_INVALIDARG;
    MarshalRecord record{};
    const HRESULT hr = read_record(stream, &record);
    if (FAILED(hr)) return hr;
    if (!outstanding_marshal_data().remove(pointer_of(record), record.flags)) return CO_E_OBJNOTCONNECTED;
    pointer_of(record)->Release();
    return S_OK;
  }
  // In-process marshal data has no connection to break.
  HRESULT DisconnectObject(std::uint32_t) override { return S_OK; }

 private:
  IUnknown* outer_;  // not counted: the outer object owns this one
};

// The inner object. Its own IUnknown, which only the outer object holds, decides its
// life; it answers IUnknown (itself) and IMarshal.
class FreeThreadedMarshaler final : public ComObject<FreeThreadedMarshaler, IUnknown> {
 public:
  explicit FreeThreadedMarshaler(IUnknown* outer) : marshal_(outer) {}

  void* query_extra(REFIID riid) {
    return riid == IMarshal::iid ? static_cast<IMarshal*>(&marshal_) : nullptr;
  }

 private:
  DelegatingMarshal marshal_;
};

}  // namespace
}  // namespace tessalind::platform

extern "C" HRESULT CoCreateFreeThreadedMarshaler(IUnknown* outer, IUnknown** marshaler) {
  using namespace tessalind::platform;
  if (!marshaler) return E_POINTER;
  *marshaler = nullptr;
  if (!outer) return E_INVALIDARG;
  FreeThreadedMarshaler* inner = make_object<FreeThreadedMarshaler>(outer);
  if (!inner) return E_OUTOFMEMORY;
  *marshaler = inner;
  return S_OK;
}
