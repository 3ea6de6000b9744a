// The C header's IIDs are the C++ header's: those it computes for the parameterised
// interfaces from their type signatures, and a few of those it copies.
#include <gtest/gtest.h>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/abi/streams.h"

extern "C" const IID* tessalind_c_iid(int which);

namespace {

namespace Collections = ABI::Windows::Foundation::Collections;
namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;

TEST(CHeader, HasTheIidsOfTheCppHeader) {
  const IID expected[] = {
      Collections::IIterator<float>::iid,
      Collections::IIterable<float>::iid,
      Collections::IVectorView<float>::iid,
      Collections::IVector<float>::iid,
      ABI::Windows::Foundation::IReference<ABI::Windows::UI::Color>::iid,
      ABI::Windows::Storage::Streams::IRandomAccessStream::iid,
      ABI::Windows::Foundation::IClosable::iid,
      WinRT::__IGraphics2DPublicNonVirtuals::iid,
      WinRT::__IPixelFormatStatics::iid,
  };
  for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
    ASSERT_NE(tessalind_c_iid(i), nullptr) << i;
    EXPECT_TRUE(*tessalind_c_iid(i) == expected[i]) << "interface " << i;
  }
}

}  // namespace
