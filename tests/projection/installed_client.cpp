// A client of the installed tree: the projection's one include, a few members, an
// exception, and nothing left alive at the end.
#include <tessalind/projection.h>

#include <cstdio>

int main() {
  {
    const tessalind::Matrix matrix(2, 0, 0, 3, 10, 20);
    const tessalind::GraphicBrush brush({255, 10, 20, 30}, 0.5f);
    const tessalind::TextFormat format("DejaVu Sans", 14);
    if (matrix.M22() != 3 || brush.Opacity() != 0.5f || format.FontFamilyName() != u"DejaVu Sans") {
      std::puts("wrong values");
      return 1;
    }
    brush.Close();
    try {
      brush.Opacity();
      std::puts("no exception after Close");
      return 1;
    } catch (const tessalind::hresult_error& error) {
      if (error.code() != RO_E_CLOSED) return 1;
    }
  }
  tessalind::clear_factory_cache();
  return DllCanUnloadNow() == S_OK ? 0 : 1;
}
