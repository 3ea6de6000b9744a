/*
 * Stores the properties of a glyph run and gives them back. Arrays are copied on the way in by
 * store_copy and on the way out by copy_for_caller, so the caller and the run share no array
 * memory. The face is the exception: it is shared by reference. No setter looks at another
 * property, so they can be set in any order and array lengths are not compared here.
 */
#include "text/glyph_run.h"

namespace tessalind::text {

namespace {
// The caller's elements, copied before the old array goes, so a failed copy keeps it.
template <typename T>
void store_copy(std::optional<runtime::Array<T>>& property, std::uint32_t length, T* items) {
  // An assignment always leaves the optional filled, so a property once set cannot become absent
  // again.
  property = runtime::Array<T>::copy_of(runtime::Array<T>::wrap(length, items), length);
}

// A property that was never set yields a default array and not an error. Otherwise the caller gets
// a clone, and writing to it does not alter the run.
template <typename T>
runtime::Array<T> copy_for_caller(const std::optional<runtime::Array<T>>& property) {
  return property ? property->clone() : runtime::Array<T>();
}
}  // namespace

HRESULT GlyphRun::get_FontFace(__IFontFacePublicNonVirtuals** value) {
  // Copying the ComPtr adds a reference and detach passes that one to the caller, so the run keeps
  // its own. Detaching font_face_ itself would empty the property.
  return runtime::invoke(this, value, [&] { return ComPtr(font_face_).detach(); });
}
HRESULT GlyphRun::put_FontFace(__IFontFacePublicNonVirtuals* value) {
  // Null is accepted and clears the face.
  return runtime::invoke(this, [&] { font_face_ = ComPtr(value); });
}
HRESULT GlyphRun::get_FontEmSize(float* value) {
  return runtime::invoke(this, value, [&] { return font_em_size_; });
}
HRESULT GlyphRun::put_FontEmSize(float value) {
  return runtime::invoke(this, [&] { font_em_size_ = value; });
}
HRESULT GlyphRun::get_GlyphIndices(std::uint32_t* valueLength, std::int16_t** value) {
  return runtime::invoke(this, valueLength, value, [&] { return copy_for_caller(glyph_indices_); });
}
HRESULT GlyphRun::put_GlyphIndices(std::uint32_t valueLength, std::int16_t* value) {
  return runtime::invoke(this, [&] { store_copy(glyph_indices_, valueLength, value); });
}
HRESULT GlyphRun::get_GlyphAdvances(std::uint32_t* valueLength, float** value) {
  return runtime::invoke(this, valueLength, value, [&] { return copy_for_caller(glyph_advances_); });
}
HRESULT GlyphRun::put_GlyphAdvances(std::uint32_t valueLength, float* value) {
  return runtime::invoke(this, [&] { store_copy(glyph_advances_, valueLength, value); });
}
HRESULT GlyphRun::get_GlyphOffsets(std::uint32_t* valueLength, GlyphOffset** value) {
  return runtime::invoke(this, valueLength, value, [&] { return copy_for_caller(glyph_offsets_); });
}
HRESULT GlyphRun::put_GlyphOffsets(std::uint32_t valueLength, GlyphOffset* value) {
  return runtime::invoke(this, [&] { store_copy(glyph_offsets_, valueLength, value); });
}
HRESULT GlyphRun::get_IsSideways(boolean* value) {
  return runtime::invoke(this, value, [&]() -> boolean { return is_sideways_ ? 1 : 0; });
}
HRESULT GlyphRun::put_IsSideways(boolean value) {
  // Any nonzero value counts as true, so 5 goes in and the getter gives 1.
  return runtime::invoke(this, [&] { is_sideways_ = value != 0; });
}
HRESULT GlyphRun::get_BidiLevel(std::uint32_t* value) {
  return runtime::invoke(this, value, [&] { return bidi_level_; });
}
HRESULT GlyphRun::put_BidiLevel(std::uint32_t value) {
  return runtime::invoke(this, [&] { bidi_level_ = value; });
}

}  // namespace tessalind::text
