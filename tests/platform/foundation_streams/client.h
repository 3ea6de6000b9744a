// What the tests use to call the platform the way a client does.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/com/com_object.h"
#include "platform/foundation/async_operation.h"
#include "tessalind/abi/com_ptr.h"
#include "tessalind/abi/foundation.h"
#include "tessalind/abi/streams.h"

// GoogleTest finds this overload by argument-dependent lookup on GUID, so it stays outside
// namespace test; a failed IID comparison then prints in the familiar braced form instead of raw
// bytes. The text needs 38 characters and a terminator, which the 40-byte array holds.
inline void PrintTo(const GUID& g, std::ostream* out) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                g.Data4[7]);
  *out << text;
}

namespace test {

using tessalind::ComPtr;
using tessalind::HString;
namespace wf = ABI::Windows::Foundation;
namespace wfc = ABI::Windows::Foundation::Collections;
namespace wss = ABI::Windows::Storage::Streams;

// The activation factory of a platform class, as interface I.
template <typename I>
ComPtr<I> factory_of(std::u16string_view class_name) {
  // The failure is recorded with EXPECT because ASSERT expands to a plain return, which a function
  // with a result cannot contain. The temporary HString lives until the end of the full
  // expression, so its handle stays valid throughout the call.
  ComPtr<I> factory;
  EXPECT_EQ(RoGetActivationFactory(HString(class_name).get(), I::iid, factory.put_void()), S_OK);
  return factory;
}

template <typename I>
ComPtr<I> activate(std::u16string_view class_name) {
  // Activation hands back only IInspectable, so the wanted interface is asked for in a second
  // step.
  ComPtr<IInspectable> instance;
  EXPECT_EQ(RoActivateInstance(HString(class_name).get(), instance.put()), S_OK);
  return instance.as<I>();
}

inline ComPtr<wss::IRandomAccessStream> new_memory_stream() {
  return activate<wss::IRandomAccessStream>(u"Windows.Storage.Streams.InMemoryRandomAccessStream");
}

inline std::u16string class_name_of(IInspectable* object) {
  HString name;
  EXPECT_EQ(object->GetRuntimeClassName(name.put()), S_OK);
  return std::u16string(name.view());
}

template <typename I>
bool answers(IUnknown* object) {
  // Success with a null pointer counts as a no. The reference a successful query returns is
  // released when found goes out of scope.
  ComPtr<I> found;
  return object->QueryInterface(I::iid, found.put_void()) == S_OK && found;
}

// Each char becomes one UTF-16 unit with no decoding, so the result is right for ASCII only.
inline std::u16string u16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Writes text at the stream's position through the synchronous helper.
inline void write_text(wss::IRandomAccessStream* stream, std::string_view text) {
  std::uint32_t written = 0;
  // An ASSERT here leaves this helper only; the calling test records the failure and runs on.
  ASSERT_EQ(TessalindWriteStream(ComPtr<wss::IRandomAccessStream>(stream).as<wss::IOutputStream>().get(),
                                 reinterpret_cast<const std::uint8_t*>(text.data()),
                                 static_cast<std::uint32_t>(text.size()), &written),
            S_OK);
  ASSERT_EQ(written, text.size());
}

// Reads up to capacity bytes at the stream's position.
inline std::string read_text(wss::IRandomAccessStream* stream, std::uint32_t capacity) {
  std::string text(capacity, '\0');
  std::uint32_t read = 0;
  EXPECT_EQ(TessalindReadStream(ComPtr<wss::IRandomAccessStream>(stream).as<wss::IInputStream>().get(),
                                reinterpret_cast<std::uint8_t*>(text.data()), capacity, &read),
            S_OK);
  // Capacity is an upper limit: asking for 64 bytes when 5 remain gives a string of length 5.
  text.resize(read);
  return text;
}

// A client's Completed handler that records each call.
template <typename Operation>
class RecordingHandler final
    : public tessalind::platform::ComObject<RecordingHandler<Operation>,
                                            tessalind::platform::completed_handler_t<Operation>> {
 public:
  HRESULT Invoke(Operation* operation, wf::AsyncStatus status) override {
    ++calls;
    last_operation = operation;
    last_status = status;
    // Kept so that a test can tell whether the callback ran on its own thread or another. The
    // fields have no lock, so read them once Invoke is known to have finished.
    thread = std::this_thread::get_id();
    return S_OK;
  }
  int calls = 0;
  // A bare pointer that holds no reference: fit for comparing identity, not for keeping the
  // operation alive.
  Operation* last_operation = nullptr;
  wf::AsyncStatus last_status = wf::AsyncStatus::Started;
  std::thread::id thread;
};

template <typename Operation>
ComPtr<RecordingHandler<Operation>> new_recording_handler() {
  return ComPtr<RecordingHandler<Operation>>::attach(new RecordingHandler<Operation>);
}

}  // namespace test
