// The object model every instance and factory shares, seen from a client: one identity
// behind every interface, agility through the aggregated free-threaded marshaler, the
// interface list, weak references, Close, and refused null out-pointers.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "client.h"

namespace tessalind::testing {
namespace {

// Parameter rows print as their names.
using tessalind::testing::PrintTo;

using ABI::Windows::Foundation::IClosable;

// An IID that no object of the component answers.
constexpr IID unknown_iid = guid_from_text("0D1F5A07-3C2B-4E6D-9A8F-1B2C3D4E5F60");

// The table drives the EveryObject tests: make() supplies the object, and the other fields say
// what it must answer. closable is used twice, for the QueryInterface result and for the list from
// GetIids, so a wrong value fails both tests.
struct ObjectCase {
  std::string_view name;
  std::u16string_view class_id;
  IID default_interface;
  bool closable;
  ComPtr<IInspectable> (*make)();
};

// The class name is a template argument, so that each instance is a plain function and fits the
// make pointer, which cannot carry captured data. The language requires such an argument to be an
// object with static storage, not a string literal.
template <const char16_t* ClassId>
ComPtr<IInspectable> activated() {
  return activate<IInspectable>(ClassId);
}

// The six arguments are the identity transform. A failure is reported with EXPECT because ASSERT
// can only be used in a function that returns void. The returned pointer needs a reference of its
// own, since matrix drops its one on return.
ComPtr<IInspectable> identity_matrix() {
  ComPtr<WinRT::__IMatrixPublicNonVirtuals> matrix;
  EXPECT_EQ(factory_interface<WinRT::__IMatrixFactory>(WinRT::RuntimeClass_Matrix)
                ->CreateInstance1(1, 0, 0, 1, 0, 0, matrix.put()),
            S_OK);
  return ComPtr<IInspectable>(matrix.get());
}

// Creation has to succeed with a null first argument, so the table can cover this class without
// first making another object to pass in.
ComPtr<IInspectable> layout1_without_layout() {
  ComPtr<WinRT::__ITextLayout1PublicNonVirtuals> layout;
  EXPECT_EQ(factory_interface<WinRT::__ITextLayout1Factory>(WinRT::RuntimeClass_TextLayout1)
                ->CreateInstance1(nullptr, layout.put()),
            S_OK);
  return ComPtr<IInspectable>(layout.get());
}

// Every class a client can make today: the nine default-constructed ones and the two
// that only their factory interfaces make.
const ObjectCase object_cases[] = {
    {"Graphics", WinRT::RuntimeClass_Graphics, WinRT::__IGraphicsPublicNonVirtuals::iid, true,
     activated<WinRT::RuntimeClass_Graphics>},
    {"GlyphRun", WinRT::RuntimeClass_GlyphRun, WinRT::__IGlyphRunPublicNonVirtuals::iid, false,
     activated<WinRT::RuntimeClass_GlyphRun>},
    {"LayerParameters", WinRT::RuntimeClass_LayerParameters, WinRT::__ILayerParametersPublicNonVirtuals::iid,
     false, activated<WinRT::RuntimeClass_LayerParameters>},
    {"PathGeometry", WinRT::RuntimeClass_PathGeometry, WinRT::__IPathGeometryPublicNonVirtuals::iid, true,
     activated<WinRT::RuntimeClass_PathGeometry>},
    {"GraphicBrush", WinRT::RuntimeClass_GraphicBrush, WinRT::__IGraphicBrushPublicNonVirtuals::iid, true,
     activated<WinRT::RuntimeClass_GraphicBrush>},
    {"Matrix", WinRT::RuntimeClass_Matrix, WinRT::__IMatrixPublicNonVirtuals::iid, false, identity_matrix},
    {"ImageFactory", WinRT::RuntimeClass_ImageFactory, WinRT::__IImageFactoryPublicNonVirtuals::iid, true,
     activated<WinRT::RuntimeClass_ImageFactory>},
    {"PixelFormat", WinRT::RuntimeClass_PixelFormat, WinRT::__IPixelFormatPublicNonVirtuals::iid, false,
     activated<WinRT::RuntimeClass_PixelFormat>},
    {"TextFormat", WinRT::RuntimeClass_TextFormat, WinRT::__ITextFormatPublicNonVirtuals::iid, false,
     activated<WinRT::RuntimeClass_TextFormat>},
    {"TextLayout1", WinRT::RuntimeClass_TextLayout1, WinRT::__ITextLayout1PublicNonVirtuals::iid, false,
     layout1_without_layout},
    {"TextLayout", WinRT::RuntimeClass_TextLayout, WinRT::__ITextLayoutPublicNonVirtuals::iid, false,
     activated<WinRT::RuntimeClass_TextLayout>},
};

// Each test starts with object_ as its one strong reference. The weak reference tests depend on
// that: they reset object_ and expect the object to be gone.
class EveryObject : public ComponentTest, public ::testing::WithParamInterface<ObjectCase> {
 protected:
  void SetUp() override {
    object_ = GetParam().make();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use object_
    // without checking it.
    ASSERT_TRUE(object_);
  }
  void TearDown() override {
    // The fixture's members are destroyed only after TearDown has returned, so without this reset
    // the object would still be alive while the base TearDown runs.
    object_.reset();
    ComponentTest::TearDown();
  }

