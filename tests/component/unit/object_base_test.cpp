// The object base and call frame, seen through a probe class that counts its destructor
// body and can throw what a member might throw.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Quorvantel.Tessalind.WinRT.h"
#include "runtime/activation_factory.h"
#include "runtime/module.h"
#include "tests/support/recorded_error.h"

namespace {

using tessalind::ComPtr;
using tessalind::runtime::Closable;
using tessalind::runtime::invoke;
using tessalind::runtime::make;
using tessalind::runtime::RuntimeClass;

// Reused as the probe's default interface: one getter, one member without a result.
using ProbeInterface = ABI::Quorvantel::Tessalind::WinRT::__IGraphicBrushPublicNonVirtuals;

// Drives the object base through a probe and checks what a caller would see: the HRESULT, the out
// value, the recorded error and the count of live objects. A test hands its probe a pointer to a
// local counter, picks through `next` what the member is to throw, and calls a getter whose body
// runs inside `invoke`. The recorded error outlives a call, so the tests about messages first
// plant a stale one. Counters are declared before the probes that write to them, so that they are
// destroyed later.
enum class Throw {
  nothing,
  platform,           // with a message of its own
  bare,               // E_INVALIDARG without a message
  service_then_bare,  // a service records this very failure, then the member raises it bare
  other_service,      // a service records another HRESULT, then the member raises E_INVALIDARG bare
  out_of_memory,
  foreign
};

// Leaves an error record behind as a service would, without throwing. The length passed on
// excludes the terminator, and the string created here is deleted here once the error has been
// originated.
void record_service_error(HRESULT error, const char16_t* message) {
  HSTRING text = nullptr;
  WindowsCreateString(message, static_cast<std::uint32_t>(std::char_traits<char16_t>::length(message)),
                      &text);
  RoOriginateError(error, text);
  WindowsDeleteString(text);
}

class Probe final : public RuntimeClass<Probe, u"Probe", ProbeInterface, Closable<Probe>> {
 public:
  // The counter is borrowed: the probe writes to it when it is closed or finally released, so it
  // must outlive the probe.
  explicit Probe(int* destroyed) : destroyed_(destroyed) {}

  // The throw happens inside the callable, so it is `invoke` that has to turn it into an HRESULT.
  // The color's members run A, R, G, B, hence a successful call gives R = 2.
  HRESULT get_Color(ABI::Windows::UI::Color* value) override {
    return invoke(this, value, [&] {
      throw_what();
      return ABI::Windows::UI::Color{1, 2, 3, 4};
    });
  }
  // Ignores `next` and cannot throw, which suits the tests of the closed state and of a null
  // result pointer.
  HRESULT get_Opacity(float* value) override {
    return invoke(this, value, [] { return 0.5f; });
  }
  // Counts instead of setting a flag, so a second run would show up as 2.
  void destroy() { ++*destroyed_; }

  // Stays set until a test changes it; one probe can thus go through a whole table of cases.
  Throw next = Throw::nothing;

