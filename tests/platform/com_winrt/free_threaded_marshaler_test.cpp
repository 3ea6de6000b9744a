// The free-threaded marshaler aggregated into a client's object, and in-process
// marshaling through it.

#include <gtest/gtest.h>

#include "tessalind/abi/com_ptr.h"
#include "tests/platform/com_winrt/test_objects.h"

namespace {

using tessalind::ComPtr;

// An agile object as a client writes one: it aggregates the marshaler and passes
// IMarshal queries to it.
class AgileObject final : public test::CountedObject<IAgileObject> {
 public:
  // The member initializers run before this body, so the stored result replaces E_FAIL and the
  // inner pointer is written over null. The object's own count is already 1 here, which makes it
  // valid to hand out `this` as the outer. A constructor cannot return an HRESULT, so the result
  // is kept for created().
  AgileObject() { created_ = CoCreateFreeThreadedMarshaler(this, &marshaler_); }

  // Answers the object's two own interfaces itself and hands IMarshal to the inner object. Both go
  // through the IAgileObject cast, so the identity pointer is the same one that identity()
  // returns.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid == IUnknown::iid || riid == IAgileObject::iid) {
      *object = static_cast<IAgileObject*>(this);
      AddRef();
      return S_OK;
    }
    // No AddRef follows here: the inner's QueryInterface takes the reference, and the IMarshal it
    // returns counts on this outer object. A second AddRef would leave a reference that nobody
    // gives back.
    if (riid == IMarshal::iid && marshaler_) return marshaler_->QueryInterface(riid, object);
    *object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT created() const { return created_; }
  // Borrowed pointer to the inner's own IUnknown, with no reference added. It stays valid as long
  // as the AgileObject does.
  IUnknown* inner() const { return marshaler_; }
  IUnknown* identity() { return static_cast<IAgileObject*>(this); }

 private:
  // Reached through `delete this` in CountedObject::Release when the last outer reference goes.
  // The inner's own IUnknown is counted apart from the outer, so this gives back the one reference
  // that creation returned.
  ~AgileObject() override {
    if (marshaler_) marshaler_->Release();
  }

  HRESULT created_ = E_FAIL;
  IUnknown* marshaler_ = nullptr;
};

class FreeThreadedMarshaler : public testing::Test {
 protected:
  // Leaves the object with a count of 2: one from `new` and one held through marshal_. The counts
  // expected in the tests below start from that number.
  void SetUp() override {
    object_ = new AgileObject;
    ASSERT_EQ(object_->created(), S_OK);
    ASSERT_NE(object_->inner(), nullptr);
    ASSERT_EQ(object_->QueryInterface(IMarshal::iid, marshal_.put_void()), S_OK);
  }
  void TearDown() override {
    // Has to come before the count check, because marshal_ holds a reference on the object. After
    // it, the `new` reference alone should remain, so a leak in a test body shows as a count above
    // 1.
    marshal_.reset();
    EXPECT_EQ(object_->count(), 1u) << "every reference taken during the test was given back";
    object_->Release();
  }

  AgileObject* object_ = nullptr;
  ComPtr<IMarshal> marshal_;
};

// An inner that counted on its outer would form a cycle: the outer holds the inner until its
// destructor, and the destructor could not run while the inner held the outer. The count therefore
// stays at 1, and the single Release reaches 0.
TEST(CoCreateFreeThreadedMarshaler, CreatingTheInnerTakesNoReferenceOnTheOuter) {
  AgileObject* object = new AgileObject;
  ASSERT_EQ(object->created(), S_OK);
  EXPECT_EQ(object->count(), 1u);
  EXPECT_EQ(object->Release(), 0u);
}

TEST(CoCreateFreeThreadedMarshaler, RefusesNullOuterAndNullOut) {
  // A non-null start value makes it visible that the failing call writes null to the out pointer.
  // The value is compared and not dereferenced.
  IUnknown* inner = reinterpret_cast<IUnknown*>(std::uintptr_t{0x10});
  EXPECT_EQ(CoCreateFreeThreadedMarshaler(nullptr, &inner), E_INVALIDARG);
  EXPECT_EQ(inner, nullptr);
  AgileObject* object = new AgileObject;
  EXPECT_EQ(CoCreateFreeThreadedMarshaler(object->identity(), nullptr), E_POINTER);
  object->Release();
}

