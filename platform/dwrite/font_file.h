// A reference to a font file by its path. The reference key is the path in UTF-16;
// files are read from their path, so there is no loader object to hand out.
#pragma once

#include <string>

#include "platform/com/com_object.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

class FontFile final : public ComObject<FontFile, IDWriteFontFile> {
 public:
  explicit FontFile(std::u16string path);

  HRESULT GetReferenceKey(const void** fontFileReferenceKey, UINT32* fontFileReferenceKeySize) override;
  HRESULT GetLoader(IDWriteFontFileLoader** fontFileLoader) override;
  // Unsupported bytes give S_OK with isSupportedFontType FALSE; an unreadable file its error.
  HRESULT Analyze(BOOL* isSupportedFontType, DWRITE_FONT_FILE_TYPE* fontFileType,
                  DWRITE_FONT_FACE_TYPE* fontFaceType, UINT32* numberOfFaces) override;

  const std::string& path() const { return path_; }

 private:
  std::u16string key_;
  std::string path_;
};

// The path a font file refers to, read through its reference key; false for a file of another kind.
bool path_of_font_file(IDWriteFontFile* file, std::string* path);

}  // namespace tessalind::platform::dwrite
