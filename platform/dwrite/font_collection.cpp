/*
 * Presents one snapshot of the installed fonts as families and fonts, and keeps the collection
 * that the whole process shares. Objects made here are given both the collection and its snapshot,
 * so their indexes stay valid after the shared collection has been replaced. Replacement happens
 * when the current snapshot is a different object from the one the shared collection was built on.
 */
#include "platform/dwrite/font_collection.h"

#include <mutex>
#include <string>

#include "platform/dwrite/font_family.h"
#include "platform/dwrite/font_file.h"
#include "platform/dwrite/font_list.h"
#include "platform/dwrite/utf16.h"

namespace tessalind::platform::dwrite {

UINT32 FontCollection::GetFontFamilyCount() { return static_cast<UINT32>(fonts_->families().size()); }

HRESULT FontCollection::GetFontFamily(UINT32 index, IDWriteFontFamily** fontFamily) {
  if (!fontFamily) return E_INVALIDARG;
  *fontFamily = nullptr;
  if (index >= fonts_->families().size()) return E_INVALIDARG;
  *fontFamily = make_object<FontFamily>(ComPtr<IDWriteFontCollection>(this), fonts_, index);
  return *fontFamily ? S_OK : E_OUTOFMEMORY;
}

HRESULT FontCollection::FindFamilyName(const WCHAR* familyName, UINT32* index, BOOL* exists) {
  if (!index || !exists) return E_INVALIDARG;
  // A family that isn't found is a normal answer: S_OK, with exists at 0 and the index at
  // UINT32_MAX.
  const auto found = fonts_->find_family(view_of(familyName));
  *index = found ? *found : UINT32_MAX;
  *exists = found ? 1 : 0;
  return S_OK;
}

HRESULT FontCollection::GetFontFromFontFace(IDWriteFontFace* fontFace, IDWriteFont** font) {
  if (!font) return E_INVALIDARG;
  *font = nullptr;
  if (!fontFace) return E_INVALIDARG;
  // On entry the count is the room in the array, on return the number of files. A face of several
  // files can't match an entry.
  UINT32 file_count = 1;
  ComPtr<IDWriteFontFile> file;
  if (FAILED(fontFace->GetFiles(&file_count, file.put())) || file_count != 1) return DWRITE_E_NOFONT;
  std::string path;
  if (!path_of_font_file(file.get(), &path)) return DWRITE_E_NOFONT;
  // A font is recognized by path and face index, so the face need not have been created through
  // this collection.
  const auto found = fonts_->find_font(path, fontFace->GetIndex());
  if (!found) return DWRITE_E_NOFONT;
  // The face's simulations go along, so a simulated face leads to an equally simulated font.
  return make_font(ComPtr<IDWriteFontCollection>(this), fonts_, {*found, fontFace->GetSimulations()}, font);
}

HRESULT system_font_collection(bool check_for_updates, IDWriteFontCollection** collection) {
  if (!collection) return E_INVALIDARG;
  *collection = nullptr;
  static std::mutex lock;
  // Kept for the process: the shared collection outlives every factory that handed it out.
  static FontCollection* current = nullptr;
  const auto fonts = SystemFonts::current(check_for_updates);
  std::lock_guard guard(lock);
  // This compares the snapshot pointers, not the lists of fonts.
  if (!current || current->fonts() != fonts) {
    // The new collection is made before the old one is released, so running out of memory leaves
    // the old one in place.
    FontCollection* made = make_object<FontCollection>(fonts);
    if (!made) return E_OUTOFMEMORY;
    // This gives up the process's own reference; callers that still hold the old collection can go
    // on using it.
    if (current) current->Release();
    current = made;
  }
  // The static pointer keeps its reference and the caller gets another. It is added under the
  // lock, before another thread could replace and release the object.
  current->AddRef();
  *collection = current;
  return S_OK;
}

}  // namespace tessalind::platform::dwrite
