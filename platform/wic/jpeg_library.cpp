/*
 * Wraps libjpeg-turbo so that its errors, raised through a callback that must not return, come
 * back as ordinary results. Work that can fail runs under a setjmp; raise_error jumps back there,
 * and the message code left in the error manager is translated into an Outcome or a Failure.
 * Reading creates and destroys a decompressor within one call. Writing keeps one Compressor
 * through begin, write_rows, finish and destroy, while compressed bytes gather in a block that is
 * appended to a vector, which finish moves out.
 */
#include "platform/wic/jpeg_library.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <memory>
#include <new>

namespace tessalind::platform::wic::jpeg {
namespace {

// manager must stay the first member: libjpeg knows only its address, and raise_error casts that
// back to the whole struct.
struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// The message code the scan limit stops with: libjpeg's own codes are never negative.
constexpr int scan_limit_code = -1;

// libjpeg does not expect error_exit to return. The 1 makes the pending setjmp return non-zero,
// which leads to the cleanup branch.
[[noreturn]] void raise_error(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1);
}

// Data that ends early or loses its place leaves libjpeg filling rows with grey: that is a corrupt image,
// not pixels. Other warnings and all trace messages are dropped, never printed.
void judge_message(j_common_ptr info, int level) {
  // Negative levels are warnings, after which libjpeg would carry on; zero and above are trace
  // messages.
  if (level >= 0) return;
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC) raise_error(info);
}
void drop_message(j_common_ptr, int) {}

// The processes and sample sizes libjpeg-turbo names but is not built to decode.
bool is_unsupported(int code) {
  return code == JERR_BAD_PRECISION || code == JERR_SOF_UNSUPPORTED || code == JERR_NOT_COMPILED;
}
Outcome failure_of(const jpeg_error_mgr& manager) {
  if (manager.msg_code == scan_limit_code) return Outcome::too_many_scans;
  return is_unsupported(manager.msg_code) ? Outcome::unsupported : Outcome::corrupt;
}

// Called between the scans libjpeg absorbs: a file of endless tiny scans would otherwise take minutes.
void limit_scans(j_common_ptr info) {
  // Scans count from 1, so with a limit of 1000 the jump comes at scan 1001. The code is set
  // before the jump because failure_of reads it afterwards.
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= max_scans) return;
  info->err->msg_code = scan_limit_code;
  raise_error(info);
}

// jpeg_std_error fills in every handler, so the two replacements must follow it. All this comes
// before the jpeg_create call, which can itself raise an error.
void start_error(jpeg_error_mgr* manager, j_common_ptr info, void (*emit)(j_common_ptr, int)) {
  info->err = jpeg_std_error(manager);
  manager->error_exit = raise_error;
  manager->emit_message = emit;
}

// Used for the reported facts and for the decoding itself, so the two agree. In the native layout
// YCCK is delivered as CMYK, and anything neither grey nor CMYK as BGR.
J_COLOR_SPACE output_space_of(J_COLOR_SPACE space, RowLayout layout) {
  switch (layout) {
    case RowLayout::native:
      break;
    case RowLayout::bgr:
      return JCS_EXT_BGR;
    case RowLayout::rgb:
      return JCS_EXT_RGB;
    case RowLayout::bgrx:
      return JCS_EXT_BGRX;
    case RowLayout::rgbx:
      return JCS_EXT_RGBX;
  }
  switch (space) {
    case JCS_GRAYSCALE:
      return JCS_GRAYSCALE;
    case JCS_CMYK:
    case JCS_YCCK:
      return JCS_CMYK;
    default:
      return JCS_EXT_BGR;
  }
}

constexpr std::size_t output_block = 64 * 1024;

// libjpeg's destination: fills block, which is appended to the file each time it is full.
struct MemoryDestination {
  // First for the same reason as in ErrorExit: info->dest is cast back to the whole struct.
  jpeg_destination_mgr manager;
  std::vector<std::uint8_t>* file;
  JOCTET block[output_block];
};

// Raised where the file being written finds no more memory.
[[noreturn]] void raise_out_of_memory(j_compress_ptr info) {
  info->err->msg_code = JERR_OUT_OF_MEMORY;
  raise_error(reinterpret_cast<j_common_ptr>(info));
}

// An exception must not travel through libjpeg's C frames, and a longjmp must not leave a catch
// handler, so failure is returned and the caller raises it.
bool append(j_compress_ptr info, std::size_t count) {
  auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
  try {
    destination->file->insert(destination->file->end(), destination->block, destination->block + count);
    return true;
  } catch (...) {
    return false;
  }
}
void start_block(j_compress_ptr info) {
  auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
  destination->manager.next_output_byte = destination->block;
  destination->manager.free_in_buffer = output_block;
}
// libjpeg calls this when the block is full, and the whole block is taken without consulting
// free_in_buffer. TRUE tells it to go on; FALSE would suspend the compression.
boolean empty_block(j_compress_ptr info) {
  if (!append(info, output_block)) raise_out_of_memory(info);
  start_block(info);
  return TRUE;
}
// Appends the part of the last block in use: with 60000 bytes free, 65536 - 60000 = 5536 bytes.
void finish_block(j_compress_ptr info) {
  if (!append(info, output_block - info->dest->free_in_buffer)) raise_out_of_memory(info);
}

}  // namespace

