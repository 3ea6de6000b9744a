// Projected objects are counted references: copies, moves, results, weak references,
// the raw pointers beneath, and the factory cache.
#include <thread>
#include <vector>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

namespace WinRT = ABI::Quorvantel::Tessalind::WinRT;

// The counts are compared with the one taken while a single wrapper holds the matrix, so the test
// does not depend on how many references an object starts with.
TEST_F(ProjectionTest, CopiesAddAReferenceMovesHandItOverDestructionReleases) {
  Matrix original(1, 0, 0, 1, 0, 0);
  // This pointer is borrowed and never released here. It stays valid because at every step at
  // least one of original, copy and moved still holds the matrix.
  WinRT::__IMatrixPublicNonVirtuals* const raw = original.abi();
  const ULONG alone = reference_count(raw);
  {
    const Matrix copy = original;
    EXPECT_EQ(reference_count(raw), alone + 1);
    EXPECT_EQ(copy.abi(), raw);
    Matrix moved = std::move(original);
    EXPECT_EQ(reference_count(raw), alone + 1) << "a move adds nothing";
    EXPECT_FALSE(original) << "the moved-from object is null";  // NOLINT(bugprone-use-after-move)
    // Three wrappers now hold the matrix: copy, moved and the refilled original, hence alone + 2.
    // Setting moved to null then takes one away.
    original = moved;
    EXPECT_EQ(reference_count(raw), alone + 2);
    moved = nullptr;
    EXPECT_EQ(reference_count(raw), alone + 1);
    Matrix& self = original;
    original = self;
    EXPECT_EQ(reference_count(raw), alone + 1) << "self-assignment keeps the count";
  }
  // The block's end destroyed copy, and moved was already null, so original is the one holder
  // left.
  EXPECT_EQ(reference_count(raw), alone);
}

TEST_F(ProjectionTest, AnObjectResultIsANewReferenceOfTheCaller) {
  const TextFormat format;
  const TextLayout layout("text", format, 1, 1);
  // This count already includes the reference the layout keeps on its format, so the result of
  // Format() below adds exactly one to it.
  const ULONG held = reference_count(format.abi());
  {
    const TextFormat stored = layout.Format();
    EXPECT_EQ(reference_count(format.abi()), held + 1);
  }
  EXPECT_EQ(reference_count(format.abi()), held);
}

TEST_F(ProjectionTest, RawPointersInAndOut) {
  const GraphicBrush brush({1, 2, 3, 4});
  const ULONG alone = reference_count(brush.abi());
  // The ComPtr takes a reference of its own here. With the one that from() adds, the brush stands
  // at alone + 2, and raw still owns its share.
  ComPtr<WinRT::__IGraphicBrushPublicNonVirtuals> raw(brush.abi());
  {
    const GraphicBrush again = GraphicBrush::from(raw);
    EXPECT_EQ(reference_count(brush.abi()), alone + 2);
    // The reference moves from raw to adopted without an AddRef, and detach() below moves it on to
    // given. From there no wrapper will release it.
    GraphicBrush adopted = GraphicBrush::attach(raw.detach());
    EXPECT_EQ(reference_count(brush.abi()), alone + 2) << "attach adopts the caller's reference";
    WinRT::__IGraphicBrushPublicNonVirtuals* given = adopted.detach();
    EXPECT_FALSE(adopted);
    // Without this Release the count would end at alone + 1, and TearDown would find the brush
    // still alive.
    given->Release();
  }
  EXPECT_EQ(reference_count(brush.abi()), alone);
}

TEST_F(ProjectionTest, ObjectsCompareByIdentity) {
  const GraphicBrush brush({1, 2, 3, 4});
  const GraphicBrush other({1, 2, 3, 4});
  const Object same = brush.as<Object>();
  EXPECT_TRUE(brush == brush.as<GraphicBrush>());
  EXPECT_TRUE(same == brush) << "the same object through IInspectable";
  EXPECT_FALSE(brush == other) << "equal values, two objects";
  EXPECT_FALSE(brush == GraphicBrush(nullptr));
  EXPECT_TRUE(GraphicBrush(nullptr) == Matrix(nullptr));
}

TEST_F(ProjectionTest, AWeakReferenceResolvesOnlyWhileTheObjectLives) {
  // Declared outside the block so that it outlives the brush. The strong reference in resolved
  // must end with the block too, or the later get() would still find the object.
  weak_ref<GraphicBrush> weak;
  {
    const GraphicBrush brush({255, 0, 0, 0});
    weak = make_weak(brush);
    const GraphicBrush resolved = weak.get();
    EXPECT_EQ(resolved.abi(), brush.abi());
  }
  EXPECT_FALSE(weak.get()) << "null once the last reference is gone";
  EXPECT_FALSE(make_weak(Matrix(nullptr)).get()) << "a weak reference to null is null";
  weak = nullptr;  // a live weak reference keeps the module loaded
}

// The matrix dies within its own braces, so the S_FALSE that follows can come only from the cached
// factory.
TEST_F(ProjectionTest, TheFactoryCacheHoldsOneFactoryPerClassUntilCleared) {
  { const Matrix matrix(1, 0, 0, 1, 0, 0); }
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "the cached factory is alive";
  clear_factory_cache();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  // This matrix fills the cache again. It is destroyed when the test body returns, before TearDown
  // clears the cache and checks for live objects.
  const Matrix after(3, 0, 0, 1, 0, 0);
  EXPECT_EQ(after.M11(), 3.0f) << "a cleared cache fills again";
}

TEST_F(ProjectionTest, ThreadsConstructThroughOneCache) {
  constexpr int thread_count = 4, per_thread = 500;
  // Each thread counts its mismatches in its own element and the vector is never resized, so no
  // lock is needed. The main thread reads the counts only after joining.
  std::vector<int> wrong(thread_count, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t)
    threads.emplace_back([&wrong, t] {
      for (int i = 0; i < per_thread; ++i) {
        const Matrix matrix(static_cast<float>(t), 0, 0, static_cast<float>(i), 0, 0);
        const GraphicBrush brush({255, 0, 0, 0}, static_cast<float>(i));
        if (matrix.M11() != static_cast<float>(t) || matrix.M22() != static_cast<float>(i) ||
            brush.Opacity() != static_cast<float>(i))
          ++wrong[t];
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < thread_count; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace tessalind::testing
