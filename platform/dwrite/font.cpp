/*
 * Answers questions about one installed font from two sources. Weight, stretch, style and family
 * come from the entry in the font snapshot and need no file access, while names, metrics,
 * characters and new faces go through face(), which loads the file on first need under a lock.
 * Simulations are laid over the stored weight, style and face name; the metrics stay those of the
 * file. When the file can't be loaded, methods with a result mostly pass the error on, but the
 * face names fall back to the entry's style name.
 */
#include "platform/dwrite/font.h"

#include <algorithm>
#include <string>

#include "platform/dwrite/font_face.h"
#include "platform/dwrite/font_family.h"
#include "platform/dwrite/font_names.h"
#include "platform/dwrite/localized_strings.h"

namespace tessalind::platform::dwrite {

namespace {

// The name-table records behind each informational string, by its numeric id (1 to 17).
constexpr std::uint16_t informational_name_ids[] = {0,  0,  5, 7, 8,  9,  12, 10, 11,
                                                    13, 14, 1, 2, 16, 17, 19, 4,  6};

// The face name of a simulated font, in English: the font's own name without the words
// that name the upright regular face, then "Bold" and "Oblique" for what is simulated.
std::u16string simulated_face_name(std::u16string name, DWRITE_FONT_SIMULATIONS simulations) {
  // Only a name that is exactly one of these words is dropped; "Book Italic" stays whole. With
  // bold simulated, "Regular" becomes "Bold" and "Italic" becomes "Italic Bold". With both
  // simulations, "Regular" becomes "Bold Oblique".
  for (const std::u16string_view plain : {u"Regular", u"Book", u"Normal", u"Roman"})
    if (name == plain) name.clear();
  if (simulations & DWRITE_FONT_SIMULATIONS_BOLD) name += name.empty() ? u"Bold" : u" Bold";
  if (simulations & DWRITE_FONT_SIMULATIONS_OBLIQUE) name += name.empty() ? u"Oblique" : u" Oblique";
  return name;
}

}  // namespace

Font::Font(ComPtr<IDWriteFontCollection> collection, std::shared_ptr<const SystemFonts> fonts,
           std::uint32_t font, DWRITE_FONT_SIMULATIONS simulations)
    : collection_(std::move(collection)), fonts_(std::move(fonts)), font_(font), simulations_(simulations) {}

// The caller receives its own shared pointer, so it can go on using the data after the lock is
// released.
HRESULT Font::face(std::shared_ptr<FaceData>* face) {
  // The lock is held during the load, so threads that ask at the same time wait for one load and
  // don't each start their own.
  std::lock_guard guard(face_lock_);
  if (!face_) {
    // The error is returned but not remembered; a later call tries again as long as face_ is still
    // null.
    if (const HRESULT hr = FaceData::load_file(entry().path, entry().index, &face_); FAILED(hr)) return hr;
  }
  *face = face_;
  return S_OK;
}

HRESULT Font::GetFontFamily(IDWriteFontFamily** fontFamily) {
  if (!fontFamily) return E_INVALIDARG;
  *fontFamily = make_object<FontFamily>(collection_, fonts_, entry().family);
  return *fontFamily ? S_OK : E_OUTOFMEMORY;
}

DWRITE_FONT_WEIGHT Font::GetWeight() { return simulated(entry().attributes, simulations_).weight; }
// Simulations change weight and style, so the stretch is returned as stored.
DWRITE_FONT_STRETCH Font::GetStretch() { return entry().attributes.stretch; }
DWRITE_FONT_STYLE Font::GetStyle() { return simulated(entry().attributes, simulations_).style; }

// There is no way to report an error here, so a font whose file can't be loaded counts as not
// symbolic.
BOOL Font::IsSymbolFont() {
  std::shared_ptr<FaceData> data;
  return SUCCEEDED(face(&data)) && data->is_symbol() ? 1 : 0;
}

HRESULT Font::GetFaceNames(IDWriteLocalizedStrings** names) {
  if (!names) return E_INVALIDARG;
  *names = nullptr;
  std::shared_ptr<FaceData> data;
  LocalizedNames found;
  // A failed load is no error at this point: the list stays empty and the next step fills it.
  if (SUCCEEDED(face(&data))) found = read_names(*data, {name_id::typographic_subfamily, name_id::subfamily});
  // From here on the list has at least one name, which the use of front() below relies on.
  if (found.empty()) found.push_back({u"en-us", entry().style_name});
  if (simulations_ != DWRITE_FONT_SIMULATIONS_NONE) {
    // A simulated font gets a single English name, built from the English one if present and
    // otherwise from the first in the list. The new text is complete before the list is replaced,
    // so the iterator is still valid when it is read.
    const auto english = std::ranges::find(found, std::u16string_view(u"en-us"), &LocalizedName::locale);
    found = {{u"en-us", simulated_face_name(english != found.end() ? english->text : found.front().text,
                                            simulations_)}};
  }
  return make_localized_strings(std::move(found), names);
}

HRESULT Font::GetInformationalStrings(std::int32_t informationalStringID,
                                      IDWriteLocalizedStrings** informationalStrings, BOOL* exists) {
  if (!informationalStrings || !exists) return E_INVALIDARG;
  *informationalStrings = nullptr;
  *exists = 0;
  // An id outside the table is a string that doesn't exist, not an error: S_OK with exists at 0.
  // Slot 0 only pads the table so that ids index it directly; id 2, for example, reads name record
  // 5.
  if (informationalStringID < 1 ||
      informationalStringID >= static_cast<std::int32_t>(std::size(informational_name_ids)))
    return S_OK;
  std::shared_ptr<FaceData> data;
  // An unreadable file is an error, unlike a readable font that lacks the string, which gives S_OK
  // below.
  if (const HRESULT hr = face(&data); FAILED(hr)) return hr;
  LocalizedNames found = read_names(*data, {informational_name_ids[informationalStringID]});
  if (found.empty()) return S_OK;
  *exists = 1;
  return make_localized_strings(std::move(found), informationalStrings);
}

DWRITE_FONT_SIMULATIONS Font::GetSimulations() { return simulations_; }

void Font::GetMetrics(DWRITE_FONT_METRICS* fontMetrics) {
  // Failure shows only as metrics that are all zero, so a caller that divides by designUnitsPerEm
  // has to check it first.
  if (!fontMetrics) return;
  std::shared_ptr<FaceData> data;
  *fontMetrics = SUCCEEDED(face(&data)) ? data->metrics() : DWRITE_FONT_METRICS{};
}

HRESULT Font::HasCharacter(UINT32 unicodeValue, BOOL* exists) {
  if (!exists) return E_INVALIDARG;
  *exists = 0;
  std::shared_ptr<FaceData> data;
  // A failed load must not look like a missing character, so the error is returned. Glyph 0 is the
  // font's missing glyph and means the character isn't there.
  if (const HRESULT hr = face(&data); FAILED(hr)) return hr;
  *exists = data->glyph_index(unicodeValue) != 0 ? 1 : 0;
  return S_OK;
}

HRESULT Font::CreateFontFace(IDWriteFontFace** fontFace) {
  if (!fontFace) return E_INVALIDARG;
  *fontFace = nullptr;
  std::shared_ptr<FaceData> data;
  if (const HRESULT hr = face(&data); FAILED(hr)) return hr;
  // Each call makes a new face object, but they share the face data kept by this font.
  return make_font_face(std::move(data), simulations_, fontFace);
}

}  // namespace tessalind::platform::dwrite