  ComPtr<IInspectable> object_;
};

// COM defines identity through IUnknown: two pointers mean the same object exactly when both give
// the same IUnknown pointer. The interface pointers themselves may differ, so the test compares
// identity_of for each answer and not the answers.
TEST_P(EveryObject, AnswersItsInterfacesWithOneIdentity) {
  IUnknown* const identity = identity_of(object_.get());
  for (const IID& iid : {IUnknown::iid, IInspectable::iid, GetParam().default_interface, IAgileObject::iid,
                         IWeakReferenceSource::iid}) {
    ComPtr<IUnknown> answered;
    ASSERT_EQ(object_->QueryInterface(iid, answered.put_void()), S_OK) << ::testing::PrintToString(iid);
    ASSERT_TRUE(answered);
    EXPECT_EQ(identity_of(answered.get()), identity) << ::testing::PrintToString(iid);
  }
}

// Here the raw pointers are compared, not the identities, which is stricter: asking for
// IInspectable must give the very pointer of the default interface. Both fit a
// ComPtr<IInspectable> because Windows Runtime interfaces derive from IInspectable.
TEST_P(EveryObject, InspectableIsTheDefaultInterface) {
  ComPtr<IInspectable> inspectable, default_interface;
  ASSERT_EQ(object_->QueryInterface(IInspectable::iid, inspectable.put_void()), S_OK);
  ASSERT_EQ(object_->QueryInterface(GetParam().default_interface, default_interface.put_void()), S_OK);
  EXPECT_EQ(inspectable.get(), default_interface.get());
}

// An aggregated marshaler must pass its IUnknown calls on to the object that contains it. The test
// checks this twice: by identity, and by letting the IMarshal pointer alone keep the object alive.
TEST_P(EveryObject, MarshalsThroughTheAggregatedMarshalerWhoseIUnknownIsTheObject) {
  ComPtr<IMarshal> marshal;
  ASSERT_EQ(object_->QueryInterface(IMarshal::iid, marshal.put_void()), S_OK);
  ASSERT_TRUE(marshal);
  EXPECT_EQ(identity_of(marshal.get()), identity_of(object_.get()));
  CLSID unmarshal_class{};
  // For an in-process context the free-threaded marshaler names itself as the unmarshal class,
  // which means that other apartments receive the direct pointer and no proxy. A different class
  // here would mean that calls go through a proxy.
  EXPECT_EQ(marshal->GetUnmarshalClass(IInspectable::iid, object_.get(), MSHCTX_INPROC, nullptr,
                                       MSHLFLAGS_NORMAL, &unmarshal_class),
            S_OK);
  EXPECT_EQ(unmarshal_class, CLSID_InProcFreeMarshaler);

  // A reference through IMarshal is a reference to the object itself.
  ComPtr<IWeakReference> weak;
  ASSERT_EQ(object_.as<IWeakReferenceSource>()->GetWeakReference(weak.put()), S_OK);
  // From here on marshal holds the only strong reference. The weak reference had to be fetched
  // first, because it is the only way left to ask whether the object lives.
  object_.reset();
  ComPtr<IInspectable> resolved;
  EXPECT_EQ(weak->Resolve(IInspectable::iid, resolved.put()), S_OK);
  EXPECT_TRUE(resolved) << "the marshaler's reference keeps the object alive";
  // resolved is a strong reference too, so both it and marshal must go before the object can die
  // and the next Resolve can give null.
  resolved.reset();
  marshal.reset();
  EXPECT_EQ(weak->Resolve(IInspectable::iid, resolved.put()), S_OK);
  EXPECT_FALSE(resolved);
}

TEST_P(EveryObject, AnswersIClosableOnlyWhenItHasADestructor) {
  // The sentinel tells a refusal that writes null from one that leaves the out value alone. A
  // variable that started as null would look the same in both cases.
  void* closable = sentinel_pointer<void>();
  const HRESULT hr = object_->QueryInterface(IClosable::iid, &closable);
  if (GetParam().closable) {
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(identity_of(static_cast<IClosable*>(closable)), identity_of(object_.get()));
    // The successful QueryInterface put a reference into a raw pointer, which nothing releases
    // automatically. Without this call the object would outlive TearDown.
    static_cast<IClosable*>(closable)->Release();
  } else {
    EXPECT_EQ(hr, E_NOINTERFACE);
    EXPECT_EQ(closable, nullptr);
  }
}

TEST_P(EveryObject, RefusesInterfacesItDoesNotHave) {
  // Besides the unknown IID, these are interfaces that belong elsewhere: IActivationFactory to the
  // factories, and IWeakReference to the separate object that GetWeakReference returns, not to its
  // source.
  for (const IID& iid : {unknown_iid, IActivationFactory::iid, IWeakReference::iid,
                         WinRT::__IGeometryPublicNonVirtuals::iid}) {
    void* answered = sentinel_pointer<void>();
    EXPECT_EQ(object_->QueryInterface(iid, &answered), E_NOINTERFACE) << ::testing::PrintToString(iid);
    EXPECT_EQ(answered, nullptr);
  }
}

// Comparing vectors checks order and number as well as content: three entries for a closable
// class, two for the others. IAgileObject and IMarshal are answered by QueryInterface but must not
// appear in the list.
TEST_P(EveryObject, ListsDefaultInterfaceThenIClosableThenIWeakReferenceSource) {
  std::vector<IID> expected = {GetParam().default_interface};
  if (GetParam().closable) expected.push_back(IClosable::iid);
  expected.push_back(IWeakReferenceSource::iid);
  EXPECT_EQ(iids_of(object_.get()), expected);
}

TEST_P(EveryObject, NamesItsClassAndReportsBaseTrust) {
  EXPECT_EQ(class_name_of(object_.get()), GetParam().class_id);
  // The variable starts at a value other than the expected one, so a call that succeeds without
  // writing the level is caught.
  TrustLevel level = FullTrust;
  EXPECT_EQ(object_->GetTrustLevel(&level), S_OK);
  EXPECT_EQ(level, BaseTrust);
}

TEST_P(EveryObject, WeakReferenceResolvesWhileAliveAndToNullAfterTheFinalRelease) {
  ComPtr<IWeakReference> weak;
  ASSERT_EQ(object_.as<IWeakReferenceSource>()->GetWeakReference(weak.put()), S_OK);
  ASSERT_TRUE(weak);

  ComPtr<IInspectable> resolved;
  ASSERT_EQ(weak->Resolve(GetParam().default_interface, resolved.put()), S_OK);
  EXPECT_EQ(resolved.get(), object_.get());
  // While object_ and resolved both hold the object the count is 2, and after the reset it must be
  // 1. The weak reference adds nothing to this count.
  const ULONG count_while_resolved = reference_count(object_.get());
  resolved.reset();
  EXPECT_EQ(reference_count(object_.get()), count_while_resolved - 1)
      << "resolving leaves no reference behind";

  IInspectable* refused = sentinel_pointer<IInspectable>();
  // The object is still alive here, so an interface it lacks gives E_NOINTERFACE. After the final
  // release Resolve gives S_OK with null instead, so a client has to check the pointer as well as
  // the result.
  EXPECT_EQ(weak->Resolve(unknown_iid, &refused), E_NOINTERFACE);
  EXPECT_EQ(refused, nullptr);

  object_.reset();
  IInspectable* after = sentinel_pointer<IInspectable>();
  EXPECT_EQ(weak->Resolve(IInspectable::iid, &after), S_OK);
  EXPECT_EQ(after, nullptr);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "the weak reference's code lives in the module";
  weak.reset();
  // S_OK requires that nothing counted by the module is left, so this test must not hold any other
  // pointer to an object of the component at this point.
  EXPECT_EQ(DllCanUnloadNow(), S_OK) << "a weak reference does not keep the object alive";
}

TEST_P(EveryObject, RefusesNullOutPointers) {
  ULONG count = 0;
  IID* iids = nullptr;
  EXPECT_EQ(object_->QueryInterface(IInspectable::iid, nullptr), E_POINTER);
  // GetIids has two out-pointers. Each is passed as null while the other is valid, so a check that
  // covers just one of them fails here.
  EXPECT_EQ(object_->GetIids(nullptr, &iids), E_POINTER);
  EXPECT_EQ(object_->GetIids(&count, nullptr), E_POINTER);
  EXPECT_EQ(object_->GetRuntimeClassName(nullptr), E_POINTER);
  EXPECT_EQ(object_->GetTrustLevel(nullptr), E_POINTER);
  const ComPtr<IWeakReferenceSource> source = object_.as<IWeakReferenceSource>();
  EXPECT_EQ(source->GetWeakReference(nullptr), E_POINTER);
  ComPtr<IWeakReference> weak;
  ASSERT_EQ(source->GetWeakReference(weak.put()), S_OK);
  EXPECT_EQ(weak->Resolve(IInspectable::iid, nullptr), E_POINTER);
  EXPECT_EQ(weak->QueryInterface(IWeakReference::iid, nullptr), E_POINTER);
}

// The row name becomes the end of the test name, as in
// ObjectModel/EveryObject.NamesItsClassAndReportsBaseTrust/Matrix. GoogleTest needs these names to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ObjectModel, EveryObject, ::testing::ValuesIn(object_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Factories are built on the same object base.
TEST_F(ComponentTest, FactoriesShareTheObjectModel) {
  // The loop takes its names from the component's own list and not from object_cases, so it also
  // reaches factories of classes that the table has no row for. The trace adds the class name to a
  // failure message.
  for (const std::u16string_view class_id : WinRT::RuntimeClassNames) {
    SCOPED_TRACE(ascii(class_id));
    ComPtr<IActivationFactory> factory = factory_of(class_id);
    ASSERT_TRUE(factory);
    IUnknown* const identity = identity_of(factory.get());
    for (const IID& iid : {IAgileObject::iid, IMarshal::iid, IWeakReferenceSource::iid}) {
      ComPtr<IUnknown> answered;
      ASSERT_EQ(factory->QueryInterface(iid, answered.put_void()), S_OK) << ::testing::PrintToString(iid);
      EXPECT_EQ(identity_of(answered.get()), identity);
    }
    void* closable = sentinel_pointer<void>();
    // This holds for the factories of closable classes too: a GraphicBrush answers IClosable, but
    // its factory does not.
    EXPECT_EQ(factory->QueryInterface(IClosable::iid, &closable), E_NOINTERFACE);
    EXPECT_EQ(closable, nullptr);

    ComPtr<IWeakReference> weak;
    ASSERT_EQ(factory.as<IWeakReferenceSource>()->GetWeakReference(weak.put()), S_OK);
    factory.reset();
    ComPtr<IInspectable> resolved;
    // The local pointer was the only reference the test held, so a null result also shows that
    // nothing in the module keeps the factory alive. A factory cached with a strong reference
    // would still resolve here.
    EXPECT_EQ(weak->Resolve(IActivationFactory::iid, resolved.put()), S_OK);
    EXPECT_FALSE(resolved);
  }
}

// Objects are agile: clients on any thread count references and resolve weak ones.
TEST_F(ComponentTest, ReferenceCountsAndWeakResolutionHoldUpAcrossThreads) {
  const ComPtr<IInspectable> brush = activate<IInspectable>(WinRT::RuntimeClass_GraphicBrush);
  ASSERT_TRUE(brush);
  ComPtr<IWeakReference> weak;
  ASSERT_EQ(brush.as<IWeakReferenceSource>()->GetWeakReference(weak.put()), S_OK);
  // The threads count failures here and the main thread checks the sum after the joins. As brush
  // is held for the whole test, not one of the 8 x 5000 = 40000 calls to Resolve may come back
  // empty.
  std::atomic<int> unresolved{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 5000; ++i) {
        // The plain AddRef and Release run around Resolve so that both ways of changing the count
        // compete between threads.
        brush->AddRef();
        ComPtr<IInspectable> resolved;
        if (weak->Resolve(IInspectable::iid, resolved.put()) != S_OK || !resolved) ++unresolved;
        brush->Release();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(unresolved, 0);
  // Only brush is left, so the count must be exactly 1. An increment or decrement lost between
  // threads would show here as a different number.
  EXPECT_EQ(reference_count(brush.get()), 1u);
}

// Each round makes a new object and lets one thread resolve it repeatedly while the main thread
// drops its reference. Many rounds are needed because the point where the two meet depends on
// scheduling.
TEST_F(ComponentTest, WeakResolutionRacingTheFinalReleaseNeverRevivesTheObject) {
  for (int round = 0; round < 200; ++round) {
    ComPtr<IInspectable> record = activate<IInspectable>(WinRT::RuntimeClass_LayerParameters);
    ASSERT_TRUE(record);
    ComPtr<IWeakReference> weak;
    ASSERT_EQ(record.as<IWeakReferenceSource>()->GetWeakReference(weak.put()), S_OK);
    std::atomic<bool> started{false};
    std::thread resolver([&] {
      started = true;
      // Each resolved pointer is a strong reference until the end of its pass, so the final
      // release can happen on either thread. The loop ends because, once record is reset and this
      // pass's reference is gone, the next Resolve must give null.
      for (;;) {
        ComPtr<IInspectable> resolved;
        ASSERT_EQ(weak->Resolve(IInspectable::iid, resolved.put()), S_OK);
        if (!resolved) return;
      }
    });
    while (!started) std::this_thread::yield();
    // The wait on started makes sure that the resolver is already running, so this release can
    // fall in the middle of its calls.
    record.reset();
    resolver.join();
    ComPtr<IInspectable> after;
    // Once Resolve has given null it must go on doing so. A pointer here would mean that an object
    // whose count had reached zero was brought back.
    EXPECT_EQ(weak->Resolve(IInspectable::iid, after.put()), S_OK);
    EXPECT_FALSE(after);
    weak.reset();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
  }
}

// The module's counts stay exact while sixteen threads make and release objects at once,
// half of them released by another thread than the one that made them.
TEST_F(ComponentTest, ObjectCountsStayExactAcrossThreadsThatMakeAndRelease) {
  constexpr int thread_count = 16, per_thread = 2000;
  // The outer vector gets its full size before the threads start and is not resized later. Each
  // thread touches one inner vector in each phase, so no lock is needed.
  std::vector<std::vector<ComPtr<IInspectable>>> kept(thread_count);
  // Runs work(t) for t from 0 to 15 and returns when all have finished. The joins also make what
  // the first phase stored in kept visible to the threads of the second.
  const auto on_every_thread = [&](auto work) {
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) threads.emplace_back(work, t);
    for (std::thread& thread : threads) thread.join();
  };
  on_every_thread([&](int t) {
    for (int i = 0; i < per_thread; ++i) {
      // The offset t makes the threads work on different classes at the same time. With 11 rows, t
      // = 3 and i = 9 give 12 % 11 = 1, the GlyphRun row.
      ComPtr<IInspectable> object = object_cases[(t + i) % std::size(object_cases)].make();
      ComPtr<IWeakReference> weak;
      ASSERT_EQ(object.as<IWeakReferenceSource>()->GetWeakReference(weak.put()), S_OK);
      // Odd values of i are kept, 1000 for each thread and 16000 in all. The others are released
      // at the end of this pass, on the thread that made them.
      if (i % 2) kept[t].push_back(std::move(object));
    }
  });
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "half the objects are still held";
  // Each thread empties its neighbour's vector, and the last wraps round: (15 + 1) % 16 = 0. Every
  // vector is therefore cleared exactly once, by a thread that did not fill it.
  on_every_thread([&](int t) { kept[(t + 1) % thread_count].clear(); });
  EXPECT_EQ(DllCanUnloadNow(), S_OK);

  // One object made on a thread that has ended: held, then only its weak reference, then nothing.
  ComPtr<IInspectable> survivor;
  ComPtr<IWeakReference> weak;
  // The thread is joined at once, so it has ended before the checks below. The module's count must
  // not depend on the thread that made the object still running.
  std::thread([&] {
    survivor = activate<IInspectable>(WinRT::RuntimeClass_GraphicBrush);
    ASSERT_EQ(survivor.as<IWeakReferenceSource>()->GetWeakReference(weak.put()), S_OK);
  }).join();
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "one object lives";
  survivor.reset();
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "its weak reference lives";
  weak.reset();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

// The classes with a destructor, each with one member that has a result.
struct ClosableCase {
  std::string_view name;
  std::u16string_view class_id;
  // Calls the member with its out value pre-filled; reports whether the value is still the pre-filled one.
  std::function<HRESULT(IInspectable*, bool& untouched)> call_member;
};

// These four classes are the ones marked closable in object_cases. A new class with a destructor
// needs a row in both tables.
const ClosableCase closable_cases[] = {
    {"GraphicBrush", WinRT::RuntimeClass_GraphicBrush,
     [](IInspectable* object, bool& untouched) {
       constexpr float prefilled = -123.5f;
       // The value is exact in a float and is only copied, so comparing it with == is reliable.
       float opacity = prefilled;
       const HRESULT hr = ComPtr(object).as<WinRT::__IGraphicBrushPublicNonVirtuals>()->get_Opacity(&opacity);
       untouched = opacity == prefilled;
       return hr;
     }},
    {"Graphics", WinRT::RuntimeClass_Graphics,
     [](IInspectable* object, bool& untouched) {
       auto* collection = sentinel_pointer<WinRT::__IFontCollectionPublicNonVirtuals>();
       const HRESULT hr =
           ComPtr(object).as<WinRT::__IGraphicsPublicNonVirtuals>()->GetSystemFontCollection(0, &collection);
       untouched = collection == sentinel_pointer<WinRT::__IFontCollectionPublicNonVirtuals>();
       // Only a successful call puts a real pointer here. After a failure collection may still be
       // the sentinel, which must not be dereferenced.
       if (SUCCEEDED(hr)) collection->Release();
       return hr;
     }},
    {"PathGeometry", WinRT::RuntimeClass_PathGeometry,
     [](IInspectable* object, bool& untouched) {
       constexpr std::uint32_t prefilled = 0xDEADBEEF;
       std::uint32_t segments = prefilled;
       const HRESULT hr =
           ComPtr(object).as<WinRT::__IPathGeometryPublicNonVirtuals>()->GetSegmentCount(&segments);
       untouched = segments == prefilled;
       return hr;
     }},
    {"ImageFactory", WinRT::RuntimeClass_ImageFactory,
     [](IInspectable* object, bool& untouched) {
       auto* palette = sentinel_pointer<WinRT::__IPalettePublicNonVirtuals>();
       const HRESULT hr =
           ComPtr(object).as<WinRT::__IImageFactoryPublicNonVirtuals>()->CreatePalette(&palette);
       untouched = palette == sentinel_pointer<WinRT::__IPalettePublicNonVirtuals>();
       if (hr == S_OK) palette->Release();  // made while the factory was open
       return hr;
     }},
};

// The fixture holds two strong references to one object, object_ and closable_. A test that wants
// the object to die has to reset both.
class ClosableObject : public ComponentTest, public ::testing::WithParamInterface<ClosableCase> {
 protected:
  void SetUp() override {
    object_ = activate<IInspectable>(GetParam().class_id);
    ASSERT_TRUE(object_);
    closable_ = object_.as<IClosable>();
    ASSERT_TRUE(closable_);
  }
  void TearDown() override {
    closable_.reset();
    object_.reset();
    ComponentTest::TearDown();
  }

  ComPtr<IInspectable> object_;
  ComPtr<IClosable> closable_;
};

TEST_P(ClosableObject, MembersFailWithClosedAfterCloseAndLeaveTheOutValueUntouched) {
  bool untouched = false;
  // The test asks only for something other than RO_E_CLOSED, because an open object may fail for
  // another reason: GetSegmentCount, for one, is expected to give E_NOTIMPL.
  EXPECT_NE(GetParam().call_member(object_.get(), untouched), RO_E_CLOSED) << "not closed yet";
  ASSERT_EQ(closable_->Close(), S_OK);
  untouched = false;
  EXPECT_EQ(GetParam().call_member(object_.get(), untouched), RO_E_CLOSED);
  // A pending member clears its result when it fails, but a closed object must leave it alone. The
  // closed check therefore has to come before anything is written to the out value.
  EXPECT_TRUE(untouched);
}

TEST_P(ClosableObject, SecondCloseSucceedsAndChangesNothing) {
  ASSERT_EQ(closable_->Close(), S_OK);
  EXPECT_EQ(closable_->Close(), S_OK);
  bool untouched = false;
  EXPECT_EQ(GetParam().call_member(object_.get(), untouched), RO_E_CLOSED);
  EXPECT_TRUE(untouched);
}

TEST_P(ClosableObject, RemainsAnObjectAfterClose) {
  ASSERT_EQ(closable_->Close(), S_OK);
  const ULONG count = reference_count(object_.get());
  // AddRef and Release return the new count. With object_ and closable_ holding the object it goes
  // from 2 to 3 and back to 2, so Close must not have changed the counting.
  EXPECT_EQ(object_->AddRef(), count + 1);
  EXPECT_EQ(object_->Release(), count);
  ComPtr<IUnknown> agile;
  EXPECT_EQ(object_->QueryInterface(IAgileObject::iid, agile.put_void()), S_OK);
  // The three are the default interface, IClosable and IWeakReferenceSource, the same list as
  // before Close.
  EXPECT_EQ(iids_of(object_.get()).size(), 3u);
  EXPECT_EQ(class_name_of(object_.get()), GetParam().class_id);
  TrustLevel level = FullTrust;
  EXPECT_EQ(object_->GetTrustLevel(&level), S_OK);
  EXPECT_EQ(level, BaseTrust);

  ComPtr<IWeakReference> weak;
  ASSERT_EQ(object_.as<IWeakReferenceSource>()->GetWeakReference(weak.put()), S_OK);
  ComPtr<IInspectable> resolved;
  EXPECT_EQ(weak->Resolve(IInspectable::iid, resolved.put()), S_OK);
  EXPECT_EQ(resolved.get(), object_.get()) << "a closed object is still alive";
}

TEST_P(ClosableObject, FinalReleaseAfterCloseFreesTheObject) {
  ComPtr<IWeakReference> weak;
  ASSERT_EQ(object_.as<IWeakReferenceSource>()->GetWeakReference(weak.put()), S_OK);
  ASSERT_EQ(closable_->Close(), S_OK);
  // closable_ counts as a reference to the same object, so resetting object_ alone would leave it
  // alive and Resolve would still succeed.
  closable_.reset();
  object_.reset();
  ComPtr<IInspectable> resolved;
  EXPECT_EQ(weak->Resolve(IInspectable::iid, resolved.put()), S_OK);
  EXPECT_FALSE(resolved);
}

INSTANTIATE_TEST_SUITE_P(ObjectModel, ClosableObject, ::testing::ValuesIn(closable_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Members with a result refuse a null out-pointer instead of writing through it.
struct NullOutCase {
  std::string_view name;
  std::function<HRESULT()> call;
};

// Each row makes its object inside the lambda, so that this happens when the test runs and not
// while the table is being initialized.
const NullOutCase null_out_cases[] = {
    {"ActivateInstance",
     [] { return factory_of(WinRT::RuntimeClass_GraphicBrush)->ActivateInstance(nullptr); }},
    {"RefusedActivateInstance",
     [] { return factory_of(WinRT::RuntimeClass_Layer)->ActivateInstance(nullptr); }},
    {"FactoryConstructor",
     [] {
       return factory_interface<WinRT::__IGraphicBrushFactory>(WinRT::RuntimeClass_GraphicBrush)
           ->CreateInstance1({255, 0, 0, 0}, nullptr);
     }},
    {"ValueGetter",
     [] { return identity_matrix().as<WinRT::__IMatrixPublicNonVirtuals>()->get_M11(nullptr); }},
    {"StructGetter",
     [] {
       return activate<WinRT::__ILayerParametersPublicNonVirtuals>(WinRT::RuntimeClass_LayerParameters)
           ->get_ContentBounds(nullptr);
     }},
    {"ReferenceGetter",
     [] {
       return activate<WinRT::__ILayerParametersPublicNonVirtuals>(WinRT::RuntimeClass_LayerParameters)
           ->get_MaskTransform(nullptr);
     }},
    {"StringGetter",
     [] {
       return activate<WinRT::__ITextFormatPublicNonVirtuals>(WinRT::RuntimeClass_TextFormat)
           ->get_FontFamilyName(nullptr);
     }},
    {"ArrayGetterCount",
     [] {
       // The two array rows each pass one null and one valid pointer, so the count and the
       // elements are checked separately.
       std::int16_t* items = nullptr;
       return activate<WinRT::__IGlyphRunPublicNonVirtuals>(WinRT::RuntimeClass_GlyphRun)
           ->get_GlyphIndices(nullptr, &items);
     }},
    {"ArrayGetterElements",
     [] {
       std::uint32_t count = 0;
       return activate<WinRT::__IGlyphRunPublicNonVirtuals>(WinRT::RuntimeClass_GlyphRun)
           ->get_GlyphAdvances(&count, nullptr);
     }},
    {"Static",
     [] {
       return factory_interface<WinRT::__IPixelFormatStatics>(WinRT::RuntimeClass_PixelFormat)
           ->GetStride(GUID{}, 1, nullptr);
     }},
    {"PendingMember",
     [] {
       return activate<WinRT::__IGraphicsPublicNonVirtuals>(WinRT::RuntimeClass_Graphics)
           ->GetSystemFontCollection(0, nullptr);
     }},
};

class NullOutPointer : public ComponentTest, public ::testing::WithParamInterface<NullOutCase> {};

TEST_P(NullOutPointer, IsRefused) { EXPECT_EQ(GetParam().call(), E_POINTER); }

INSTANTIATE_TEST_SUITE_P(ObjectModel, NullOutPointer, ::testing::ValuesIn(null_out_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessalind::testing