// info points at error and destination inside this same object, so it must not be moved or copied
// once start_frame has run. inverted_row stays null except for CMYK, and write_frame_rows takes
// that as its sign to invert.
struct Compressor {
  jpeg_compress_struct info;
  ErrorExit error;
  MemoryDestination destination;
  std::vector<std::uint8_t> file;
  std::unique_ptr<std::uint8_t[]> inverted_row;  // CMYK rows, stored inverted as Adobe's files have them
  std::size_t row_bytes;
};

namespace {

// What the error libjpeg last raised on the compressor was.
Failure failure_of(const Compressor* compressor) {
  switch (compressor->error.manager.msg_code) {
    case JERR_OUT_OF_MEMORY:
      return Failure::out_of_memory;
    case JERR_IMAGE_TOO_BIG:
      return Failure::image_too_large;
    default:
      return Failure::other;
  }
}

// The setjmp frames below hold nothing that needs destroying, so libjpeg's longjmp skips no destructor.

bool start_frame(Compressor* compressor, const WriteRequest* request) {
  jpeg_compress_struct& info = compressor->info;
  start_error(&compressor->error.manager, reinterpret_cast<j_common_ptr>(&info), drop_message);
  if (setjmp(compressor->error.jump)) return false;
  jpeg_create_compress(&info);
  // Set only now because jpeg_create_compress clears the struct, keeping the error manager but not
  // the destination.
  info.dest = &compressor->destination.manager;
  info.image_width = request->width;
  info.image_height = request->height;
  switch (request->model) {
    case ColorModel::grey:
      info.input_components = 1;
      info.in_color_space = JCS_GRAYSCALE;
      break;
    case ColorModel::bgr:
      info.input_components = 3;
      info.in_color_space = JCS_EXT_BGR;
      break;
    case ColorModel::cmyk:
      info.input_components = 4;
      info.in_color_space = JCS_CMYK;
      break;
  }
  // Picks defaults from in_color_space, which must therefore be set already, and overwrites the
  // settings changed below, which must therefore follow.
  jpeg_set_defaults(&info);
  if (request->model == ColorModel::cmyk) jpeg_set_colorspace(&info, JCS_CMYK);  // stored as CMYK, not YCCK
  // libjpeg brings the quality into 1 to 100, so 0 works as 1. TRUE keeps the quantization tables
  // within baseline's 8 bits.
  jpeg_set_quality(&info, request->quality, TRUE);
  // Grey and CMYK files have no chroma to reduce, and 0 keeps libjpeg's default. The chroma
  // components stay at 1x1, so the first component's factors set the ratio: 2 selects {2, 1},
  // chroma at half width and full height.
  if (info.jpeg_color_space == JCS_YCbCr && request->subsampling > 0 && request->subsampling <= 4) {
    static const int factors[][2] = {{2, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}};
    info.comp_info[0].h_samp_factor = factors[request->subsampling][0];
    info.comp_info[0].v_samp_factor = factors[request->subsampling][1];
  }
  if (request->suppress_jfif) info.write_JFIF_header = FALSE;
  // The density is stored in the JFIF header, so it does not reach a file that has none: one with
  // the header suppressed, or a CMYK one. Unit 1 counts per inch.
  if (request->has_density) {
    info.density_unit = 1;
    info.X_density = request->x_density;
    info.Y_density = request->y_density;
  }
  jpeg_start_compress(&info, TRUE);
  return true;
}

bool write_frame_rows(Compressor* compressor, const std::uint8_t* rows, std::size_t stride,
                      std::uint32_t count) {
  // A jump target is valid only while the function that set it runs, so the one from start_frame
  // cannot serve here.
  if (setjmp(compressor->error.jump)) return false;
  std::uint8_t* inverted = compressor->inverted_row.get();
  for (std::uint32_t y = 0; y < count; ++y) {
    const std::uint8_t* source = rows + y * stride;
    JSAMPROW row = const_cast<std::uint8_t*>(source);
    if (inverted) {
      // Adobe's CMYK files, which every reader expects, store ink inverted (255 is none).
      for (std::size_t i = 0; i < compressor->row_bytes; ++i)
        inverted[i] = static_cast<std::uint8_t>(255 - source[i]);
      row = inverted;
    }
    // One row at a time, as inverted_row holds just one. The count returned can be ignored because
    // empty_block never suspends.
    jpeg_write_scanlines(&compressor->info, &row, 1);
  }
  return true;
}

bool finish_frame(Compressor* compressor) {
  if (setjmp(compressor->error.jump)) return false;
  // Flushes the last bytes through finish_block. If fewer rows came than the height promised,
  // libjpeg raises an error here.
  jpeg_finish_compress(&compressor->info);
  return true;
}

}  // namespace

