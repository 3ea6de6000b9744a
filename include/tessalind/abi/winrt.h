// Windows Runtime core of the binary contract: HSTRING, IInspectable, activation,
// IClosable and weak references, and the string and activation functions the platform
// library exports with C linkage.
#pragma once

#include "tessalind/abi/com.h"

// An immutable, reference-counted UTF-16 string. Null is the empty string.
struct HSTRING__;
using HSTRING = HSTRING__*;

// Storage for a string reference (WindowsCreateStringReference): the caller owns it,
// and the reference lives as long as the header and the characters it points at.
struct HSTRING_HEADER {
  alignas(void*) unsigned char reserved[24];
};

enum TrustLevel : std::int32_t { BaseTrust = 0, PartialTrust = 1, FullTrust = 2 };

struct IInspectable : IUnknown {
  static constexpr IID iid = {0xAF86E2E0, 0xB12D, 0x4C6A, {0x9C, 0x5A, 0xD7, 0xAA, 0x65, 0x10, 0x1E, 0x90}};
  // The interfaces the object implements, in CoTaskMemAlloc storage the caller frees.
  virtual HRESULT GetIids(ULONG* count, IID** iids) = 0;
  virtual HRESULT GetRuntimeClassName(HSTRING* className) = 0;
  virtual HRESULT GetTrustLevel(TrustLevel* trustLevel) = 0;

 protected:
  ~IInspectable() = default;
};

struct IActivationFactory : IInspectable {
  static constexpr IID iid = {0x00000035, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  virtual HRESULT ActivateInstance(IInspectable** instance) = 0;

 protected:
  ~IActivationFactory() = default;
};

struct IWeakReference : IUnknown {
  static constexpr IID iid = {0x00000037, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  // Null (and S_OK) once the object's last strong reference is gone.
  virtual HRESULT Resolve(REFIID riid, IInspectable** object) = 0;

 protected:
  ~IWeakReference() = default;
};

struct IWeakReferenceSource : IUnknown {
  static constexpr IID iid = {0x00000038, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  virtual HRESULT GetWeakReference(IWeakReference** weakReference) = 0;

 protected:
  ~IWeakReferenceSource() = default;
};

namespace ABI::Windows::Foundation {
struct IClosable : IInspectable {
  static constexpr IID iid = {0x30D5A829, 0x7FA4, 0x4026, {0x83, 0xBB, 0xD7, 0x5B, 0xAE, 0x4E, 0xA9, 0x9E}};
  virtual HRESULT Close() = 0;

 protected:
  ~IClosable() = default;
};
}  // namespace ABI::Windows::Foundation

extern "C" {
// Copies length characters (embedded NULs kept). Length 0 gives the null string;
// a null source with a non-zero length is E_POINTER, a null string out E_INVALIDARG.
TESSALIND_EXPORT HRESULT WindowsCreateString(const char16_t* source, std::uint32_t length, HSTRING* string);
// A string over the caller's characters, which must be NUL-terminated at length and
// outlive the reference; duplicating it makes a real copy.
TESSALIND_EXPORT HRESULT WindowsCreateStringReference(const char16_t* source, std::uint32_t length,
                                                      HSTRING_HEADER* header, HSTRING* string);
TESSALIND_EXPORT HRESULT WindowsDeleteString(HSTRING string);
TESSALIND_EXPORT HRESULT WindowsDuplicateString(HSTRING string, HSTRING* newString);
// The characters, NUL-terminated; for the null string an empty text.
TESSALIND_EXPORT const char16_t* WindowsGetStringRawBuffer(HSTRING string, std::uint32_t* length);
TESSALIND_EXPORT std::uint32_t WindowsGetStringLen(HSTRING string);
TESSALIND_EXPORT BOOL WindowsIsStringEmpty(HSTRING string);
// Ordinal (code unit) comparison: result -1, 0 or 1.
TESSALIND_EXPORT HRESULT WindowsCompareStringOrdinal(HSTRING string1, HSTRING string2, std::int32_t* result);

// Activation of the platform's own runtime classes by class name.
TESSALIND_EXPORT HRESULT RoGetActivationFactory(HSTRING activatableClassId, REFIID iid, void** factory);
TESSALIND_EXPORT HRESULT RoActivateInstance(HSTRING activatableClassId, IInspectable** instance);

// Records the calling thread's error information: the error and its message, read back
// with GetRestrictedErrorInfo. The message keeps at most 511 characters, up to its first
// NUL; a null message records the standard text of the error. Returns TRUE when it was
// recorded, FALSE (recording nothing) for a success code.
TESSALIND_EXPORT BOOL RoOriginateError(HRESULT error, HSTRING message);
}
