// Glyph coverage through the renderer's glyph seam: masks placed in device pixels along
// the run, under the transform, right to left for odd bidi levels, clipped, and the
// same pixels FreeType renders for the outline.
#include <numeric>
#include <vector>

#include "platform/d2d/glyph_run_source.h"
#include "tests/platform/dwrite/font_files.h"
#include "tests/platform/dwrite/service.h"

namespace tessalind::testing {
namespace {

using platform::d2d::GlyphMask;
using platform::d2d::GlyphMaskVisitor;
using platform::d2d::IGlyphCoverageSource;

// A copy of one GlyphMask that outlives the visit. Its rows are packed without padding, so pixel
// (x, y) is coverage[y * width + x].
struct CopiedMask {
  int left, top, width, height;
  // The coverage pointer as the source handed it over, kept only to compare between draws and
  // never read through. Equal addresses show that two draws were given the same stored mask.
  const std::uint8_t* address;
  std::vector<std::uint8_t> coverage;
  // The mask's ink as one sum. The 0L start value makes accumulate add in long instead of the
  // bytes' own type.
  long total() const { return std::accumulate(coverage.begin(), coverage.end(), 0L); }
};

// Keeps the masks in the order they are visited, so the tests can take masks[i] as the i-th glyph
// of a run whose glyphs all leave a mask.
class Collect : public GlyphMaskVisitor {
 public:
  void glyph(const GlyphMask& m) override {
    CopiedMask copy{m.left, m.top, m.width, m.height, m.coverage, {}};
    // Source rows start m.stride bytes apart, but only m.width of them are pixels. With width 3
    // and stride 4, rows begin at 0, 4, 8 in the source and at 0, 3, 6 in the copy.
    for (int y = 0; y < m.height; ++y)
      copy.coverage.insert(copy.coverage.end(), m.coverage + y * m.stride,
                           m.coverage + y * m.stride + m.width);
    masks.push_back(std::move(copy));
  }
  std::vector<CopiedMask> masks;
};

class GlyphCoverageTest : public ::testing::Test {
 protected:
  // The path must be known before use_simulations, which opens the file, and the face must exist
  // before it can be asked for the glyph index.
  void SetUp() override {
    path_ = font_file("DejaVu Sans");
    ASSERT_FALSE(path_.empty());
    use_simulations(DWRITE_FONT_SIMULATIONS_NONE);
    // GetGlyphIndices takes UTF-32 code points, hence a UINT32 and not a char16_t.
    const UINT32 h = 'H';
    ASSERT_EQ(face_->GetGlyphIndices(&h, 1, &glyph_), S_OK);
  }

  // The face the runs are drawn with, made again with these simulations.
  void use_simulations(DWRITE_FONT_SIMULATIONS simulations) {
    ComPtr<IDWriteFontFile> file;
    const std::u16string path = utf16(path_);
    ASSERT_EQ(shared_factory()->CreateFontFileReference(path.c_str(), nullptr, file.put()), S_OK);
    IDWriteFontFile* files[] = {file.get()};
    // The old face is let go before put() receives the new one.
    face_.reset();
    ASSERT_EQ(shared_factory()->CreateFontFace(DWRITE_FONT_FACE_TYPE_TRUETYPE, 1, files, 0, simulations,
                                               face_.put()),
              S_OK);
    // The coverage interface is taken from the new face itself, so face_ and source_ change
    // together. A draw names face_ in its run and calls source_, and the two must be the same
    // face.
    source_ = face_.as<IGlyphCoverageSource>();
    ASSERT_TRUE(source_);
  }

  // Draws one run and returns copies of its masks. Empty advances become a null pointer, which
  // asks for the font's own advances; otherwise there must be one per glyph. The result code is
  // checked here against expected, so callers look only at the masks.
  std::vector<CopiedMask> draw(std::vector<UINT16> glyphs, std::vector<FLOAT> advances, float em,
                               D2D1_POINT_2F origin, d2d::Transform transform = d2d::Transform::identity(),
                               UINT32 bidi = 0, d2d::IntRect clip = {0, 0, 1000, 1000},
                               HRESULT expected = S_OK) {
    // The run borrows the arrays of glyphs and advances, which are parameters by value and so live
    // until draw returns.
    const DWRITE_GLYPH_RUN run{face_.get(),
                               em,
                               static_cast<UINT32>(glyphs.size()),
                               glyphs.data(),
                               advances.empty() ? nullptr : advances.data(),
                               nullptr,
                               0,
                               bidi};
    Collect collect;
    EXPECT_EQ(
        source_->visit_glyphs(run, origin, transform, clip, D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE, 0, collect),
        expected);
    return collect.masks;
  }

