// The Platform exceptions as the component uses them: an HRESULT becomes its exception
// type, and the exception becomes the same HRESULT with the error information recorded.

#include "tessalind/platform/platform_exception.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "tessalind/abi/com_ptr.h"
#include "tests/support/recorded_error.h"

namespace {

using tessalind::ComPtr;

using tessalind::testing::RecordedError;
using tessalind::testing::take_recorded_error;

// Pairs an HRESULT with the exact exception type it must become. The type is held by pointer
// because type_info cannot be copied; the objects that typeid yields live until the program ends.
struct ExceptionCase {
  HRESULT hresult;
  const std::type_info* type;
};

class ExceptionTable : public testing::TestWithParam<ExceptionCase> {
 protected:
  // Takes whatever error information is still recorded, so a test that stopped early does not hand
  // its error to the next row.
  void TearDown() override { take_recorded_error(); }
};

// Sends one HRESULT the whole way round: thrown as an exception, caught through the base class,
// and turned back by ReCreateFromException, which also records the error that is read at the end.
TEST_P(ExceptionTable, HResultToTypeAndBackWithTheMessageRecorded) {
  const ExceptionCase& c = GetParam();
  // The last letter comes from the low four bits of the HRESULT: E_NOTIMPL, 0x80004001, gives 1
  // and so "failure B". Changing the text between rows helps to expose a message left over from an
  // earlier one.
  const std::u16string message =
      u"failure " + std::u16string(1, static_cast<char16_t>(u'A' + (c.hresult & 0xF)));
  try {
    Platform::Details::ThrowForHResult(c.hresult, message);
    ADD_FAILURE() << "ThrowForHResult returned";
  } catch (const Platform::Exception& e) {
    // typeid on a reference to a polymorphic object gives its dynamic type. The test therefore
    // demands the exact class from the table, where a catch clause would accept derived classes
    // too.
    EXPECT_EQ(typeid(e), *c.type) << "thrown as " << typeid(e).name();
    EXPECT_EQ(e.hresult(), c.hresult);
    EXPECT_EQ(e.message(), message);
    EXPECT_EQ(Platform::Details::ReCreateFromException(e), c.hresult);
  }
  const RecordedError recorded = take_recorded_error();
  EXPECT_EQ(recorded.error, c.hresult);
  EXPECT_EQ(recorded.message, message);
}

// The last three rows are codes without an exception class of their own. They arrive as
// COMException, which still carries the original code.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, ExceptionTable,
    testing::Values(ExceptionCase{E_NOTIMPL, &typeid(Platform::NotImplementedException)},
                    ExceptionCase{E_NOINTERFACE, &typeid(Platform::InvalidCastException)},
                    ExceptionCase{E_POINTER, &typeid(Platform::NullReferenceException)},
                    ExceptionCase{E_ABORT, &typeid(Platform::OperationCanceledException)},
                    ExceptionCase{E_FAIL, &typeid(Platform::FailureException)},
                    ExceptionCase{E_BOUNDS, &typeid(Platform::OutOfBoundsException)},
                    ExceptionCase{E_CHANGED_STATE, &typeid(Platform::ChangedStateException)},
                    ExceptionCase{RO_E_CLOSED, &typeid(Platform::ObjectDisposedException)},
                    ExceptionCase{RPC_E_DISCONNECTED, &typeid(Platform::DisconnectedException)},
                    ExceptionCase{RPC_E_WRONG_THREAD, &typeid(Platform::WrongThreadException)},
                    ExceptionCase{REGDB_E_CLASSNOTREG, &typeid(Platform::ClassNotRegisteredException)},
                    ExceptionCase{E_ACCESSDENIED, &typeid(Platform::AccessDeniedException)},
                    ExceptionCase{E_OUTOFMEMORY, &typeid(Platform::OutOfMemoryException)},
                    ExceptionCase{E_INVALIDARG, &typeid(Platform::InvalidArgumentException)},
                    ExceptionCase{make_hresult(0x80070002), &typeid(Platform::COMException)},
                    ExceptionCase{make_hresult(0x887A0005), &typeid(Platform::COMException)},
                    ExceptionCase{E_UNEXPECTED, &typeid(Platform::COMException)}));

// Catches the concrete type rather than the base, which needs the type information of the library
// and of this test to match. An exception that the clause did not match would escape and fail the
// test.
TEST(PlatformException, IsCaughtByItsOwnTypeAcrossTheLibraryBoundary) {
  bool caught = false;
  try {
    Platform::Details::ThrowForHResult(E_INVALIDARG);
  } catch (const Platform::InvalidArgumentException& e) {
    // The call without a message must leave the message empty; the standard text comes in when the
    // error is recorded.
    caught = e.hresult() == E_INVALIDARG && e.message().empty();
  }
  EXPECT_TRUE(caught);
}

TEST(PlatformException, TypesCarryTheirHResultWhenMadeDirectly) {
  EXPECT_EQ(Platform::OutOfBoundsException().hresult(), E_BOUNDS);
  EXPECT_EQ(Platform::ObjectDisposedException(u"closed").message(), u"closed");
  EXPECT_EQ(Platform::COMException(make_hresult(0x80070070)).hresult(), make_hresult(0x80070070));
}

// S_FALSE is a success code, so an exception carrying it would turn back into a result that
// callers read as success. The throw replaces it with E_UNEXPECTED.
TEST(PlatformException, SuccessCodeBecomesUnexpectedSoItNeverReadsAsSuccess) {
  try {
    Platform::Details::ThrowForHResult(S_FALSE);
  } catch (const Platform::Exception& e) {
    EXPECT_EQ(typeid(e), typeid(Platform::COMException));
    EXPECT_EQ(e.hresult(), E_UNEXPECTED);
  }
}

TEST(ReCreateFromException, WithoutMessageRecordsTheStandardTextOfTheHResult) {
  const Platform::NotImplementedException e;
  EXPECT_EQ(Platform::Details::ReCreateFromException(e), E_NOTIMPL);
  const RecordedError recorded = take_recorded_error();
  EXPECT_EQ(recorded.error, E_NOTIMPL);
  // The recorded text is put together from the code's name, its value in hexadecimal and a short
  // description.
  EXPECT_EQ(recorded.message, u"E_NOTIMPL (0x80004001): Not implemented");
}

}  // namespace
