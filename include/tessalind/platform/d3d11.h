// The software Direct3D 11 device: what the component creates and queries.
//
// The component calls D3D11CreateDevice and QueryInterface only, so ID3D11Device,
// ID3D11Device1 and ID3D11DeviceContext are declared as the prefix of their tables it
// uses (IUnknown's methods, and the device child's for the context).
#pragma once

#include "tessalind/platform/dxgi.h"

enum D3D_DRIVER_TYPE : std::uint32_t {
  D3D_DRIVER_TYPE_UNKNOWN = 0,
  D3D_DRIVER_TYPE_HARDWARE = 1,
  D3D_DRIVER_TYPE_REFERENCE = 2,
  D3D_DRIVER_TYPE_NULL = 3,
  D3D_DRIVER_TYPE_SOFTWARE = 4,
  D3D_DRIVER_TYPE_WARP = 5,
};

enum D3D_FEATURE_LEVEL : std::uint32_t {
  D3D_FEATURE_LEVEL_9_1 = 0x9100,
  D3D_FEATURE_LEVEL_9_2 = 0x9200,
  D3D_FEATURE_LEVEL_9_3 = 0x9300,
  D3D_FEATURE_LEVEL_10_0 = 0xA000,
  D3D_FEATURE_LEVEL_10_1 = 0xA100,
  D3D_FEATURE_LEVEL_11_0 = 0xB000,
  D3D_FEATURE_LEVEL_11_1 = 0xB100,
};

constexpr UINT D3D11_CREATE_DEVICE_SINGLETHREADED = 0x1;
constexpr UINT D3D11_CREATE_DEVICE_DEBUG = 0x2;
constexpr UINT D3D11_CREATE_DEVICE_BGRA_SUPPORT = 0x20;
constexpr UINT D3D11_SDK_VERSION = 7;

struct ID3D11Device : IUnknown {
  static constexpr IID iid = {0xDB6F6DDB, 0xAC77, 0x4E88, {0x82, 0x53, 0x81, 0x9D, 0xF9, 0xBB, 0xF1, 0x40}};
};

struct ID3D11Device1 : ID3D11Device {
  static constexpr IID iid = {0xA04BFB29, 0x08EF, 0x43D6, {0xA4, 0x9C, 0xA9, 0xBD, 0xBD, 0xCB, 0xE6, 0x86}};
};

struct ID3D11DeviceChild : IUnknown {
  static constexpr IID iid = {0x1841E5C8, 0x16B0, 0x489B, {0xBC, 0xC8, 0x44, 0xCF, 0xB0, 0xD5, 0xDE, 0xAE}};
  virtual void GetDevice(ID3D11Device** device) = 0;
  virtual HRESULT GetPrivateData(REFGUID guid, UINT* dataSize, void* data) = 0;
  virtual HRESULT SetPrivateData(REFGUID guid, UINT dataSize, const void* data) = 0;
  virtual HRESULT SetPrivateDataInterface(REFGUID guid, const IUnknown* data) = 0;
};

struct ID3D11DeviceContext : ID3D11DeviceChild {
  static constexpr IID iid = {0xC0BFA96C, 0xE089, 0x44FB, {0x8E, 0xAF, 0x26, 0xF8, 0x79, 0x61, 0x90, 0xDA}};
};

extern "C" {
// Makes a software device that answers ID3D11Device, ID3D11Device1 and IDXGIDevice, and its
// immediate context. adapter and software must be null; the driver type is HARDWARE,
// UNKNOWN, WARP or SOFTWARE (all give the same device); the device takes the first
// requested feature level (11_1 when none are given). Any out value may be null.
TESSALIND_EXPORT HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, void* software,
                                           UINT flags, const D3D_FEATURE_LEVEL* featureLevels,
                                           UINT featureLevelCount, UINT sdkVersion, ID3D11Device** device,
                                           D3D_FEATURE_LEVEL* featureLevel,
                                           ID3D11DeviceContext** immediateContext);

// Testing entry point: marks the device behind `device` (any of its interfaces) as removed,
// as if the adapter had been lost. Surfaces bound to it report DXGI_ERROR_DEVICE_REMOVED
// from then on. E_INVALIDARG for an object that is not a device of this platform.
TESSALIND_EXPORT HRESULT TessalindRemoveDevice(IUnknown* device);
}
