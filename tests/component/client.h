// What every test of the component needs to call it as a client does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/com_ptr.h"
#include "tests/support/recorded_error.h"

namespace tessalind::testing {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;

// Each test ends with nothing of the component alive.
class ComponentTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(DllCanUnloadNow(), S_OK) << "an object or factory of the component is still alive";
  }
};

inline ComPtr<IActivationFactory> factory_of(std::u16string_view class_id) {
  ComPtr<IActivationFactory> factory;
  const HString name(class_id);
  EXPECT_EQ(DllGetActivationFactory(name.get(), factory.put()), S_OK) << "no factory";
  return factory;
}

// The factory's factory or statics interface I.
template <typename I>
ComPtr<I> factory_interface(std::u16string_view class_id) {
  ComPtr<I> result = factory_of(class_id).template as<I>();
  EXPECT_TRUE(result) << "the factory does not answer the interface";
  return result;
}

// A default-constructed instance, answered through I.
template <typename I>
ComPtr<I> activate(std::u16string_view class_id) {
  ComPtr<IInspectable> instance;
  EXPECT_EQ(factory_of(class_id)->ActivateInstance(instance.put()), S_OK);
  return instance.template as<I>();
}

inline std::u16string class_name_of(IInspectable* object) {
  HString name;
  EXPECT_EQ(object->GetRuntimeClassName(name.put()), S_OK);
  return std::u16string(name.view());
}

// The error information the last failing member recorded for this thread (S_OK and ""
// when none was). Reading takes it, so the next read sees only later failures.
// The message the failing member recorded for this thread, or "" when none was.
inline std::u16string last_error_message() { return take_recorded_error().message; }

// The reference count after the call, read through an AddRef/Release pair.
inline ULONG reference_count(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

template <typename T>
std::uint32_t bits_of(T value) {
  static_assert(sizeof(T) == 4);
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

inline float float_from_bits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// The object's identity: the pointer its IUnknown query answers (not kept alive by this).
inline IUnknown* identity_of(IUnknown* object) {
  ComPtr<IUnknown> identity;
  EXPECT_EQ(object->QueryInterface(IUnknown::iid, identity.put_void()), S_OK);
  return identity.get();
}

// A pointer value no member may hand out, to see whether an out value was written.
template <typename T>
T* sentinel_pointer() {
  return reinterpret_cast<T*>(std::uintptr_t{0x5E971000});
}

// A result array as a member hands it out: the count and CoTaskMemAlloc storage, freed here.
template <typename T>
class ResultArray {
 public:
  ResultArray() = default;
  ResultArray(const ResultArray&) = delete;
  ResultArray& operator=(const ResultArray&) = delete;
  ~ResultArray() { CoTaskMemFree(items_); }

  // Both out-pointers for the member, after freeing what an earlier call handed out.
  std::uint32_t* count() {
    reset();
    return &count_;
  }
  T** items() { return &items_; }

  std::uint32_t size() const { return count_; }
  T* data() const { return items_; }
  std::vector<T> to_vector() const {
    return items_ ? std::vector<T>(items_, items_ + count_) : std::vector<T>();
  }

 private:
  void reset() {
    CoTaskMemFree(items_);
    items_ = nullptr;
    count_ = 0;
  }
  std::uint32_t count_ = 0;
  T* items_ = nullptr;
};

// The interfaces the object lists, in its order.
inline std::vector<IID> iids_of(IInspectable* object) {
  ResultArray<IID> iids;
  EXPECT_EQ(object->GetIids(iids.count(), iids.items()), S_OK);
  return iids.to_vector();
}

// A GUID from its usual written form, "6FDDC324-4E03-4BFE-B185-3D77768DC900" (braces optional).
constexpr GUID guid_from_text(std::string_view text) {
  if (!text.empty() && text.front() == '{') text = text.substr(1, text.size() - 2);
  auto hex = [&](std::size_t at, std::size_t digits) {
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
      const char c = text[i];
      value = value * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
  };
  GUID g{};
  g.Data1 = hex(0, 8);
  g.Data2 = static_cast<std::uint16_t>(hex(9, 4));
  g.Data3 = static_cast<std::uint16_t>(hex(14, 4));
  g.Data4[0] = static_cast<std::uint8_t>(hex(19, 2));
  g.Data4[1] = static_cast<std::uint8_t>(hex(21, 2));
  for (std::size_t i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<std::uint8_t>(hex(24 + 2 * i, 2));
  return g;
}

// A UTF-16 class name as printable ASCII, for test names and messages.
inline std::string ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// A table row of a parameterised test prints as its name (CTest shows it in the test's name).
template <typename Case>
requires requires(const Case& c) { std::string_view(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << std::string_view(c.name); }

}  // namespace tessalind::testing

// GoogleTest prints a GUID in its usual written form.
inline void PrintTo(const GUID& g, std::ostream* os) {
  constexpr char digits[] = "0123456789ABCDEF";
  auto put = [&](std::uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) *os << digits[(value >> (4 * i)) & 0xF];
  };
  *os << '{';
  put(g.Data1, 8);
  *os << '-';
  put(g.Data2, 4);
  *os << '-';
  put(g.Data3, 4);
  *os << '-';
  put(g.Data4[0], 2);
  put(g.Data4[1], 2);
  *os << '-';
  for (int i = 2; i < 8; ++i) put(g.Data4[i], 2);
  *os << '}';
}