  std::string path_;
  ComPtr<IDWriteFontFace> face_;
  ComPtr<IGlyphCoverageSource> source_;
  UINT16 glyph_ = 0;
};

TEST_F(GlyphCoverageTest, MaskIsTheOutlineFreeTypeFillsAtTheOrigin) {
  const auto masks = draw({glyph_}, {}, 32.0f, {10.0f, 40.0f});
  ASSERT_EQ(masks.size(), 1u);
  const FreeTypeFace reference(path_);
  // The size is in 26.6 fixed point, and at 72 dpi a point is a pixel: 32 * 64 means 32 pixels per
  // em, the same as the run's size under the identity transform.
  FT_Set_Char_Size(reference.get(), 0, 32 * 64, 72, 72);
  ASSERT_EQ(FT_Load_Glyph(reference.get(), glyph_, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
  ASSERT_EQ(FT_Render_Glyph(reference.get()->glyph, FT_RENDER_MODE_NORMAL), 0);
  const FT_Bitmap& bitmap = reference.get()->glyph->bitmap;
  EXPECT_EQ(masks[0].left, 10 + reference.get()->glyph->bitmap_left);
  // FreeType counts bitmap_top upwards from the baseline while device y grows downwards, so it is
  // subtracted from the baseline at 40.
  EXPECT_EQ(masks[0].top, 40 - reference.get()->glyph->bitmap_top);
  ASSERT_EQ(masks[0].width, static_cast<int>(bitmap.width));
  ASSERT_EQ(masks[0].height, static_cast<int>(bitmap.rows));
  // The sizes are asserted equal first, so the loop stays inside both buffers. FreeType's rows are
  // pitch bytes apart, the copied ones width.
  for (int y = 0; y < masks[0].height; ++y)
    for (int x = 0; x < masks[0].width; ++x)
      ASSERT_EQ(masks[0].coverage[y * masks[0].width + x], bitmap.buffer[y * bitmap.pitch + x])
          << x << "," << y;
}

TEST_F(GlyphCoverageTest, GlyphsFollowTheirAdvancesBothWays) {
  const auto forward = draw({glyph_, glyph_}, {20.0f, 20.0f}, 32.0f, {100.0f, 40.0f});
  ASSERT_EQ(forward.size(), 2u);
  EXPECT_EQ(forward[1].left - forward[0].left, 20);
  EXPECT_EQ(forward[0].top, forward[1].top);
  // An odd bidi level moves the pen left before each glyph: from 100 the first glyph starts at 80
  // and the second at 60, which is 20 and 40 left of the first forward glyph.
  const auto backward =
      draw({glyph_, glyph_}, {20.0f, 20.0f}, 32.0f, {100.0f, 40.0f}, d2d::Transform::identity(), 1);
  ASSERT_EQ(backward.size(), 2u);
  EXPECT_EQ(backward[0].left, forward[0].left - 20) << "right to left, the first glyph ends at the origin";
  EXPECT_EQ(backward[1].left, forward[0].left - 40);
  // Without advances, the glyphs' own advances from the font.
  const auto own = draw({glyph_, glyph_}, {}, 32.0f, {100.0f, 40.0f});
  DWRITE_GLYPH_METRICS metrics{};
  ASSERT_EQ(face_->GetDesignGlyphMetrics(&glyph_, 1, &metrics, 0), S_OK);
  DWRITE_FONT_METRICS font{};
  face_->GetMetrics(&font);
  // Design units become pixels by em size over units per em. Masks sit on whole pixels while this
  // advance may be fractional, so a difference of up to one pixel is allowed.
  EXPECT_NEAR(own[1].left - own[0].left, metrics.advanceWidth * 32.0 / font.designUnitsPerEm, 1.0);
}

TEST_F(GlyphCoverageTest, TransformScalesAndMovesTheMask) {
  const auto large = draw({glyph_}, {}, 32.0f, {10.0f, 40.0f});
  // Scaling by 2 takes a 16 pixel em at (5, 20) to a 32 pixel em at (10, 40), the same place and
  // size as the large draw.
  const auto scaled = draw({glyph_}, {}, 16.0f, {5.0f, 20.0f}, {2, 0, 0, 2, 0, 0});
  ASSERT_EQ(large.size(), 1u);
  ASSERT_EQ(scaled.size(), 1u);
  EXPECT_EQ(scaled[0].left, large[0].left);
  EXPECT_EQ(scaled[0].top, large[0].top);
  EXPECT_NEAR(scaled[0].total(), large[0].total(), large[0].total() * 0.01);
  const auto moved = draw({glyph_}, {}, 32.0f, {10.0f, 40.0f}, {1, 0, 0, 1, 7, -3});
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].left, large[0].left + 7);
  EXPECT_EQ(moved[0].top, large[0].top - 3);
}

TEST_F(GlyphCoverageTest, QuarterPixelPositionsGiveTheirOwnMasks) {
  const auto whole = draw({glyph_}, {}, 32.0f, {10.0f, 40.0f});
  const auto half = draw({glyph_}, {}, 32.0f, {10.5f, 40.0f});
  ASSERT_EQ(whole.size(), 1u);
  ASSERT_EQ(half.size(), 1u);
  EXPECT_NE(whole[0].coverage, half[0].coverage);
  EXPECT_NEAR(half[0].total(), whole[0].total(), whole[0].total() * 0.02) << "the same ink, moved";
  EXPECT_EQ(draw({glyph_}, {}, 32.0f, {10.0f, 40.0f})[0].address, whole[0].address)
      << "the second draw is cached";
}

TEST_F(GlyphCoverageTest, ClipAndBadRunsAreHonoured) {
  EXPECT_TRUE(
      draw({glyph_}, {}, 32.0f, {10.0f, 40.0f}, d2d::Transform::identity(), 0, {500, 500, 600, 600}).empty());
  // Glyph indices start at 0, so the count itself is the first index that is out of range.
  const UINT16 past = face_->GetGlyphCount();
  EXPECT_TRUE(
      draw({past}, {}, 32.0f, {10.0f, 40.0f}, d2d::Transform::identity(), 0, {0, 0, 1000, 1000}, E_INVALIDARG)
          .empty());
  EXPECT_TRUE(draw({glyph_}, {}, 0.0f, {10.0f, 40.0f}).empty()) << "a zero size draws nothing";
}

// A glyph is skipped before its mask is made only when its box cannot meet the clip: a clip
// that overlaps the mask by one pixel on any side still gets the whole mask, under any
// transform, and one that only touches the mask gets nothing.
TEST_F(GlyphCoverageTest, AGlyphMeetingTheClipByOnePixelIsDrawn) {
  // Far beyond every mask drawn here, so each clip below restricts one side only.
  constexpr int far = 1 << 20;
  const struct {
    const char* name;
    // The transform moves the origin too: the quarter turn takes (300, 700) to (-700, 300). Masks
    // can therefore lie at negative coordinates, and the open sides of the clips reach to -far
    // instead of 0.
    d2d::Transform transform;
    float em;
    DWRITE_FONT_SIMULATIONS simulations;
  } cases[] = {
      {"upright", d2d::Transform::identity(), 40.0f, DWRITE_FONT_SIMULATIONS_NONE},
      {"quarter turn", {0, 1, -1, 0, 0, 0}, 40.0f, DWRITE_FONT_SIMULATIONS_NONE},
      {"thirty degrees, scaled", {1.732f, 1.0f, -1.0f, 1.732f, 0, 0}, 30.0f, DWRITE_FONT_SIMULATIONS_NONE},
      {"skewed", {1, 0, 0.8f, 1, 0, 0}, 40.0f, DWRITE_FONT_SIMULATIONS_NONE},
      {"large", d2d::Transform::identity(), 900.0f, DWRITE_FONT_SIMULATIONS_NONE},
      {"bold oblique", d2d::Transform::identity(), 60.0f,
       static_cast<DWRITE_FONT_SIMULATIONS>(DWRITE_FONT_SIMULATIONS_BOLD | DWRITE_FONT_SIMULATIONS_OBLIQUE)},
      {"oblique, upside down", {-1, 0, 0, -1, 0, 0}, 60.0f, DWRITE_FONT_SIMULATIONS_OBLIQUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    use_simulations(c.simulations);
    const auto whole = draw({glyph_}, {}, c.em, {300.0f, 700.0f}, c.transform, 0, {-far, -far, far, far});
    ASSERT_EQ(whole.size(), 1u);
    const CopiedMask& m = whole[0];
    // Right and bottom are exclusive. A mask with left 10 and width 5 has right 15 and its last
    // column at 14, so a clip starting at 14 shares one column and a clip starting at 15 shares
    // none.
    const int right = m.left + m.width, bottom = m.top + m.height;
    const d2d::IntRect meeting[] = {{-far, -far, m.left + 1, far},
                                    {right - 1, -far, far, far},
                                    {-far, -far, far, m.top + 1},
                                    {-far, bottom - 1, far, far}};
    for (const d2d::IntRect& clip : meeting) {
      const auto clipped = draw({glyph_}, {}, c.em, {300.0f, 700.0f}, c.transform, 0, clip);
      ASSERT_EQ(clipped.size(), 1u) << clip.left << "," << clip.top << "," << clip.right << ","
                                    << clip.bottom;
      EXPECT_EQ(clipped[0].coverage, m.coverage);
    }
    const d2d::IntRect touching[] = {{-far, -far, m.left, far},
                                     {right, -far, far, far},
                                     {-far, -far, far, m.top},
                                     {-far, bottom, far, far}};
    for (const d2d::IntRect& clip : touching)
      EXPECT_TRUE(draw({glyph_}, {}, c.em, {300.0f, 700.0f}, c.transform, 0, clip).empty());
  }
}

}  // namespace
}  // namespace tessalind::testing
