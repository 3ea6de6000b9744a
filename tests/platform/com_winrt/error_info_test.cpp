// Per-thread error information: RoOriginateError records, GetRestrictedErrorInfo reads once.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>

#include "tessalind/abi/com_ptr.h"

namespace {

using namespace std::string_view_literals;
using tessalind::ComPtr;
using tessalind::HString;

// S_OK in error doubles as "nothing recorded", which is unambiguous because success codes are not
// recorded.
struct ErrorDetails {
  HRESULT error = S_OK;
  std::u16string description;
  std::u16string restricted_description;
};

// Takes ownership of the text: it is copied by its stored length, so embedded NULs survive, and
// then freed. The caller must not use the BSTR afterwards. Null gives an empty string, since its
// length is 0.
std::u16string take_bstr(BSTR text) {
  std::u16string copy(text ? text : u"", SysStringLen(text));
  SysFreeString(text);
  return copy;
}

// Takes the calling thread's error information; error stays S_OK when none was recorded.
ErrorDetails take_error_details() {
  ComPtr<IRestrictedErrorInfo> info;
  ErrorDetails details;
  // S_FALSE means an empty slot, so this returns the defaults. A successful read also empties the
  // slot, so a second call on the same thread finds nothing.
  if (GetRestrictedErrorInfo(info.put()) != S_OK || !info) return details;
  BSTR description = nullptr, restricted = nullptr, capability_sid = nullptr;
  EXPECT_EQ(info->GetErrorDetails(&description, &details.error, &restricted, &capability_sid), S_OK);
  // Expected to be null, and so it is the one BSTR that is not passed to take_bstr to be freed.
  EXPECT_EQ(capability_sid, nullptr);
  details.description = take_bstr(description);
  details.restricted_description = take_bstr(restricted);
  return details;
}

class ErrorInfo : public testing::Test {
 protected:
  // Each test starts and ends with nothing recorded on this thread.
  void SetUp() override { take_error_details(); }
  // Reading is what clears the slot; without it, an error a test leaves behind would show up in
  // the next test on this thread.
  void TearDown() override { take_error_details(); }
};

TEST_F(ErrorInfo, NothingRecordedGivesSFalseAndNull) {
  // A junk non-null address, never dereferenced, proves that the call writes the null itself.
  IRestrictedErrorInfo* info = reinterpret_cast<IRestrictedErrorInfo*>(std::uintptr_t{0x10});
  EXPECT_EQ(GetRestrictedErrorInfo(&info), S_FALSE);
  EXPECT_EQ(info, nullptr);
}

TEST_F(ErrorInfo, RoundTripGivesTheErrorAndMessageOnceThenClears) {
  HString message(u"the brush is closed");
  EXPECT_TRUE(RoOriginateError(RO_E_CLOSED, message.get()));

  ComPtr<IRestrictedErrorInfo> info;
  ASSERT_EQ(GetRestrictedErrorInfo(info.put()), S_OK);
  ASSERT_TRUE(info);
  BSTR description = nullptr, restricted = nullptr, capability_sid = nullptr;
  HRESULT error = S_OK;
  // Description and restricted description come back as two separate BSTRs, each freed by its own
  // take_bstr below, although both carry the same message.
  ASSERT_EQ(info->GetErrorDetails(&description, &error, &restricted, &capability_sid), S_OK);
  EXPECT_EQ(error, RO_E_CLOSED);
  EXPECT_EQ(take_bstr(description), u"the brush is closed");
  EXPECT_EQ(take_bstr(restricted), u"the brush is closed");
  EXPECT_EQ(capability_sid, nullptr);
  // Junk again, so that the null expected after GetReference has to come from the call.
  BSTR reference = reinterpret_cast<BSTR>(std::uintptr_t{0x10});
  EXPECT_EQ(info->GetReference(&reference), S_OK);
  EXPECT_EQ(reference, nullptr);

  // info still holds the object, but the thread's slot is empty, so the helper reports its default
  // S_OK.
  EXPECT_EQ(take_error_details().error, S_OK) << "the slot was cleared by the first read";
}

TEST_F(ErrorInfo, SuccessCodesRecordNothing) {
  HString message(u"not an error");
  EXPECT_FALSE(RoOriginateError(S_OK, message.get()));
  // S_FALSE is nonzero but still a success code, so the decision rests on success or failure and
  // not on comparing with S_OK.
  EXPECT_FALSE(RoOriginateError(S_FALSE, message.get()));
  EXPECT_EQ(take_error_details().error, S_OK);
}

TEST_F(ErrorInfo, LaterErrorReplacesEarlier) {
  HString first(u"first"), second(u"second");
  RoOriginateError(E_FAIL, first.get());
  // Nothing reads the slot between the two calls, so this overwrites the first error; the slot
  // holds one error and is not a queue.
  RoOriginateError(E_INVALIDARG, second.get());
  const ErrorDetails details = take_error_details();
  EXPECT_EQ(details.error, E_INVALIDARG);
  EXPECT_EQ(details.description, u"second");
}

struct MessageCase {
  const char* name;
  HRESULT error;
  std::u16string message;
  std::u16string expected;
};

// Inherits the clearing of the slot around each case, so one case's message cannot pass for
// another's.
class RecordedMessages : public ErrorInfo, public testing::WithParamInterface<MessageCase> {};

TEST_P(RecordedMessages, AreKeptAsDocumented) {
  const MessageCase& c = GetParam();
  HString message(c.message);
  EXPECT_TRUE(RoOriginateError(c.error, message.get()));
  const ErrorDetails details = take_error_details();
  EXPECT_EQ(details.error, c.error);
  EXPECT_EQ(details.description, c.expected);
  EXPECT_EQ(details.restricted_description, c.expected);
}

// The sv literal keeps "before\0after" whole; a plain literal would already stop at the NUL, and
// that case would no longer test the cut. The cast is needed because 0x887A0005 does not fit a
// signed 32-bit value and would be a narrowing error inside the braces. In the last case 600
// characters are cut to 511.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordedMessages,
    testing::Values(MessageCase{"NullMessageGivesTheStandardText", E_INVALIDARG, u"",
                                u"E_INVALIDARG (0x80070057): One or more arguments are invalid"},
                    MessageCase{"UnnamedErrorGivesItsNumber", static_cast<HRESULT>(0x887A0005), u"",
                                u"HRESULT 0x887A0005"},
                    MessageCase{"EndsAtTheFirstNul", E_FAIL, std::u16string(u"before\0after"sv), u"before"},
                    MessageCase{"KeepsAtMost511Characters", E_FAIL, std::u16string(600, u'm'),
                                std::u16string(511, u'm')}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST_F(ErrorInfo, EachThreadHasItsOwnSlot) {
  // Recorded before the other thread starts, so a slot shared between threads would be seen, and
  // emptied, by that thread's first read.
  HString main_message(u"main thread");
  RoOriginateError(E_ABORT, main_message.get());

  ErrorDetails seen_before_recording, seen_after_recording;
  std::thread other([&] {
    seen_before_recording = take_error_details();
    HString other_message(u"other thread");
    RoOriginateError(E_BOUNDS, other_message.get());
    seen_after_recording = take_error_details();
  });
  // The lambda writes to locals of this function by reference, so the join has to come before they
  // are read and before they go out of scope.
  other.join();

  EXPECT_EQ(seen_before_recording.error, S_OK) << "the main thread's error is not visible there";
  EXPECT_EQ(seen_after_recording.error, E_BOUNDS);
  EXPECT_EQ(seen_after_recording.description, u"other thread");
  // Still there although the other thread has read twice and recorded once in the meantime.
  const ErrorDetails main_details = take_error_details();
  EXPECT_EQ(main_details.error, E_ABORT);
  EXPECT_EQ(main_details.description, u"main thread");
}

TEST_F(ErrorInfo, NullOutPointersAreRefused) {
  // Refused before anything is recorded; the error recorded next can then be read as usual.
  EXPECT_EQ(GetRestrictedErrorInfo(nullptr), E_POINTER);
  HString message(u"kept");
  RoOriginateError(E_FAIL, message.get());
  ComPtr<IRestrictedErrorInfo> info;
  ASSERT_EQ(GetRestrictedErrorInfo(info.put()), S_OK);
  HRESULT error = S_OK;
  BSTR restricted = nullptr, capability_sid = nullptr;
  // Just the description pointer is null here, and one missing out pointer is enough for
  // E_POINTER.
  EXPECT_EQ(info->GetErrorDetails(nullptr, &error, &restricted, &capability_sid), E_POINTER);
  EXPECT_EQ(info->GetReference(nullptr), E_POINTER);
}

}  // namespace
