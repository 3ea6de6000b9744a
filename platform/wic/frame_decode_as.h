// A source that can hand out its whole picture in a format other than its own, made by its codec in the
// same pass that decodes it: the format converter asks for that first and converts rows only when the
// answer is WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT. Only the imaging service's own frames answer it.
#pragma once

#include "tessalind/platform/wincodec.h"

namespace tessalind::platform::wic {

struct IFrameDecodeAs : IUnknown {
  static constexpr IID iid = {0x5B0D6C3E, 0x41A7, 0x4C2E, {0x9F, 0x13, 0x6E, 0x2A, 0xB8, 0x47, 0xD1, 0x05}};
  // Every row of the frame in format, stride bytes apart, into a buffer of bufferSize bytes.
  virtual HRESULT CopyPixelsAs(const GUID& format, UINT stride, UINT bufferSize, BYTE* buffer) = 0;
};

}  // namespace tessalind::platform::wic
