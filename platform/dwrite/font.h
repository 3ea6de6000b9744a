// One font of the system collection, with the simulations a match gave it. Its face is
// opened on first need (metrics, names, characters) and kept.
#pragma once

#include <memory>
#include <mutex>

#include "platform/com/com_object.h"
#include "platform/dwrite/face_data.h"
#include "platform/dwrite/system_fonts.h"
#include "tessalind/platform/dwrite.h"

namespace tessalind::platform::dwrite {

// After construction only face_ changes. The other members are read without a lock, and the
// snapshot they refer to is const.
class Font final : public ComObject<Font, IDWriteFont> {
 public:
  Font(ComPtr<IDWriteFontCollection> collection, std::shared_ptr<const SystemFonts> fonts, std::uint32_t font,
       DWRITE_FONT_SIMULATIONS simulations);

  HRESULT GetFontFamily(IDWriteFontFamily** fontFamily) override;
  DWRITE_FONT_WEIGHT GetWeight() override;
  DWRITE_FONT_STRETCH GetStretch() override;
  DWRITE_FONT_STYLE GetStyle() override;
  BOOL IsSymbolFont() override;
  HRESULT GetFaceNames(IDWriteLocalizedStrings** names) override;
  HRESULT GetInformationalStrings(std::int32_t informationalStringID,
                                  IDWriteLocalizedStrings** informationalStrings, BOOL* exists) override;
  DWRITE_FONT_SIMULATIONS GetSimulations() override;
  void GetMetrics(DWRITE_FONT_METRICS* fontMetrics) override;
  HRESULT HasCharacter(UINT32 unicodeValue, BOOL* exists) override;
  HRESULT CreateFontFace(IDWriteFontFace** fontFace) override;

 private:
  // The index isn't checked, so it must be valid for this snapshot. The reference stays good while
  // the font holds fonts_.
  const FontEntry& entry() const { return fonts_->fonts()[font_]; }
  HRESULT face(std::shared_ptr<FaceData>* face);

  // Handed to the family object, so that it belongs to the same collection as this font.
  ComPtr<IDWriteFontCollection> collection_;
  std::shared_ptr<const SystemFonts> fonts_;
  // A position in fonts_->fonts(); it has no meaning in another snapshot.
  std::uint32_t font_;
  DWRITE_FONT_SIMULATIONS simulations_;
  // Guards face_ alone.
  std::mutex face_lock_;
  // Null until a load is needed; read it through face(), which takes the lock.
  std::shared_ptr<FaceData> face_;
};

}  // namespace tessalind::platform::dwrite
