// Rows of samples of a bitmap under any affine map. Each pixel's point is computed as the
// sampler has always computed it (u0 + i * du, v0 + i * dv in float, so that no error builds
// up along a row), held within the source and turned into a pixel index and a weight of
// 1/256ths by one conversion; the pixels around it are fetched by index (gathered where the
// processor has AVX2) and blended four or eight pixels at a time in 16-bit lanes.
#pragma once

#include <cstdint>

#include "platform/d2d/raster/compose.h"

namespace tessalind::platform::d2d {

namespace engine = tessalind::d2d;

// Where a row of samples falls in the bitmap: pixel i samples the point (u0 + i * du, v0 + i * dv).
// (row_du, row_dv) is the point's move from one device row to the next: the rows below are
// sampled next, so the kernels ask for their cache lines ahead (an image drawn turned walks
// its memory across rows, where the processor does not foresee it).
struct SampleStep {
  float u0, v0, du, dv, row_du, row_dv;
};

// Every sample is handed on as a premultiplied colour: with ignore_alpha opaque, otherwise
// with its channels cut to its alpha (a caller's bitmap may hold channels above it).

// The pixel under each point; points outside source take its nearest edge pixel.
void sample_nearest_row(const engine::PixelBuffer& bitmap, const engine::IntRect& source,
                        const SampleStep& step, bool ignore_alpha, int count, std::uint32_t* out);

// The four pixel centres around each point, weighted by the point's distances to them in
// 1/256ths of a pixel (rounded to nearest); beyond source's edges its edge pixels repeat.
void sample_bilinear_row(const engine::PixelBuffer& bitmap, const engine::IntRect& source,
                         const SampleStep& step, bool ignore_alpha, int count, std::uint32_t* out);

// Pixels copied from the bitmap as they are, made premultiplied colours as the samples are.
void finish_row(std::uint32_t* pixels, int count, bool ignore_alpha);

}  // namespace tessalind::platform::d2d
