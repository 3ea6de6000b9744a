// Members whose platform service this build does not have yet: each fails with E_NOTIMPL,
// hands out no result, and records a message that names it, so a client learns what is
// missing instead of getting an empty object.
#include <functional>
#include <type_traits>

#include "client.h"

namespace tessalind::testing {
namespace {

// Parameter rows print as their names.
using tessalind::testing::PrintTo;

using WinRT::__IPathGeometryPublicNonVirtuals;

struct Outcome {
  HRESULT hr;
  bool result_cleared;
};

// Calls member with its result pre-filled, and reports whether the frame cleared it.
template <typename Result, typename Member>
Outcome call_with_prefilled_result(Member member) {
  Result result;
  if constexpr (std::is_pointer_v<Result>)
    result = sentinel_pointer<std::remove_pointer_t<Result>>();
  else
    result = Result{0xDEADBEEF};
  const HRESULT hr = member(&result);
  return {hr, result == Result{}};
}

struct PendingMember {
  std::string_view name;       // as the test is named
  std::u16string_view member;  // as the recorded message names it
  std::function<Outcome()> call;
};

ComPtr<__IPathGeometryPublicNonVirtuals> path() {
  return activate<__IPathGeometryPublicNonVirtuals>(WinRT::RuntimeClass_PathGeometry);
}

const PendingMember pending_members[] = {
    {"PathGeometry_Open", u"PathGeometry.Open",
     [] {
       return call_with_prefilled_result<WinRT::__IGeometrySinkPublicNonVirtuals*>(
           [](auto result) { return path()->Open(result); });
     }},
    {"PathGeometry_CombineWithGeometry", u"PathGeometry.CombineWithGeometry",
     [] {
       const auto other = path();
       return Outcome{path()->CombineWithGeometry(other.get(), 0, nullptr), true};
     }},
    {"PathGeometry_GetSegmentCount", u"PathGeometry.GetSegmentCount",
     [] {
       return call_with_prefilled_result<std::uint32_t>(
           [](auto result) { return path()->GetSegmentCount(result); });
     }},
    {"PathGeometry_GetFigureCount", u"PathGeometry.GetFigureCount",
     [] {
       return call_with_prefilled_result<std::uint32_t>(
           [](auto result) { return path()->GetFigureCount(result); });
     }},
    // The constructor's message names the class it could not construct.
    {"Graphics2D_CreateInstance1", u"Graphics2D",
     [] {
       const auto factory = factory_interface<WinRT::__IGraphics2DFactory>(WinRT::RuntimeClass_Graphics2D);
       return call_with_prefilled_result<WinRT::__IGraphics2DPublicNonVirtuals*>(
           [&](auto result) { return factory->CreateInstance1(640, 480, result); });
     }},
};

class PendingService : public ComponentTest, public ::testing::WithParamInterface<PendingMember> {};

TEST_P(PendingService, FailsWithNotImplementedNoResultAndAMessageNamingTheMember) {
  take_recorded_error();  // only this call's record counts
  const Outcome outcome = GetParam().call();
  EXPECT_EQ(outcome.hr, E_NOTIMPL);
  EXPECT_TRUE(outcome.result_cleared);
  const RecordedError recorded = take_recorded_error();
  EXPECT_EQ(recorded.error, E_NOTIMPL);
  EXPECT_NE(recorded.message.find(GetParam().member), std::u16string::npos) << ascii(recorded.message);
}

INSTANTIATE_TEST_SUITE_P(PendingServices, PendingService, ::testing::ValuesIn(pending_members),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessalind::testing
