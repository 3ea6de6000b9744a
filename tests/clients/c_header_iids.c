/* The IIDs the C header computed for parameterised interfaces (and a few it copied), for
   c_header_iids_test.cpp to compare with the C++ header's. */
#include <tessalind/c/Quorvantel.Tessalind.WinRT.h>

const IID* tessalind_c_iid(int which);

const IID* tessalind_c_iid(int which) {
  switch (which) {
    case 0:
      return &IID_IIterator_float;
    case 1:
      return &IID_IIterable_float;
    case 2:
      return &IID_IVectorView_float;
    case 3:
      return &IID_IVector_float;
    case 4:
      return &IID_IReference_Color;
    case 5:
      return &IID_IRandomAccessStream;
    case 6:
      return &IID_IClosable;
    case 7:
      return &IID___IGraphics2DPublicNonVirtuals;
    case 8:
      return &IID___IPixelFormatStatics;
    default:
      return NULL;
  }
}
