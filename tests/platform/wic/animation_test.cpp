// Animations of many images: every image is a frame, counted at open and decoded when it is asked for, in
// any order.
#include "made_gif.h"

namespace test {
namespace {

// Encodes small GIFs in memory, opens them through the WIC decoder and compares each frame's
// pixels, palette or error with what was put in. frame_pixels fetches one frame and copies it
// whole at one byte per pixel, with the width as stride, so the result compares directly with the
// image's colour indices. It returns an empty buffer if the frame cannot be had, and checks the
// copy against the expected result.
Bytes frame_pixels(IWICBitmapDecoder* decoder, UINT index, HRESULT expected = S_OK) {
  ComPtr<IWICBitmapFrameDecode> frame;
  EXPECT_EQ(decoder->GetFrame(index, frame.put()), S_OK);
  if (!frame) return {};
  UINT width = 0, height = 0;
  EXPECT_EQ(frame->GetSize(&width, &height), S_OK);
  Bytes pixels(std::size_t{width} * height);
  EXPECT_EQ(frame->CopyPixels(nullptr, width, static_cast<UINT>(pixels.size()), pixels.data()), expected)
      << "frame " << index;
  return pixels;
}

TEST(Animation, ThousandsOfImagesAreAllFramesInAnyOrder) {
  constexpr UINT frames = 3000;
  std::vector<GifImage> images;
  // The index's low and high bytes make each frame unique: frame 1234 holds 210, 4, 190, 1, 2,
  // 230.
  for (UINT i = 0; i < frames; ++i)
    images.push_back({3, 2, Bytes{BYTE(i), BYTE(i >> 8), BYTE(i * 7), 1, 2, BYTE(i % 251)}});
  const Bytes file = gif_file(images);
  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(decode(file, decoder), S_OK);
  UINT count = 0;
  ASSERT_EQ(decoder->GetFrameCount(&count), S_OK);
  EXPECT_EQ(count, frames);
  // Jumping from last to first and stepping back from 1234 to 1233 catches a decoder that can only
  // move forward.
  for (UINT index : {frames - 1, 0u, 1234u, 1233u, frames - 2, 7u})
    EXPECT_EQ(frame_pixels(decoder.get(), index), images[index].indices) << "frame " << index;
}

TEST(Animation, EachFrameKeepsItsOwnTransparentColour) {
  // The fourth value is the transparent index; the middle image has none. The last one names 9
  // though its only pixel is 7.
  const Bytes file = gif_file({{1, 1, {5}, 5}, {1, 1, {6}}, {1, 1, {7}, 9}});
  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(decode(file, decoder), S_OK);
  const struct {
    UINT frame;
    // -1 equals no palette index, so that frame must be opaque throughout.
    int transparent;
  } cases[] = {{2, 9}, {0, 5}, {1, -1}};
  for (const auto& c : cases) {
    ComPtr<IWICBitmapFrameDecode> frame;
    ASSERT_EQ(decoder->GetFrame(c.frame, frame.put()), S_OK);
    const Picture picture = read_frame(frame.get(), 8);
    ASSERT_EQ(picture.palette.size(), 256u);
    for (int i = 0; i < 256; ++i)
      EXPECT_EQ(picture.palette[i] >> 24, i == c.transparent ? 0u : 0xFFu) << "frame " << c.frame << " " << i;
  }
}

// A frame that cannot be decoded fails alone: the frames around it keep their place and their pixels.
TEST(Animation, AFrameThatCannotBeDecodedFailsWithItsOwnError) {
  const Bytes file = gif_file({{2, 1, {1, 2}},
                               {20000, 20000, {}},  // more pixels than a frame may have
                               {2, 1, {3, 4}},
                               {4000, 4000, {}},  // more pixels than its bytes could code
                               {2, 1, {5, 6}}});
  ComPtr<IWICBitmapDecoder> decoder;
  ASSERT_EQ(decode(file, decoder), S_OK);
  UINT count = 0;
  ASSERT_EQ(decoder->GetFrameCount(&count), S_OK);
  ASSERT_EQ(count, 5u);
  const struct {
    UINT frame;
    HRESULT result;
  } failures[] = {{1, WINCODEC_ERR_IMAGESIZEOUTOFRANGE}, {3, WINCODEC_ERR_BADIMAGE}};
  for (const auto& failure : failures) {
    ComPtr<IWICBitmapFrameDecode> frame;
    // Getting a bad frame still succeeds; the error appears only when pixels are copied, even for
    // a single one.
    ASSERT_EQ(decoder->GetFrame(failure.frame, frame.put()), S_OK);
    BYTE pixel = 0;
    const WICRect one{0, 0, 1, 1};
    EXPECT_EQ(frame->CopyPixels(&one, 1, 1, &pixel), failure.result) << "frame " << failure.frame;
  }
  // Read after the failures, so an error that left the decoder in a bad state would show here.
  EXPECT_EQ(frame_pixels(decoder.get(), 4), (Bytes{5, 6}));
  EXPECT_EQ(frame_pixels(decoder.get(), 0), (Bytes{1, 2}));
  EXPECT_EQ(frame_pixels(decoder.get(), 2), (Bytes{3, 4}));
}

}  // namespace
}  // namespace test
