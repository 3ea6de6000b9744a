// Failed HRESULTs become hresult_error, carrying the HRESULT and the message the member
// recorded, and nothing else's message.
#include <atomic>
#include <functional>
#include <string>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;

// The message the last failing call recorded on this thread ("" when none), taking it.
std::u16string take_recorded_message(HRESULT* recorded_error) {
  ComPtr<IRestrictedErrorInfo> info;
  *recorded_error = S_OK;
  // Fetching the information also clears it from the thread, so a second call finds nothing. The
  // error was set to S_OK beforehand, so with nothing recorded it cannot match a failing HRESULT.
  if (GetRestrictedErrorInfo(info.put()) != S_OK || !info) return u"";
  BSTR description = nullptr, restricted = nullptr, capability = nullptr;
  info->GetErrorDetails(&description, recorded_error, &restricted, &capability);
  // A null BSTR stands for an empty string, and the length comes from the BSTR itself rather than
  // from a terminator.
  std::u16string message = description ? std::u16string(description, SysStringLen(description)) : u"";
  // The strings returned by GetErrorDetails belong to the caller; SysFreeString accepts null, so
  // those left unset need no test.
  SysFreeString(description);
  SysFreeString(restricted);
  SysFreeString(capability);
  return message;
}

// A matrix whose M11 fails with a chosen HRESULT, recording a chosen message (or none):
// a seam in place of a member that has not got its service yet.
class FailingMatrix final : public WinRT::__IMatrixPublicNonVirtuals {
 public:
  // The message is kept as a pointer, not copied, so it must outlive the object; the tests pass
  // literals. Null means that get_M11 fails without recording anything.
  FailingMatrix(HRESULT error, const char16_t* message) : error_(error), message_(message) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IUnknown::iid || iid == IInspectable::iid || iid == WinRT::__IMatrixPublicNonVirtuals::iid) {
      *object = static_cast<WinRT::__IMatrixPublicNonVirtuals*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  // Reaching zero deletes nothing, because the tests keep this object on the stack and read its
  // count after the projection has let go.
  ULONG Release() override { return --references_; }
  HRESULT GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
  HRESULT GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
  HRESULT GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }
  HRESULT get_M11(float* value) override {
    *value = 0;
    // The message is recorded under the same HRESULT that is returned, which is what lets the
    // projection tie the two together.
    if (message_) {
      const string_param message(message_);
      RoOriginateError(error_, message.get());
    }
    return error_;
  }
  HRESULT get_M12(float*) override { return E_NOTIMPL; }
  HRESULT get_M21(float*) override { return E_NOTIMPL; }
  HRESULT get_M22(float*) override { return E_NOTIMPL; }
  HRESULT get_Dx(float*) override { return E_NOTIMPL; }
  HRESULT get_Dy(float*) override { return E_NOTIMPL; }

  ULONG references() const { return references_; }

 private:
  HRESULT error_;
  const char16_t* message_;
  // The count starts at one for the test's own reference, so a balanced projection brings it back
  // to one.
  std::atomic<ULONG> references_{1};
};

TEST_F(ProjectionTest, APendingMemberThrowsItsHresultAndItsMessage) {
  FailingMatrix failing(E_NOTIMPL,
                        u"Matrix.M11 needs the 2D renderer, which this build does not include yet");
  {
    // The inner block destroys the matrix, and with it the projection's reference, before the
    // count is checked.
    const Matrix matrix = Matrix::from(ComPtr<WinRT::__IMatrixPublicNonVirtuals>(&failing));
    const hresult_error error = thrown_by([&] { matrix.M11(); });
    EXPECT_EQ(error.code(), E_NOTIMPL);
    EXPECT_EQ(error.message(), u"Matrix.M11 needs the 2D renderer, which this build does not include yet");
    // what() puts the HRESULT in hexadecimal before the message; without a message only the number
    // remains, as the next test shows.
    EXPECT_STREQ(error.what(),
                 "0x80004001: Matrix.M11 needs the 2D renderer, which this build does not include yet");
  }
  EXPECT_EQ(failing.references(), 1u) << "the projection released its reference";
}

TEST_F(ProjectionTest, AFailureThatRecordedNothingCarriesNoOtherMessage) {
  FailingMatrix failing(E_FAIL, nullptr);
  const Matrix matrix = Matrix::from(ComPtr<WinRT::__IMatrixPublicNonVirtuals>(&failing));
  const string_param stale(u"an earlier failure's message");
  // The stale record carries E_INVALIDARG while M11 returns E_FAIL, so the differing codes are
  // what show that the message belongs to another call.
  RoOriginateError(E_INVALIDARG, stale.get());
  const hresult_error error = thrown_by([&] { matrix.M11(); });
  EXPECT_EQ(error.code(), E_FAIL);
  EXPECT_EQ(error.message(), u"") << "information recorded for another HRESULT is not this failure's";
  EXPECT_STREQ(error.what(), "0x80004005");
}

