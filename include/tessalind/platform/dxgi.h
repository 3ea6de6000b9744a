// The DXGI view of the software graphics device: the device and its B8G8R8A8 surfaces.
//
// Declared as far as the component and the 2D renderer use them, in published member order.
// Members that only keep the table in order are marked so and answer E_NOTIMPL.
#pragma once

#include <cstdint>

#include "tessalind/abi/com.h"

using UINT = std::uint32_t;
using INT = std::int32_t;
using REFGUID = const GUID&;

enum DXGI_FORMAT : std::uint32_t {
  DXGI_FORMAT_UNKNOWN = 0,
  DXGI_FORMAT_R8G8B8A8_UNORM = 28,
  DXGI_FORMAT_A8_UNORM = 65,
  DXGI_FORMAT_B8G8R8A8_UNORM = 87,
  DXGI_FORMAT_B8G8R8X8_UNORM = 88,
};

struct DXGI_SAMPLE_DESC {
  UINT Count;
  UINT Quality;
};
struct DXGI_SURFACE_DESC {
  UINT Width;
  UINT Height;
  DXGI_FORMAT Format;
  DXGI_SAMPLE_DESC SampleDesc;
};
struct DXGI_MAPPED_RECT {
  INT Pitch;
  std::uint8_t* pBits;
};
using DXGI_USAGE = UINT;
struct DXGI_SHARED_RESOURCE {
  void* Handle;
};
enum DXGI_RESIDENCY : std::uint32_t {
  DXGI_RESIDENCY_FULLY_RESIDENT = 1,
  DXGI_RESIDENCY_RESIDENT_IN_SHARED_MEMORY = 2,
  DXGI_RESIDENCY_EVICTED_TO_DISK = 3,
};

// IDXGISurface::Map flags.
constexpr UINT DXGI_MAP_READ = 1;
constexpr UINT DXGI_MAP_WRITE = 2;
constexpr UINT DXGI_MAP_DISCARD = 4;

constexpr HRESULT DXGI_ERROR_INVALID_CALL = make_hresult(0x887A0001);
constexpr HRESULT DXGI_ERROR_DEVICE_REMOVED = make_hresult(0x887A0005);
constexpr HRESULT DXGI_ERROR_DEVICE_RESET = make_hresult(0x887A0007);
constexpr HRESULT DXGI_ERROR_UNSUPPORTED = make_hresult(0x887A0004);

struct IDXGIAdapter;

struct IDXGIObject : IUnknown {
  static constexpr IID iid = {0xAEC22FB8, 0x76F3, 0x4639, {0x9B, 0xE0, 0x28, 0xEB, 0x43, 0xA6, 0x7A, 0x2E}};
  virtual HRESULT SetPrivateData(REFGUID name, UINT dataSize, const void* data) = 0;
  virtual HRESULT SetPrivateDataInterface(REFGUID name, const IUnknown* unknown) = 0;
  virtual HRESULT GetPrivateData(REFGUID name, UINT* dataSize, void* data) = 0;
  virtual HRESULT GetParent(REFIID riid, void** parent) = 0;
};

struct IDXGIDeviceSubObject : IDXGIObject {
  static constexpr IID iid = {0x3D3E0379, 0xF9DE, 0x4D58, {0xBB, 0x6C, 0x18, 0xD6, 0x29, 0x92, 0xF1, 0xA6}};
  virtual HRESULT GetDevice(REFIID riid, void** device) = 0;
};

// The largest side, in pixels, of a surface, texture or bitmap of this platform's device:
// larger ones are refused with E_OUTOFMEMORY whatever memory is free.
inline constexpr UINT TESSALIND_MAX_SURFACE_SIDE = 16384;

// A B8G8R8A8 pixel buffer. Map hands out its rows directly (the device is in software);
// the pixels stay valid for the surface's lifetime.
struct IDXGISurface : IDXGIDeviceSubObject {
  static constexpr IID iid = {0xCAFCB56C, 0x6AC3, 0x4889, {0xBF, 0x47, 0x9E, 0x23, 0xBB, 0xD2, 0x60, 0xEC}};
  virtual HRESULT GetDesc(DXGI_SURFACE_DESC* desc) = 0;
  virtual HRESULT Map(DXGI_MAPPED_RECT* lockedRect, UINT mapFlags) = 0;
  virtual HRESULT Unmap() = 0;
};

struct IDXGIDevice : IDXGIObject {
  static constexpr IID iid = {0x54EC77FA, 0x1377, 0x44E6, {0x8C, 0x32, 0x88, 0xFD, 0x5F, 0x44, 0xC8, 0x4C}};
  virtual HRESULT GetAdapter(IDXGIAdapter** adapter) = 0;
  // Makes numSurfaces (1) surfaces of desc's size in DXGI_FORMAT_B8G8R8A8_UNORM, zeroed.
  virtual HRESULT CreateSurface(const DXGI_SURFACE_DESC* desc, UINT numSurfaces, DXGI_USAGE usage,
                                const DXGI_SHARED_RESOURCE* sharedResource, IDXGISurface** surface) = 0;
  virtual HRESULT QueryResourceResidency(IUnknown* const* resources, DXGI_RESIDENCY* residencyStatus,
                                         UINT numResources) = 0;
  virtual HRESULT SetGPUThreadPriority(INT priority) = 0;
  virtual HRESULT GetGPUThreadPriority(INT* priority) = 0;
};