// The interface pointer comes from the inner, yet its three IUnknown methods act on the outer:
// AddRef goes from 2 to 3, Release back to 2, and a query for IUnknown gives the outer's identity.
TEST_F(FreeThreadedMarshaler, IMarshalCountsOnTheOuterObject) {
  EXPECT_EQ(object_->count(), 2u) << "the IMarshal held by the fixture counts on the outer";
  EXPECT_EQ(marshal_->AddRef(), 3u);
  EXPECT_EQ(marshal_->Release(), 2u);
  ComPtr<IUnknown> identity;
  ASSERT_EQ(marshal_->QueryInterface(IUnknown::iid, identity.put_void()), S_OK);
  EXPECT_EQ(identity.get(), object_->identity()) << "IMarshal's QueryInterface is the outer's";
}

// Calls the inner's own IUnknown directly, past the outer. This is the one pointer whose
// QueryInterface does not delegate, so it must know itself and IMarshal and refuse the rest, even
// IAgileObject, which the outer does support.
TEST_F(FreeThreadedMarshaler, InnerAnswersOnlyItselfAndIMarshal) {
  IUnknown* inner = object_->inner();
  ComPtr<IUnknown> inner_identity;
  ASSERT_EQ(inner->QueryInterface(IUnknown::iid, inner_identity.put_void()), S_OK);
  EXPECT_EQ(inner_identity.get(), inner) << "the inner's own IUnknown, not the outer's";
  ComPtr<IMarshal> marshal;
  ASSERT_EQ(inner->QueryInterface(IMarshal::iid, marshal.put_void()), S_OK);
  // Asking the inner directly gives the same IMarshal pointer that the fixture got through the
  // outer's QueryInterface.
  EXPECT_EQ(marshal.get(), marshal_.get());
  for (const IID& other : {IAgileObject::iid, IInspectable::iid, IStream::iid, IClassFactory::iid}) {
    // Starts as its own address, which is simply a handy non-null value, so that the null check
    // after the refused query means something.
    void* answer = &answer;
    EXPECT_EQ(inner->QueryInterface(other, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
  }
}

// One destination context and whether the marshaler is expected to serve it.
struct ContextCase {
  std::uint32_t context;
  bool in_process;
};

class MarshalContexts : public FreeThreadedMarshaler, public testing::WithParamInterface<ContextCase> {};

// Runs the three marshaling calls with the same context and expects them to agree: all succeed for
// an in-process context, and all return CO_E_NOT_SUPPORTED for the others.
TEST_P(MarshalContexts, OnlyInProcessContextsAreMarshaled) {
  const ContextCase c = GetParam();
  const HRESULT expected = c.in_process ? S_OK : CO_E_NOT_SUPPORTED;
  CLSID clsid{};
  EXPECT_EQ(marshal_->GetUnmarshalClass(IUnknown::iid, nullptr, c.context, nullptr, MSHLFLAGS_NORMAL, &clsid),
            expected);
  if (c.in_process) {
    EXPECT_EQ(clsid, CLSID_InProcFreeMarshaler);
  }
  // Starting at zero lets one comparison cover both outcomes: a served context must set a positive
  // size, a refused one must leave or write zero.
  ULONG size = 0;
  EXPECT_EQ(marshal_->GetMarshalSizeMax(IUnknown::iid, nullptr, c.context, nullptr, MSHLFLAGS_NORMAL, &size),
            expected);
  EXPECT_EQ(size > 0, c.in_process);

  auto* stream = new test::MemoryStream;
  EXPECT_EQ(marshal_->MarshalInterface(stream, IUnknown::iid, nullptr, c.context, nullptr, MSHLFLAGS_NORMAL),
            expected);
  // For a refused context the size is 0, so this also demands that nothing was written to the
  // stream.
  EXPECT_LE(stream->bytes().size(), size) << "the data fits the announced size";
  if (c.in_process) {
    // Marshaling left the stream position behind the data, so it must go back to the start before
    // the data can be read. Releasing the data gives back the object reference it holds; without
    // that, TearDown would find a count of 2 instead of 1.
    stream->rewind();
    EXPECT_EQ(marshal_->ReleaseMarshalData(stream), S_OK);
  }
  stream->Release();
}

INSTANTIATE_TEST_SUITE_P(Contexts, MarshalContexts,
                         testing::Values(ContextCase{MSHCTX_INPROC, true}, ContextCase{MSHCTX_CROSSCTX, true},
                                         ContextCase{MSHCTX_LOCAL, false},
                                         ContextCase{MSHCTX_NOSHAREDMEM, false},
                                         ContextCase{MSHCTX_DIFFERENTMACHINE, false}));

// Follows the one reference that normal marshal data carries: 2 before marshaling, 3 with the data
// written, still 3 once it has moved to the unmarshaled pointer, and 2 after that pointer is
// reset.
TEST_F(FreeThreadedMarshaler, NormalDataCarriesOneReferenceAndUnmarshalsOnce) {
  // attach() takes over the reference that `new` created, so the stream is freed when the pointer
  // leaves scope.
  ComPtr<test::MemoryStream> stream = ComPtr<test::MemoryStream>::attach(new test::MemoryStream);
  ASSERT_EQ(marshal_->MarshalInterface(stream.get(), IAgileObject::iid, object_->identity(), MSHCTX_INPROC,
                                       nullptr, MSHLFLAGS_NORMAL),
            S_OK);
  EXPECT_EQ(object_->count(), 3u) << "the marshal data holds a reference";

  stream->rewind();
  ComPtr<IAgileObject> unmarshaled;
  ASSERT_EQ(marshal_->UnmarshalInterface(stream.get(), IAgileObject::iid, unmarshaled.put_void()), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(unmarshaled.get()), object_->identity()) << "the same object, not a proxy";
  EXPECT_EQ(object_->count(), 3u) << "the data's reference went to the unmarshaled pointer";
  unmarshaled.reset();

  // Reads the same bytes a second time. The bytes are still in the stream, but their reference is
  // spent, so the call must fail rather than hand out a pointer without a reference behind it.
  stream->rewind();
  EXPECT_EQ(marshal_->UnmarshalInterface(stream.get(), IAgileObject::iid, unmarshaled.put_void()),
            CO_E_OBJNOTCONNECTED);
  EXPECT_FALSE(unmarshaled);
}

TEST_F(FreeThreadedMarshaler, ReleaseMarshalDataGivesTheReferenceBackOnce) {
  ComPtr<test::MemoryStream> stream = ComPtr<test::MemoryStream>::attach(new test::MemoryStream);
  ASSERT_EQ(marshal_->MarshalInterface(stream.get(), IUnknown::iid, nullptr, MSHCTX_INPROC, nullptr,
                                       MSHLFLAGS_NORMAL),
            S_OK);
  stream->rewind();
  EXPECT_EQ(marshal_->ReleaseMarshalData(stream.get()), S_OK);
  // Back to the fixture's own two references, as the one held by the data is gone. The second
  // release below must not take another one away.
  EXPECT_EQ(object_->count(), 2u);
  stream->rewind();
  EXPECT_EQ(marshal_->ReleaseMarshalData(stream.get()), CO_E_OBJNOTCONNECTED);
}

// Table-strong data keeps its own reference through repeated unmarshaling, and each result gets a
// further one. It needs an explicit ReleaseMarshalData at the end, or TearDown would still count
// the data's reference.
TEST_F(FreeThreadedMarshaler, TableStrongDataUnmarshalsUntilReleased) {
  ComPtr<test::MemoryStream> stream = ComPtr<test::MemoryStream>::attach(new test::MemoryStream);
  ASSERT_EQ(marshal_->MarshalInterface(stream.get(), IUnknown::iid, nullptr, MSHCTX_INPROC, nullptr,
                                       MSHLFLAGS_TABLESTRONG),
            S_OK);
  for (int i = 0; i < 3; ++i) {
    stream->rewind();
    ComPtr<IUnknown> unmarshaled;
    ASSERT_EQ(marshal_->UnmarshalInterface(stream.get(), IUnknown::iid, unmarshaled.put_void()), S_OK);
    EXPECT_EQ(unmarshaled.get(), object_->identity());
    // Two from the fixture, one for the data and one for this pointer. The pointer is declared
    // inside the loop, so its reference is gone before the next round and the count does not
    // climb.
    EXPECT_EQ(object_->count(), 4u) << "fixture, data and this unmarshaled pointer";
  }
  stream->rewind();
  EXPECT_EQ(marshal_->ReleaseMarshalData(stream.get()), S_OK);
}

TEST_F(FreeThreadedMarshaler, UnmarshalAsksTheObjectForTheRequestedInterface) {
  ComPtr<test::MemoryStream> stream = ComPtr<test::MemoryStream>::attach(new test::MemoryStream);
  ASSERT_EQ(marshal_->MarshalInterface(stream.get(), IUnknown::iid, nullptr, MSHCTX_INPROC, nullptr,
                                       MSHLFLAGS_NORMAL),
            S_OK);
  stream->rewind();
  ComPtr<IStream> wrong;
  // The data was written for IUnknown, and the interface asked for here is one that
  // AgileObject::QueryInterface refuses. The error comes from that query, after the data was
  // recognised.
  EXPECT_EQ(marshal_->UnmarshalInterface(stream.get(), IStream::iid, wrong.put_void()), E_NOINTERFACE);
  EXPECT_FALSE(wrong);
  EXPECT_EQ(object_->count(), 2u) << "the data's reference was still consumed";
}

TEST_F(FreeThreadedMarshaler, MarshalingAnInterfaceTheObjectLacksFails) {
  ComPtr<test::MemoryStream> stream = ComPtr<test::MemoryStream>::attach(new test::MemoryStream);
  EXPECT_EQ(marshal_->MarshalInterface(stream.get(), IStream::iid, nullptr, MSHCTX_INPROC, nullptr,
                                       MSHLFLAGS_NORMAL),
            E_NOINTERFACE);
  // The interface is refused before anything reaches the stream, so a reader cannot find
  // half-written data. TearDown checks that no reference stayed behind either.
  EXPECT_TRUE(stream->bytes().empty());
}

TEST_F(FreeThreadedMarshaler, UnsupportedFlagsAreRefused) {
  ComPtr<test::MemoryStream> stream = ComPtr<test::MemoryStream>::attach(new test::MemoryStream);
  EXPECT_EQ(marshal_->MarshalInterface(stream.get(), IUnknown::iid, nullptr, MSHCTX_INPROC, nullptr,
                                       MSHLFLAGS_TABLEWEAK),
            E_INVALIDARG);
  EXPECT_TRUE(stream->bytes().empty());
}

// Feeds streams that are too short or hold unknown bytes to both readers of marshal data. Both
// must report E_INVALIDARG instead of taking the content for a pointer.
TEST_F(FreeThreadedMarshaler, StreamsWithoutMarshalDataFailCleanly) {
  struct Bytes {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  const Bytes cases[] = {
      {"empty", {}},
      {"truncated", {0x46, 0x54, 0x4D}},
      {"garbage", std::vector<unsigned char>(16, 0x5A)},
  };
  for (const Bytes& c : cases) {
    ComPtr<test::MemoryStream> stream = ComPtr<test::MemoryStream>::attach(new test::MemoryStream);
    // bytes() gives the stream's own vector, so this replaces the content while the position stays
    // at 0, ready for reading.
    stream->bytes() = c.bytes;
    ComPtr<IUnknown> unmarshaled;
    EXPECT_EQ(marshal_->UnmarshalInterface(stream.get(), IUnknown::iid, unmarshaled.put_void()), E_INVALIDARG)
        << c.name;
    EXPECT_FALSE(unmarshaled) << c.name;
    // The failed unmarshal may have read part of the bytes, so the position is reset to give the
    // second call the same input.
    stream->rewind();
    EXPECT_EQ(marshal_->ReleaseMarshalData(stream.get()), E_INVALIDARG) << c.name;
  }
}

TEST_F(FreeThreadedMarshaler, NullArgumentsAreRefused) {
  EXPECT_EQ(
      marshal_->MarshalInterface(nullptr, IUnknown::iid, nullptr, MSHCTX_INPROC, nullptr, MSHLFLAGS_NORMAL),
      E_INVALIDARG);
  ComPtr<test::MemoryStream> stream = ComPtr<test::MemoryStream>::attach(new test::MemoryStream);
  EXPECT_EQ(marshal_->UnmarshalInterface(stream.get(), IUnknown::iid, nullptr), E_POINTER);
  EXPECT_EQ(marshal_->ReleaseMarshalData(nullptr), E_INVALIDARG);
  EXPECT_EQ(marshal_->GetUnmarshalClass(IUnknown::iid, nullptr, MSHCTX_INPROC, nullptr, 0, nullptr),
            E_POINTER);
  // Succeeds with the object still in use: the fixture goes on holding marshal_ and releases it as
  // usual.
  EXPECT_EQ(marshal_->DisconnectObject(0), S_OK);
}

}  // namespace