Outcome read_facts(const std::uint8_t* bytes, std::size_t size, Facts* facts) {
  // Zeroed so that jpeg_destroy_decompress finds no memory manager to release if the creation
  // itself fails.
  jpeg_decompress_struct info{};
  ErrorExit error;
  start_error(&error.manager, reinterpret_cast<j_common_ptr>(&info), judge_message);
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return failure_of(error.manager);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  // TRUE makes a file holding only tables, without an image, an error. The facts are filled in
  // after this, so a failed read leaves them as they were.
  jpeg_read_header(&info, TRUE);
  facts->width = info.image_width;
  facts->height = info.image_height;
  switch (output_space_of(info.jpeg_color_space, RowLayout::native)) {
    case JCS_GRAYSCALE:
      facts->model = ColorModel::grey;
      break;
    case JCS_CMYK:
      facts->model = ColorModel::cmyk;
      break;
    default:
      facts->model = ColorModel::bgr;
  }
  facts->adobe = info.saw_Adobe_marker;
  facts->jfif = info.saw_JFIF_marker;
  facts->density_unit = info.density_unit;
  facts->x_density = info.X_density;
  facts->y_density = info.Y_density;
  jpeg_destroy_decompress(&info);
  return Outcome::decoded;
}

Outcome read_rows(const std::uint8_t* bytes, std::size_t size, RowLayout layout, std::uint8_t* pixels,
                  std::size_t row_bytes, std::uint32_t height) {
  jpeg_decompress_struct info{};
  ErrorExit error;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = limit_scans;
  start_error(&error.manager, reinterpret_cast<j_common_ptr>(&info), judge_message);
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return failure_of(error.manager);
  }
  jpeg_create_decompress(&info);
  // This too must follow the creation, which clears the struct.
  info.progress = &progress;
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // jpeg_read_header sets a default output space and jpeg_start_decompress acts on it, so the
  // choice belongs between them.
  info.out_color_space = output_space_of(info.jpeg_color_space, layout);
  // Files of several scans are absorbed here, with limit_scans called along the way.
  jpeg_start_decompress(&info);
  // Checked before the first row is written: 100 BGR pixels need 300 bytes, so a row of 299 is
  // refused. No message code is set, so failure_of reports a corrupt image.
  if (info.output_height != height || info.output_width * info.output_components > row_bytes)
    raise_error(reinterpret_cast<j_common_ptr>(&info));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + info.output_scanline * row_bytes;
    jpeg_read_scanlines(&info, &row, 1);
  }
  // Reads on to the end-of-image marker, so a file cut off after its last row can still be judged
  // corrupt.
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return Outcome::decoded;
}

Failure begin(const WriteRequest& request, Compressor*& out) {
  out = nullptr;
  std::unique_ptr<Compressor> compressor(new (std::nothrow) Compressor{});
  if (!compressor) return Failure::out_of_memory;
  compressor->destination.manager.init_destination = start_block;
  compressor->destination.manager.empty_output_buffer = empty_block;
  compressor->destination.manager.term_destination = finish_block;
  compressor->destination.file = &compressor->file;
  const std::size_t components = request.model == ColorModel::cmyk  ? 4
                                 : request.model == ColorModel::bgr ? 3
                                                                    : 1;
  compressor->row_bytes = std::size_t{request.width} * components;
  if (request.model == ColorModel::cmyk) {
    compressor->inverted_row.reset(new (std::nothrow) std::uint8_t[compressor->row_bytes]);
    // No libjpeg object exists yet, so freeing the struct is enough here, unlike after
    // start_frame.
    if (!compressor->inverted_row) return Failure::out_of_memory;
  }
  if (!start_frame(compressor.get(), &request)) {
    const Failure failure = failure_of(compressor.get());
    jpeg_destroy_compress(&compressor->info);
    return failure;
  }
  out = compressor.release();
  return Failure::none;
}

Failure write_rows(Compressor* compressor, const std::uint8_t* rows, std::size_t stride,
                   std::uint32_t count) {
  return write_frame_rows(compressor, rows, stride, count) ? Failure::none : failure_of(compressor);
}

// file is replaced only on success. The compressor remains the caller's to destroy either way.
Failure finish(Compressor* compressor, std::vector<std::uint8_t>& file) {
  if (!finish_frame(compressor)) return failure_of(compressor);
  file = std::move(compressor->file);
  return Failure::none;
}

// Works at any stage, also after an error or without finish. libjpeg's working memory goes first,
// because info, which leads to it, lies inside the compressor.
void destroy(Compressor* compressor) {
  if (!compressor) return;
  jpeg_destroy_compress(&compressor->info);
  delete compressor;
}

}  // namespace tessalind::platform::wic::jpeg
