/*
 * Stands for a font file by its path, and reads the file only when asked to analyze it. The path
 * is held twice: as UTF-16, whose bytes serve as the reference key, and as UTF-8 for opening the
 * file. path_of_font_file goes the other way, from a key back to a UTF-8 path.
 */
#include "platform/dwrite/font_file.h"

#include "platform/dwrite/face_data.h"
#include "platform/dwrite/utf16.h"

namespace tessalind::platform::dwrite {

// key_ is declared before path_, so it already holds the moved path when the conversion reads it.
FontFile::FontFile(std::u16string path) : key_(std::move(path)), path_(to_utf8(key_)) {}

// The key points into this object's own string and lasts only as long as the object. Its size is
// in bytes: a path of 10 units gives 20.
HRESULT FontFile::GetReferenceKey(const void** fontFileReferenceKey, UINT32* fontFileReferenceKeySize) {
  if (!fontFileReferenceKey || !fontFileReferenceKeySize) return E_INVALIDARG;
  *fontFileReferenceKey = key_.data();
  *fontFileReferenceKeySize = static_cast<UINT32>(key_.size() * sizeof(char16_t));
  return S_OK;
}

HRESULT FontFile::GetLoader(IDWriteFontFileLoader** fontFileLoader) {
  if (fontFileLoader) *fontFileLoader = nullptr;
  return E_NOTIMPL;
}

HRESULT FontFile::Analyze(BOOL* isSupportedFontType, DWRITE_FONT_FILE_TYPE* fontFileType,
                          DWRITE_FONT_FACE_TYPE* fontFaceType, UINT32* numberOfFaces) {
  if (!isSupportedFontType || !fontFileType || !numberOfFaces) return E_INVALIDARG;
  *isSupportedFontType = 0;
  *fontFileType = DWRITE_FONT_FILE_TYPE_UNKNOWN;
  if (fontFaceType) *fontFaceType = DWRITE_FONT_FACE_TYPE_UNKNOWN;
  *numberOfFaces = 0;
  std::shared_ptr<const FileBytes> bytes;
  if (const HRESULT hr = FaceData::read_file(path_, &bytes); FAILED(hr)) return hr;
  FontFileKind kind{};
  UINT32 count = 0;
  // The outputs already say unsupported, so unrecognised bytes can return success as they stand.
  if (FAILED(FaceData::analyze(*bytes, &kind, &count))) return S_OK;
  const bool cff = bytes->size() >= 4 && (*bytes)[0] == 'O' && (*bytes)[1] == 'T' && (*bytes)[2] == 'T' &&
                   (*bytes)[3] == 'O';
  *isSupportedFontType = 1;
  *numberOfFaces = count;
  if (kind == FontFileKind::collection) {
    *fontFileType = DWRITE_FONT_FILE_TYPE_TRUETYPE_COLLECTION;
    if (fontFaceType) *fontFaceType = DWRITE_FONT_FACE_TYPE_TRUETYPE_COLLECTION;
  } else {
    *fontFileType = cff ? DWRITE_FONT_FILE_TYPE_CFF : DWRITE_FONT_FILE_TYPE_TRUETYPE;
    if (fontFaceType) *fontFaceType = cff ? DWRITE_FONT_FACE_TYPE_CFF : DWRITE_FONT_FACE_TYPE_TRUETYPE;
  }
  return S_OK;
}

bool path_of_font_file(IDWriteFontFile* file, std::string* path) {
  const void* key = nullptr;
  UINT32 size = 0;
  if (!file || FAILED(file->GetReferenceKey(&key, &size)) || !key || size % 2 != 0) return false;
  *path = to_utf8(std::u16string_view(static_cast<const char16_t*>(key), size / 2));
  return true;
}

}  // namespace tessalind::platform::dwrite