// Members of the component that fail: the exception holds exactly what a raw call of the
// same member returns and records.
struct ComponentFailure {
  // Both callables must make the same call with the same arguments, one through the projection and
  // one on the ABI interface, or comparing their results means nothing. The name only labels a
  // failed expectation.
  const char* name;
  std::function<void()> projected;
  std::function<HRESULT()> raw;
};

TEST_F(ProjectionTest, ComponentFailuresCarryTheMembersHresultAndMessage) {
  const GraphicBrush closed_brush({255, 1, 2, 3});
  // Closing comes first, so that the first entry below and the last check of the test both meet a
  // closed object.
  closed_brush.Close();
  const Graphics graphics;
  const ImageFactory images;
  const RandomAccessStream empty = InMemoryStream::Create();
  const ComponentFailure failures[] = {
      {"a member of a closed object", [&] { closed_brush.Opacity(); },
       [&] {
         float opacity;
         return closed_brush.abi()->get_Opacity(&opacity);
       }},
      {"a font face from a missing file", [&] { graphics.CreateFontFace(0, "/nonexistent/font.ttf", 0, 0); },
       [&] {
         const string_param path(u"/nonexistent/font.ttf");
         ComPtr<WinRT::__IFontFacePublicNonVirtuals> face;
         return graphics.abi()->CreateFontFace(0, path.get(), 0, 0, face.put());
       }},
      {"a decoder of an empty stream", [&] { images.CreateDecoderFromStream(empty, 0); },
       [&] {
         ComPtr<WinRT::__IBitmapDecoderPublicNonVirtuals> decoder;
         return images.abi()->CreateDecoderFromStream(empty.abi(), 0, decoder.put());
       }},
  };
  for (const ComponentFailure& failure : failures) {
    const hresult_error error = thrown_by(failure.projected);
    HRESULT recorded_error;
    const HRESULT raw = failure.raw();
    // The record is taken straight after the raw call, before any other call on this thread can
    // replace it.
    const std::u16string raw_message = take_recorded_message(&recorded_error);
    EXPECT_TRUE(FAILED(raw)) << failure.name;
    EXPECT_EQ(error.code(), raw) << failure.name;
    // A recorded message counts only when it was recorded for the HRESULT returned. Otherwise the
    // exception's message must be empty, the same rule the projection is held to above.
    EXPECT_EQ(error.message(), recorded_error == raw ? raw_message : u"") << failure.name;
  }
  EXPECT_EQ(thrown_by([&] { closed_brush.Color(); }).code(), RO_E_CLOSED);
}

TEST_F(ProjectionTest, QueriesAndNullObjectsFailClearly) {
  const Matrix matrix(1, 0, 0, 1, 0, 0);
  const string_param stale(u"an earlier failure's message");
  // The stale record has the very code the refused query returns, so comparing codes would not
  // rule it out. The query has to supply its own message instead.
  RoOriginateError(E_NOINTERFACE, stale.get());
  const hresult_error refused = thrown_by([&] { matrix.as<GraphicBrush>(); });
  EXPECT_EQ(refused.code(), E_NOINTERFACE);
  EXPECT_EQ(refused.message(), u"the object does not answer the interface asked for")
      << "a query records nothing, so nothing recorded earlier is its message";
  HRESULT left_recorded;
  take_recorded_message(&left_recorded);  // the stale information, not to reach later tests
  EXPECT_FALSE(matrix.try_as<GraphicBrush>());
  EXPECT_EQ(matrix.as<Object>().abi(), matrix.as<IInspectable>().get()) << "the same object, two ways";
  EXPECT_TRUE(matrix.try_as<IWeakReferenceSource>());

  // A null wrapper has no object to call: members and as() throw E_POINTER, while try_as() gives
  // an empty result.
  const Matrix null = nullptr;
  EXPECT_EQ(thrown_by([&] { null.M11(); }).code(), E_POINTER);
  EXPECT_EQ(thrown_by([&] { null.as<Matrix>(); }).code(), E_POINTER);
  EXPECT_FALSE(null.try_as<Matrix>());
  // The byte 0xFF never occurs in well-formed UTF-8, so the string cannot be converted to UTF-16.
  EXPECT_EQ(thrown_by([] { TextFormat("\xFF", 1); }).code(), E_INVALIDARG)
      << "malformed UTF-8 is refused before the call";
}

}  // namespace
}  // namespace tessalind::testing