 private:
  void throw_what() {
    switch (next) {
      case Throw::nothing:
        return;
      case Throw::platform:
        throw Platform::InvalidArgumentException(u"the probe refuses");
      case Throw::bare:
        throw Platform::InvalidArgumentException();
      // The record and the exception carry the same HRESULT, which is what ties the service's
      // message to this failure. In the next case E_FAIL is recorded but E_INVALIDARG thrown, so
      // that message must not be used.
      case Throw::service_then_bare:
        record_service_error(E_INVALIDARG, u"the service's own reason");
        throw Platform::InvalidArgumentException();
      case Throw::other_service:
        record_service_error(E_FAIL, u"another failure's reason");
        throw Platform::InvalidArgumentException();
      case Throw::out_of_memory:
        throw std::bad_alloc();
      // The text matters: the death test looks for it in what the dying process prints.
      case Throw::foreign:
        throw std::runtime_error("not a platform exception");
    }
  }
  int* destroyed_;
};

class ObjectBaseTest : public ::testing::Test {
 protected:
  // Runs after the test body's locals are gone, so any object still counted here has leaked a
  // reference.
  void TearDown() override { EXPECT_EQ(tessalind::runtime::module::live_objects(), 0); }
};

// Without closing, the final release has to run the body. After a Close, neither the second Close
// nor the release may run it again, so the counter ends at 1 both ways.
TEST_F(ObjectBaseTest, DestructorBodyRunsOnceWhetherOrNotClosedFirst) {
  for (const bool close_first : {false, true}) {
    int destroyed = 0;
    ComPtr<Probe> probe = make<Probe>(&destroyed);
    if (close_first) {
      EXPECT_EQ(probe->Close(), S_OK);
      EXPECT_EQ(destroyed, 1);
      EXPECT_EQ(probe->Close(), S_OK);
    }
    probe.reset();
    EXPECT_EQ(destroyed, 1) << "close_first=" << close_first;
  }
}

TEST_F(ObjectBaseTest, ClosedObjectRefusesMembersAndLeavesOutValuesAlone) {
  int destroyed = 0;
  ComPtr<Probe> probe = make<Probe>(&destroyed);
  float opacity = 7.0f;
  ASSERT_EQ(probe->get_Opacity(&opacity), S_OK);
  EXPECT_EQ(opacity, 0.5f);
  ASSERT_EQ(probe->Close(), S_OK);
  // Put back to 7 because the successful call above left 0.5; otherwise an untouched value could
  // not be told from one written again.
  opacity = 7.0f;
  EXPECT_EQ(probe->get_Opacity(&opacity), RO_E_CLOSED);
  EXPECT_EQ(opacity, 7.0f);
}

TEST_F(ObjectBaseTest, WeakReferenceResolvesOnlyWhileTheObjectLives) {
  int destroyed = 0;
  ComPtr<Probe> probe = make<Probe>(&destroyed);
  ComPtr<IWeakReference> weak;
  ASSERT_EQ(probe->GetWeakReference(weak.put()), S_OK);

  ComPtr<IInspectable> resolved;
  ASSERT_EQ(weak->Resolve(ProbeInterface::iid, resolved.put()), S_OK);
  EXPECT_EQ(resolved.get(), probe->inspectable());
  // The resolved pointer is a strong reference. Were it kept, the reset below would not be the
  // final release and the probe would live on.
  resolved.reset();

  probe.reset();
  EXPECT_EQ(destroyed, 1);
  // A dead object is not an error for Resolve: the call succeeds and hands back null, so callers
  // must test the pointer as well as the HRESULT.
  EXPECT_EQ(weak->Resolve(ProbeInterface::iid, resolved.put()), S_OK);
  EXPECT_FALSE(resolved);
}

TEST_F(ObjectBaseTest, AWeakReferenceKeepsTheModuleLoadedAfterItsObjectIsGone) {
  int destroyed = 0;
  ComPtr<Probe> probe = make<Probe>(&destroyed);
  ComPtr<IWeakReference> weak;
  ASSERT_EQ(probe->GetWeakReference(weak.put()), S_OK);
  probe.reset();
  // The two measures part here: the weak reference is not counted as a live object, yet it still
  // holds the module until it is released.
  EXPECT_EQ(tessalind::runtime::module::live_objects(), 0);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "the weak reference's code lives in this module";
  weak.reset();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ObjectBaseTest, LiveObjectCountFollowsConstructionAndFinalRelease) {
  int destroyed = 0;
  const auto before = tessalind::runtime::module::live_objects();
  ComPtr<Probe> first = make<Probe>(&destroyed);
  ComPtr<Probe> second = make<Probe>(&destroyed);
  EXPECT_EQ(tessalind::runtime::module::live_objects(), before + 2);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  first.reset();
  second.reset();
  EXPECT_EQ(tessalind::runtime::module::live_objects(), before);
}

TEST_F(ObjectBaseTest, ExceptionsBecomeTheirHResultsWithTheOutValueCleared) {
  int destroyed = 0;
  ComPtr<Probe> probe = make<Probe>(&destroyed);
  const struct {
    Throw what;
    HRESULT expected;
  } cases[] = {
      {Throw::nothing, S_OK}, {Throw::platform, E_INVALIDARG}, {Throw::out_of_memory, E_OUTOFMEMORY}};
  for (const auto& c : cases) {
    probe->next = c.what;
    // The nines tell three outcomes apart: R is 2 when the result was written, 0 when it was
    // cleared, and 9 if it was left alone.
    ABI::Windows::UI::Color color{9, 9, 9, 9};
    EXPECT_EQ(probe->get_Color(&color), c.expected);
    const std::uint8_t expected_red = c.expected == S_OK ? 2 : 0;
    EXPECT_EQ(color.R, expected_red) << "the result is written only on success, and cleared before";
  }
}

// The message names the class and member, then the cause: the exception's message, the
// message a service recorded for this failure during the call, or the HRESULT's text;
// never what an earlier failure left recorded.
TEST_F(ObjectBaseTest, AFailureRecordsTheMemberAndItsOwnCause) {
  struct Case {
    Throw what;
    HRESULT expected;
    std::u16string message;
  };
  const Case cases[] = {
      {Throw::platform, E_INVALIDARG, u"Probe.get_Color: the probe refuses"},
      {Throw::bare, E_INVALIDARG,
       u"Probe.get_Color: E_INVALIDARG (0x80070057): One or more arguments are invalid"},
      {Throw::service_then_bare, E_INVALIDARG, u"Probe.get_Color: the service's own reason"},
      {Throw::other_service, E_INVALIDARG,
       u"Probe.get_Color: E_INVALIDARG (0x80070057): One or more arguments are invalid"},
      {Throw::out_of_memory, E_OUTOFMEMORY,
       u"Probe.get_Color: E_OUTOFMEMORY (0x8007000E): Ran out of memory"},
  };
  int destroyed = 0;
  ComPtr<Probe> probe = make<Probe>(&destroyed);
  for (const Case& c : cases) {
    // Planted with the very HRESULT the call will return, so comparing codes alone cannot expose
    // it as stale.
    record_service_error(c.expected, u"an earlier failure's message");  // stale: before the call
    probe->next = c.what;
    ABI::Windows::UI::Color color{};
    ASSERT_EQ(probe->get_Color(&color), c.expected);
    const tessalind::testing::RecordedError recorded = tessalind::testing::take_recorded_error();
    EXPECT_EQ(recorded.error, c.expected);
    EXPECT_EQ(recorded.message, c.message);
  }
}

TEST_F(ObjectBaseTest, ACallOnAClosedObjectRecordsThatItIsClosed) {
  int destroyed = 0;
  ComPtr<Probe> probe = make<Probe>(&destroyed);
  ASSERT_EQ(probe->Close(), S_OK);
  // The same code as the call returns, so the old message would pass for this failure's if the
  // refusal recorded nothing of its own.
  record_service_error(RO_E_CLOSED, u"an earlier failure's message");
  float opacity = 7;
  ASSERT_EQ(probe->get_Opacity(&opacity), RO_E_CLOSED);
  EXPECT_EQ(opacity, 7) << "the out value stays untouched";
  const tessalind::testing::RecordedError recorded = tessalind::testing::take_recorded_error();
  EXPECT_EQ(recorded.error, RO_E_CLOSED);
  EXPECT_EQ(recorded.message, u"Probe.get_Opacity: the object is closed");
  EXPECT_EQ(probe->get_Opacity(nullptr), RO_E_CLOSED) << "closed is checked before the out pointer";
}

TEST_F(ObjectBaseTest, ANullResultPointerIsRecordedAsThisFailure) {
  int destroyed = 0;
  ComPtr<Probe> probe = make<Probe>(&destroyed);
  record_service_error(E_POINTER, u"an earlier failure's message");
  ASSERT_EQ(probe->get_Opacity(nullptr), E_POINTER);
  EXPECT_EQ(tessalind::testing::take_recorded_error().message,
            u"Probe.get_Opacity: the result pointer is null");
}

TEST_F(ObjectBaseTest, ForeignExceptionEndsTheProcess) {
  // In this style the child process runs the test binary anew instead of carrying on from a fork,
  // which matters if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in the child only, so its probe never enters this process's count of live
  // objects.
  EXPECT_DEATH(
      {
        int destroyed = 0;
        ComPtr<Probe> probe = make<Probe>(&destroyed);
        probe->next = Throw::foreign;
        ABI::Windows::UI::Color color{};
        probe->get_Color(&color);
      },
      "not a platform exception");
}

TEST_F(ObjectBaseTest, ImplementationIsFoundOnlyBehindTheComponentsOwnObjects) {
  int destroyed = 0;
  ComPtr<Probe> probe = make<Probe>(&destroyed);
  // Goes from the interface pointer back to the very object it came from; a null pointer gives an
  // empty result, not a failure.
  EXPECT_EQ(tessalind::runtime::implementation_of<Probe>(probe->inspectable()).get(), probe.get());
  EXPECT_FALSE(tessalind::runtime::implementation_of<Probe>(nullptr));
}

}  // namespace
