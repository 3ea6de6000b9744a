// What a client reads after a failure (GetRestrictedErrorInfo): the member that failed and
// the cause in words, for each kind of failure: files, images, bad arguments and use after
// Close; never a message an earlier failure left behind.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/component/imaging/imaging_client.h"

namespace tessalind::testing {
namespace {

using ABI::Windows::Storage::Streams::IRandomAccessStream;

// Every case pairs a failing call with the HRESULT it must return and the words its message must
// hold. The tests build the objects and files first, list the cases in a table of lambdas, and
// hand each to expect_message, which plants an unrelated message, makes the call and reads back
// what was recorded. The lambdas refer to the test's local objects, so those must outlive the loop
// over the table. Files live in a folder of the test process's own, made in SetUp and removed in
// TearDown.
constexpr HRESULT file_not_found = make_hresult(0x80070002);
// The low 16 bits are Win32 error numbers: 2 is a file that was not found, 3 a folder on the way
// to it.
constexpr HRESULT path_not_found = make_hresult(0x80070003);
constexpr HRESULT not_an_image = make_hresult(0x88982F50);  // WINCODEC_ERR_COMPONENTNOTFOUND
constexpr HRESULT bad_header = make_hresult(0x88982F61);    // WINCODEC_ERR_BADHEADER

// Widens each char to one code unit, which is right for ASCII only, so paths and names given to it
// must be ASCII.
std::u16string utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Keeps ASCII and turns every other code unit into a question mark, so a surrogate pair becomes
// two. That is enough for finding the key words, which are ASCII.
std::string utf8(const std::u16string& text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The stream is released on return; only the result of opening matters to the callers.
HRESULT open_file(const std::string& path, std::uint32_t mode) {
  ComPtr<IRandomAccessStream> stream;
  return CreateRandomAccessStreamOnFile(utf16(path).c_str(), mode, IRandomAccessStream::iid,
                                        stream.put_void());
}

// The call is kept as a function so that expect_message can plant its stale message first and run
// the call afterwards. There must be at least one key word, since the first is read without a
// check.
struct Failure {
  const char* name;
  std::function<HRESULT()> call;
  HRESULT expected;
  std::vector<std::string> key_words;  // the first names the member
};

class ErrorMessages : public ComponentTest {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's files.
    folder_ = std::filesystem::temp_directory_path() / ("tessalind-errors-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // This also removes the file left without permissions, because deleting a file needs write
    // access to its folder, not to the file.
    std::filesystem::remove_all(folder_);
    ComponentTest::TearDown();
  }

  std::string file_with(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the path is returned. A file of the same name is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // ImageFactory.CreateDecoderFromStream over the file's bytes.
  static HRESULT decode_file(const std::string& path) {
    // Opening is expected to succeed, so that the code returned below is the decoder's and not the
    // file system's.
    ComPtr<IRandomAccessStream> stream;
    EXPECT_EQ(
        CreateRandomAccessStreamOnFile(utf16(path).c_str(), 0, IRandomAccessStream::iid, stream.put_void()),
        S_OK);
    const auto factory = activate<WinRT::__IImageFactoryPublicNonVirtuals>(WinRT::RuntimeClass_ImageFactory);
    ComPtr<WinRT::__IBitmapDecoderPublicNonVirtuals> decoder;
    return factory->CreateDecoderFromStream(stream.get(), 0, decoder.put());
  }

  // A failure raised after an unrelated one was recorded: the message read is this failure's.
  static void expect_message(const Failure& failure) {
    const HString stale(u"an earlier, unrelated failure");
    // The stale record carries the very code that is expected, so a call that fails without
    // recording anything would still match by code. Only the words can give it away.
    RoOriginateError(failure.expected, stale.get());
    EXPECT_EQ(failure.call(), failure.expected) << failure.name;
    // Taken right after the call, before anything else can record an error.
    const RecordedError recorded = take_recorded_error();
    EXPECT_EQ(recorded.error, failure.expected) << failure.name;
    const std::string message = utf8(recorded.message);
    // Position 0 means that the message starts with the member's name; finding it further in is
    // not enough.
    EXPECT_EQ(message.find(failure.key_words.front()), 0u) << failure.name << ": " << message;
    for (const std::string& word : failure.key_words)
      EXPECT_NE(message.find(word), std::string::npos) << failure.name << ": '" << word << "' in " << message;
  }

  std::filesystem::path folder_;
};

TEST_F(ErrorMessages, FilesSayThePathAndTheSystemsReason) {
  const std::string missing = (folder_ / "missing.png").string();
  // The system's reason reads the same for a missing file and a missing folder. The two cases are
  // told apart by the code, ending in 2 or 3, and by the word folder in the message.
  const std::string in_missing_folder = (folder_ / "no-folder" / "a.png").string();
  const std::string folder = folder_.string();
  // Root passes permission bits, so it meets a refusal where the system refuses everyone.
  const bool root = ::geteuid() == 0;
  const std::string denied = root ? "/sys/kernel/notes" : file_with("denied.png", "x");
  // With all permission bits gone, even the owner is refused.
  if (!root) ::chmod(denied.c_str(), 0);
  // The bad mode is tried on the missing path as well: getting E_INVALIDARG and not file_not_found
  // shows that the mode is judged before the file is looked for.
  const Failure failures[] = {
      {"a missing file",
       [&] { return open_file(missing, 0); },
       file_not_found,
       {"CreateRandomAccessStreamOnFile", missing, "No such file or directory"}},
      {"a file in a missing folder",
       [&] { return open_file(in_missing_folder, 0); },
       path_not_found,
       {"CreateRandomAccessStreamOnFile", in_missing_folder, "No such file or directory", "folder"}},
      {"a folder",
       [&] { return open_file(folder, 0); },
       E_ACCESSDENIED,
       {"CreateRandomAccessStreamOnFile", folder, "Is a folder, not a file"}},
      {"a refused file",
       [&] { return open_file(denied, 1); },
       E_ACCESSDENIED,
       {"CreateRandomAccessStreamOnFile", denied, "Permission denied"}},
      {"a bad mode",
       [&] { return open_file(missing, 7); },
       E_INVALIDARG,
       {"CreateRandomAccessStreamOnFile", "accessMode must be 0 (read) or 1 (read and write)"}},
  };
  for (const Failure& failure : failures) expect_message(failure);

  const auto graphics = activate<WinRT::__IGraphicsPublicNonVirtuals>(WinRT::RuntimeClass_Graphics);
  const HString missing_font(utf16(missing));
  ComPtr<WinRT::__IFontFacePublicNonVirtuals> face;
  // The expected code is whatever a first call returns, made while the arguments are built and so
  // before the stale message is planted. This case therefore checks the wording and that the code
  // repeats, not one particular code.
  expect_message({"a missing font file",
                  [&] { return graphics->CreateFontFace(0, missing_font.get(), 0, 0, face.put()); },
                  graphics->CreateFontFace(0, missing_font.get(), 0, 0, face.put()),
                  {"Graphics.CreateFontFace", missing, "no such file"}});
}

TEST_F(ErrorMessages, ImagesSayWhatTheDecoderFound) {
  // The first bytes of a PNG and then nothing: a known kind, cut short.
  const std::string cut_png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0", 18);
  // The contents decide, not the file's ending. The cut PNG has 18 bytes: 8 of signature, 8 for
  // the chunk's length and type, and 2 of the 13 header bytes. Its kind is therefore recognised
  // and the header is at fault, while the other two match no kind at all.
  const Failure failures[] = {
      {"a text file named .png",
       [&] { return decode_file(file_with("text.png", "just some words\n")); },
       not_an_image,
       {"ImageFactory.CreateDecoderFromStream", "Not an image of a known kind"}},
      {"an empty .gif",
       [&] { return decode_file(file_with("empty.gif", "")); },
       not_an_image,
       {"ImageFactory.CreateDecoderFromStream", "Not an image of a known kind"}},
      {"a cut PNG header",
       [&] { return decode_file(file_with("cut.png", cut_png)); },
       bad_header,
       {"ImageFactory.CreateDecoderFromStream", "header is truncated or corrupt"}},
  };
  for (const Failure& failure : failures) expect_message(failure);

  // A JPEG cut short opens (its header is whole) and fails when its pixels are read.
  std::ifstream source(TESSALIND_IMAGE_FIXTURES "/grey.jpg", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string jpeg((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  // An unreadable fixture gives an empty string, and the unsigned subtraction of 30 below would
  // then wrap to a huge length.
  ASSERT_GT(jpeg.size(), 100u);
  const std::string cut_jpeg = file_with("cut.jpg", jpeg.substr(0, jpeg.size() - 30));
  ComPtr<IRandomAccessStream> stream;
  ASSERT_EQ(
      CreateRandomAccessStreamOnFile(utf16(cut_jpeg).c_str(), 0, IRandomAccessStream::iid, stream.put_void()),
      S_OK);
  const auto factory = image_factory();
  ComPtr<__IBitmapDecoderPublicNonVirtuals> decoder;
  ASSERT_EQ(factory->CreateDecoderFromStream(stream.get(), 0, decoder.put()), S_OK);
  ComPtr<__IBitmapFrameDecodePublicNonVirtuals> frame;
  // Getting the frame must still work, so that the failure belongs to reading the pixels.
  ASSERT_EQ(decoder->GetFrame(0, frame.put()), S_OK);
  ComPtr<__IWicBitmapPublicNonVirtuals> pixels;
  // The frame is read twice, once for the expected code and once under the stale message, so the
  // failure has to repeat on the same objects.
  expect_message({"a cut JPEG's pixels",
                  [&] { return factory->CreateBitmapFromSource(frame.get(), cache_on_load, pixels.put()); },
                  factory->CreateBitmapFromSource(frame.get(), cache_on_load, pixels.put()),
                  {"ImageFactory.CreateBitmapFromSource", "truncated"}});
}

TEST_F(ErrorMessages, ArgumentsAndClosedObjectsSayWhichAndWhy) {
  const auto brushes = factory_interface<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush);
  ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> closed_brush;
  ASSERT_EQ(brushes->CreateInstance1({255, 1, 2, 3}, closed_brush.put()), S_OK);
  ASSERT_EQ(closed_brush.as<ABI::Windows::Foundation::IClosable>()->Close(), S_OK);
  const auto graphics = factory_interface<WinRT::__IGraphics2DFactory>(WinRT::RuntimeClass_Graphics2D);
  ComPtr<WinRT::__IGraphics2DPublicNonVirtuals> g;
  ASSERT_EQ(graphics->CreateInstance1(8, 8, g.put()), S_OK);
  ComPtr<WinRT::__IPathGeometryPublicNonVirtuals> path;
  ASSERT_EQ(g->CreatePathGeometry(path.put()), S_OK);
  ComPtr<WinRT::__IGeometrySinkPublicNonVirtuals> sink;
  ASSERT_EQ(path->Open(sink.put()), S_OK);
  ASSERT_EQ(g->CreateOffscreenTarget(), S_OK);
  // The pass stays open through the whole table; otherwise FillRectangle would complain about the
  // missing pass and never reach its brush argument.
  ASSERT_EQ(g->BeginDraw(), S_OK);
  // A live COM object behind the wrong interface type. Its first slots are still those of
  // IUnknown, so the callee can ask what it is, but calling a brush member through it would run a
  // geometry member.
  const auto not_a_brush = reinterpret_cast<WinRT::__IGraphicBrushPublicNonVirtuals*>(path.get());
  ABI::Windows::Foundation::Point points[] = {{1, 1}};
  const auto images = image_factory();
  const auto closed_bitmap = new_bitmap(images.get(), 2, 2, format_bgra32);
  // The lock has to be taken while its bitmap is open, so both are closed only after everything
  // that needs them has been made.
  const auto closed_lock = lock_of(closed_bitmap.get(), {0, 0, 1, 1}, lock_read);
  // A second bitmap that stays open, so that the lock outside its bounds fails for the rectangle
  // and not for being closed.
  const auto open_bitmap = new_bitmap(images.get(), 2, 2, format_bgra32);
  ComPtr<__IPalettePublicNonVirtuals> palette;
  ASSERT_EQ(images->CreatePalette(palette.put()), S_OK);
  std::vector<std::int32_t> colours(300, 0);
  ASSERT_EQ(closed_lock.as<IClosable>()->Close(), S_OK);
  ASSERT_EQ(closed_bitmap.as<IClosable>()->Close(), S_OK);
  // The sink is open but no figure has begun, so the AddLines cases also show that the array is
  // checked first. With an array of 1 and a count of 2, element 0 exists and element 1 is the
  // first one past the end, which is the index the message names.
  const Failure failures[] = {
      {"a lock's pointer after Close",
       [&] {
         std::int32_t size = 0;
         WinRT::PixelDataAddress address{};
         return closed_lock->GetDataPointer(&size, &address);
       },
       RO_E_CLOSED,
       {"BitmapLock.GetDataPointer", "the object is closed"}},
      {"a closed object passed in",
       [&] {
         ComPtr<__IWicBitmapPublicNonVirtuals> copy;
         return images->CreateBitmapFromSource(closed_bitmap.get(), cache_on_load, copy.put());
       },
       RO_E_CLOSED,
       {"ImageFactory.CreateBitmapFromSource", "the WicBitmap passed in is closed"}},
      {"use after Close",
       [&] {
         float opacity = 0;
         return closed_brush->get_Opacity(&opacity);
       },
       RO_E_CLOSED,
       {"GraphicBrush.get_Opacity", "the object is closed"}},
      {"a negative count",
       [&] { return sink->AddLines(1, points, -1); },
       E_INVALIDARG,
       {"GeometrySink.AddLines", "count must not be negative"}},
      {"a count past the array",
       [&] { return sink->AddLines(1, points, 2); },
       E_BOUNDS,
       {"GeometrySink.AddLines", "element 1", "past the end of an array of 1"}},
      {"a null array",
       [&] { return sink->AddLines(0, nullptr, 1); },
       E_POINTER,
       {"GeometrySink.AddLines", "the array is null"}},
      {"an object of another class for a brush",
       [&] { return g->FillRectangle(not_a_brush, 0, 0, 1, 1); },
       E_INVALIDARG,
       {"Graphics2D.FillRectangle", "brush must be a GraphicBrush"}},
      {"a null result pointer",
       [&] { return path->GetFigureCount(nullptr); },
       E_POINTER,
       {"PathGeometry.GetFigureCount", "the result pointer is null"}},
      {"a bitmap of no pixels",
       [&] {
         ComPtr<__IWicBitmapPublicNonVirtuals> empty;
         return images->CreateBitmap(0, 4, format_bgra32, cache_on_load, empty.put());
       },
       E_INVALIDARG,
       {"ImageFactory.CreateBitmap", "width and height must be from 1"}},
      {"a lock outside the bitmap",
       [&] {
         ComPtr<__IBitmapLockPublicNonVirtuals> lock;
         // Starting at column 1 with a width of 2, the rectangle would need column 2, but a bitmap
         // 2 wide ends at column 1; the rows go the same way.
         return open_bitmap->Lock({1, 1, 2, 2}, lock_read, lock.put());
       },
       E_INVALIDARG,
       {"WicBitmap.Lock", "rect must lie inside the bitmap"}},
      {"too many colours",
       [&] { return palette->InitializeCustom(static_cast<std::uint32_t>(colours.size()), colours.data()); },
       E_INVALIDARG,
       {"Palette.InitializeCustom", "colorsLength must be at most 256"}},
  };
  for (const Failure& failure : failures) expect_message(failure);
  // The refused fill inside the pass must not make its end fail.
  EXPECT_EQ(g->EndDraw(), S_OK);
  // The brush is closed too, yet the error is about the pass: the call checks for an open pass
  // before it looks at the brush.
  EXPECT_EQ(g->FillRectangle(closed_brush.get(), 0, 0, 1, 1), E_ILLEGAL_METHOD_CALL);
  EXPECT_EQ(utf8(take_recorded_error().message).find("Graphics2D.FillRectangle: drawing needs an open pass"),
            0u)
      << "a member reached through a helper is named all the same";
  // Closed last because the AddLines cases in the table need the sink open.
  sink->Close();
}

}  // namespace
}  // namespace tessalind::testing
