// COM core of the binary contract on Linux x86-64: HRESULT, GUID, IUnknown and the
// COM functions the platform library exports with C linkage.
//
// Every interface is a C++ struct of pure virtual functions and nothing else, so its
// vtable is exactly the table of function pointers a COM client expects: IUnknown's
// three methods first, then each derived interface's members in declaration order,
// each taking the object as its first argument (System V calling convention).
#pragma once

#include <cstddef>
#include <cstdint>

// Marks a function the platform or the component library exports.
#define TESSALIND_EXPORT __attribute__((visibility("default")))

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::int32_t;
using WCHAR = char16_t;
// The Windows Runtime boolean: one byte, 0 false, anything else true.
using boolean = std::uint8_t;

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];

  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// HRESULT values are written as unsigned literals and narrowed here once.
constexpr HRESULT make_hresult(std::uint32_t value) { return static_cast<HRESULT>(value); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = make_hresult(0x80004001);
constexpr HRESULT E_NOINTERFACE = make_hresult(0x80004002);
constexpr HRESULT E_POINTER = make_hresult(0x80004003);
constexpr HRESULT E_ABORT = make_hresult(0x80004004);
constexpr HRESULT E_FAIL = make_hresult(0x80004005);
constexpr HRESULT E_UNEXPECTED = make_hresult(0x8000FFFF);
constexpr HRESULT E_BOUNDS = make_hresult(0x8000000B);
constexpr HRESULT E_CHANGED_STATE = make_hresult(0x8000000C);
constexpr HRESULT E_ILLEGAL_METHOD_CALL = make_hresult(0x8000000E);
constexpr HRESULT RO_E_CLOSED = make_hresult(0x80000013);
constexpr HRESULT RPC_E_DISCONNECTED = make_hresult(0x80010108);
constexpr HRESULT RPC_E_WRONG_THREAD = make_hresult(0x8001010E);
constexpr HRESULT CLASS_E_NOAGGREGATION = make_hresult(0x80040110);
// CoCreateInstanceFromApp: the object answered some of the requested interfaces, not all.
constexpr HRESULT CO_S_NOTALLINTERFACES = make_hresult(0x00080012);
// Marshaling into another process or machine, which this platform does not have.
constexpr HRESULT CO_E_NOT_SUPPORTED = make_hresult(0x80004021);
// Marshal data whose reference was already handed out or released.
constexpr HRESULT CO_E_OBJNOTCONNECTED = make_hresult(0x800401FD);
constexpr HRESULT REGDB_E_CLASSNOTREG = make_hresult(0x80040154);
constexpr HRESULT E_ACCESSDENIED = make_hresult(0x80070005);
constexpr HRESULT E_HANDLE = make_hresult(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = make_hresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = make_hresult(0x80070057);
constexpr HRESULT HRESULT_FILE_NOT_FOUND = make_hresult(0x80070002);
constexpr HRESULT HRESULT_PATH_NOT_FOUND = make_hresult(0x80070003);
constexpr HRESULT HRESULT_DISK_FULL = make_hresult(0x80070070);
constexpr HRESULT STG_E_INVALIDFUNCTION = make_hresult(0x80030001);
constexpr HRESULT STG_E_READFAULT = make_hresult(0x8003001E);
constexpr HRESULT STG_E_WRITEFAULT = make_hresult(0x8003001D);
constexpr HRESULT STG_E_ACCESSDENIED = make_hresult(0x80030005);

struct IUnknown {
  static constexpr IID iid = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  // An object destroys itself at its last Release, never through an interface pointer;
  // every interface keeps its destructor protected (and so non-virtual, as the binary
  // contract's tables have no destructor slot).
  ~IUnknown() = default;
};

// Marks an object that may be called from any thread without marshaling. No members.
struct IAgileObject : IUnknown {
  static constexpr IID iid = {0x94EA2B94, 0xE9CC, 0x49E0, {0xC0, 0xFF, 0xEE, 0x64, 0xCA, 0x8F, 0x5B, 0x90}};

 protected:
  ~IAgileObject() = default;
};

struct IStream;

enum MSHCTX : std::uint32_t {
  MSHCTX_LOCAL = 0,
  MSHCTX_NOSHAREDMEM = 1,
  MSHCTX_DIFFERENTMACHINE = 2,
  MSHCTX_INPROC = 3,
  MSHCTX_CROSSCTX = 4
};
// NORMAL marshal data is unmarshaled once; TABLESTRONG data any number of times, until
// ReleaseMarshalData.
enum MSHLFLAGS : std::uint32_t {
  MSHLFLAGS_NORMAL = 0,
  MSHLFLAGS_TABLESTRONG = 1,
  MSHLFLAGS_TABLEWEAK = 2,
  MSHLFLAGS_NOPING = 4
};

// The unmarshal class the free-threaded marshaler names for in-process marshal data.
constexpr CLSID CLSID_InProcFreeMarshaler = {
    0x0000033A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IMarshal : IUnknown {
  static constexpr IID iid = {0x00000003, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  virtual HRESULT GetUnmarshalClass(REFIID riid, void* object, std::uint32_t destContext, void* reserved,
                                    std::uint32_t flags, CLSID* clsid) = 0;
  virtual HRESULT GetMarshalSizeMax(REFIID riid, void* object, std::uint32_t destContext, void* reserved,
                                    std::uint32_t flags, ULONG* size) = 0;
  virtual HRESULT MarshalInterface(IStream* stream, REFIID riid, void* object, std::uint32_t destContext,
                                   void* reserved, std::uint32_t flags) = 0;
  virtual HRESULT UnmarshalInterface(IStream* stream, REFIID riid, void** object) = 0;
  virtual HRESULT ReleaseMarshalData(IStream* stream) = 0;
  virtual HRESULT DisconnectObject(std::uint32_t reserved) = 0;

 protected:
  ~IMarshal() = default;
};

// The class factory that CoCreateInstanceFromApp uses for in-process classes.
struct IClassFactory : IUnknown {
  static constexpr IID iid = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

struct MULTI_QI {
  const IID* pIID;
  IUnknown* pItf;
  HRESULT hr;
};

constexpr std::uint32_t CLSCTX_INPROC_SERVER = 0x1;

// A BSTR is a length-prefixed UTF-16 string, as error information hands out text.
using BSTR = char16_t*;

// Error information a failing member records for its caller (see GetRestrictedErrorInfo).
struct IRestrictedErrorInfo : IUnknown {
  static constexpr IID iid = {0x82BA7092, 0x4C88, 0x427D, {0xA7, 0xBC, 0x16, 0xDD, 0x93, 0xFE, 0xB6, 0x7E}};
  virtual HRESULT GetErrorDetails(BSTR* description, HRESULT* error, BSTR* restrictedDescription,
                                  BSTR* capabilitySid) = 0;
  virtual HRESULT GetReference(BSTR* reference) = 0;

 protected:
  ~IRestrictedErrorInfo() = default;
};

extern "C" {
TESSALIND_EXPORT void* CoTaskMemAlloc(std::size_t size);
TESSALIND_EXPORT void CoTaskMemFree(void* memory);
// The inner object an agile object aggregates (outer must not be null). The outer keeps
// the returned IUnknown, which owns the inner, and passes IMarshal queries to it; marshal
// data is in-process only (MSHLFLAGS_NORMAL or MSHLFLAGS_TABLESTRONG).
TESSALIND_EXPORT HRESULT CoCreateFreeThreadedMarshaler(IUnknown* outer, IUnknown** marshaler);
// Creates a registered in-process class and answers every entry of results (hr and
// pItf): S_OK when all are answered, CO_S_NOTALLINTERFACES when some, E_NOINTERFACE
// when none. No aggregation; reserved must be null.
TESSALIND_EXPORT HRESULT CoCreateInstanceFromApp(REFCLSID clsid, IUnknown* outer, std::uint32_t context,
                                                 void* reserved, std::uint32_t count, MULTI_QI* results);

TESSALIND_EXPORT BSTR SysAllocString(const char16_t* text);
TESSALIND_EXPORT BSTR SysAllocStringLen(const char16_t* text, std::uint32_t length);
TESSALIND_EXPORT void SysFreeString(BSTR text);
TESSALIND_EXPORT std::uint32_t SysStringLen(BSTR text);

// Takes (and clears) the calling thread's error information: S_FALSE and null when
// nothing was recorded since the last call.
TESSALIND_EXPORT HRESULT GetRestrictedErrorInfo(IRestrictedErrorInfo** info);
// Registers an in-process class with the platform's class table, so that
// CoCreateInstanceFromApp can create it. Later registrations of the same class id win.
TESSALIND_EXPORT HRESULT CoRegisterInProcessClass(REFCLSID clsid, IClassFactory* factory);
TESSALIND_EXPORT HRESULT CoRevokeInProcessClass(REFCLSID clsid);
}
