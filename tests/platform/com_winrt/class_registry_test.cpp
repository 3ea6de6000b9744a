// In-process class registration and CoCreateInstanceFromApp.

#include <gtest/gtest.h>

#include <vector>

#include "tessalind/abi/com_ptr.h"
#include "tests/platform/com_winrt/test_objects.h"

namespace {

using tessalind::ComPtr;

// A client-defined interface, so that created objects can be told apart.
struct ITestValue : IUnknown {
  static constexpr IID iid = {0x6B1A3C55, 0x0D4E, 0x4F31, {0x9A, 0x51, 0x22, 0x7E, 0x10, 0x3C, 0x5D, 0x01}};
  virtual int value() = 0;
};

// The fixture registers this class for each test. The identifier below it stays unregistered,
// except in the factory failure test, which registers and revokes it itself.
constexpr CLSID test_clsid = {0x6B1A3C55, 0x0D4E, 0x4F31, {0x9A, 0x51, 0x22, 0x7E, 0x10, 0x3C, 0x5D, 0x02}};
constexpr CLSID unknown_clsid = {
    0x6B1A3C55, 0x0D4E, 0x4F31, {0x9A, 0x51, 0x22, 0x7E, 0x10, 0x3C, 0x5D, 0x03}};

// Answers IUnknown, IAgileObject and ITestValue.
class Product final : public test::CountedObject<ITestValue, IAgileObject> {
 public:
  explicit Product(int value) : value_(value) {}
  // Each interface is a separate base, so the cast has to name the one asked for to return the
  // right pointer. IUnknown is answered through ITestValue, which gives the object one stable
  // identity.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid == IUnknown::iid || riid == ITestValue::iid)
      *object = static_cast<ITestValue*>(this);
    else if (riid == IAgileObject::iid)
      *object = static_cast<IAgileObject*>(this);
    else
      *object = nullptr;
    if (!*object) return E_NOINTERFACE;
    // The pointer handed out carries its own reference, which the caller releases. A refused
    // request returns before this and leaves the count alone.
    AddRef();
    return S_OK;
  }
  int value() override { return value_; }

 private:
  int value_;
};

class ProductFactory final : public test::CountedObject<IClassFactory> {
 public:
  // A failing HRESULT makes CreateInstance return it without making a product; the default S_OK
  // lets creation go on.
  explicit ProductFactory(int value, HRESULT failure = S_OK) : value_(value), failure_(failure) {}
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (riid == IUnknown::iid || riid == IClassFactory::iid) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (FAILED(failure_)) return failure_;
    auto* product = new Product(value_);
    const HRESULT hr = product->QueryInterface(riid, object);
    // Drops the reference the product was born with. After a successful query the caller's
    // reference remains; after a refused one this destroys the product, so nothing leaks.
    product->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  int value_;
  HRESULT failure_;
};

class ClassRegistry : public testing::Test {
 protected:
  void SetUp() override {
    // attach takes over the reference a new object starts with, so the count is 1 here and the
    // registration makes it 2.
    factory_ = ComPtr<ProductFactory>::attach(new ProductFactory(42));
    ASSERT_EQ(CoRegisterInProcessClass(test_clsid, factory_.get()), S_OK);
  }
  void TearDown() override {
    // The result is ignored because some tests have already revoked the class, in which case this
    // reports REGDB_E_CLASSNOTREG.
    CoRevokeInProcessClass(test_clsid);
    // The one reference left is factory_ itself.
    EXPECT_EQ(factory_->count(), 1u) << "the table let go of the factory";
  }

  ComPtr<ProductFactory> factory_;
};

TEST_F(ClassRegistry, RegistrationHoldsAReferenceUntilRevoked) {
  EXPECT_EQ(factory_->count(), 2u);
  EXPECT_EQ(CoRevokeInProcessClass(test_clsid), S_OK);
  EXPECT_EQ(factory_->count(), 1u);
  // A second revocation finds no entry, and it must not release the factory again.
  EXPECT_EQ(CoRevokeInProcessClass(test_clsid), REGDB_E_CLASSNOTREG);
  MULTI_QI result{&IUnknown::iid, nullptr, S_OK};
  EXPECT_EQ(CoCreateInstanceFromApp(test_clsid, nullptr, CLSCTX_INPROC_SERVER, nullptr, 1, &result),
            REGDB_E_CLASSNOTREG);
}

struct RequestCase {
  const char* name;
  std::vector<const IID*> requested;
  HRESULT expected;
  std::vector<HRESULT> expected_per_entry;
};

// Building on the fixture gives each case a fresh registration of the factory that makes products
// with the value 42.
class Requests : public ClassRegistry, public testing::WithParamInterface<RequestCase> {};

TEST_P(Requests, FillEveryEntryAndSummariseTheResult) {
  const RequestCase& c = GetParam();
  std::vector<MULTI_QI> results;
  // Starts pItf at a junk non-null address, never dereferenced, so a refused entry that the call
  // failed to clear would be noticed below.
  for (const IID* iid : c.requested) results.push_back({iid, reinterpret_cast<IUnknown*>(&results), S_OK});
  EXPECT_EQ(CoCreateInstanceFromApp(test_clsid, nullptr, CLSCTX_INPROC_SERVER, nullptr,
                                    static_cast<std::uint32_t>(results.size()), results.data()),
            c.expected);
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].hr, c.expected_per_entry[i]) << "entry " << i;
    // The pointer is set exactly when the entry's own HRESULT succeeded, whatever the overall
    // result says.
    EXPECT_EQ(results[i].pItf != nullptr, SUCCEEDED(c.expected_per_entry[i])) << "entry " << i;
    if (results[i].pItf) {
      ComPtr<ITestValue> value;
      // pItf may be any of the requested interfaces, IAgileObject included, so the value is
      // reached through a query and not a cast.
      ASSERT_EQ(results[i].pItf->QueryInterface(ITestValue::iid, value.put_void()), S_OK);
      EXPECT_EQ(value->value(), 42);
      // Each filled entry holds a reference in a raw pointer, which no ComPtr releases.
      results[i].pItf->Release();
    }
  }
}

// The overall result sums up the entries: S_OK when all succeed, CO_S_NOTALLINTERFACES when some
// do, as with IMarshal refused among three, and E_NOINTERFACE when none does.
// CO_S_NOTALLINTERFACES is a success code, so a caller testing just SUCCEEDED still has to look at
// each entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, Requests,
    testing::Values(
        RequestCase{"All", {&IUnknown::iid, &ITestValue::iid, &IAgileObject::iid}, S_OK, {S_OK, S_OK, S_OK}},
        RequestCase{"Some",
                    {&ITestValue::iid, &IMarshal::iid, &IAgileObject::iid},
                    CO_S_NOTALLINTERFACES,
                    {S_OK, E_NOINTERFACE, S_OK}},
        RequestCase{
            "None", {&IMarshal::iid, &IInspectable::iid}, E_NOINTERFACE, {E_NOINTERFACE, E_NOINTERFACE}}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
  const char* name;
  const CLSID* clsid;
  bool with_outer;
  std::uint32_t context;
  HRESULT expected;
};

class Refusals : public ClassRegistry, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, FailEveryEntryWithTheSameResult) {
  const RefusalCase& c = GetParam();
  // Any COM object can act as the outer one, so a spare factory does. Its count is still 1 at the
  // end, which shows that the refused call kept no reference to it.
  ComPtr<ProductFactory> outer = ComPtr<ProductFactory>::attach(new ProductFactory(0));
  MULTI_QI results[2] = {{&IUnknown::iid, nullptr, S_OK}, {&ITestValue::iid, nullptr, S_OK}};
  EXPECT_EQ(
      CoCreateInstanceFromApp(*c.clsid, c.with_outer ? outer.get() : nullptr, c.context, nullptr, 2, results),
      c.expected);
  for (const MULTI_QI& result : results) {
    EXPECT_EQ(result.hr, c.expected);
    EXPECT_EQ(result.pItf, nullptr);
  }
  EXPECT_EQ(outer->count(), 1u);
}

// In the first and last cases the class is reported as not registered, though the last names a
// registered one: its context lacks the in-process flag, and this table serves in-process classes.
// The aggregation case does reach the class and gets CLASS_E_NOAGGREGATION.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    testing::Values(
        RefusalCase{"UnknownClass", &unknown_clsid, false, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
        RefusalCase{"Aggregation", &test_clsid, true, CLSCTX_INPROC_SERVER, CLASS_E_NOAGGREGATION},
        RefusalCase{"OutOfProcessOnly", &test_clsid, false, 0x4, REGDB_E_CLASSNOTREG}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(ClassRegistry, EmptyOrMissingResultsAreInvalidArg) {
  MULTI_QI result{&IUnknown::iid, nullptr, S_OK};
  // A count of zero is refused even with a valid array, and below, a missing array is refused even
  // with a count of one.
  EXPECT_EQ(CoCreateInstanceFromApp(test_clsid, nullptr, CLSCTX_INPROC_SERVER, nullptr, 0, &result),
            E_INVALIDARG);
  EXPECT_EQ(CoCreateInstanceFromApp(test_clsid, nullptr, CLSCTX_INPROC_SERVER, nullptr, 1, nullptr),
            E_INVALIDARG);
  MULTI_QI without_iid{nullptr, nullptr, S_OK};
  EXPECT_EQ(CoCreateInstanceFromApp(test_clsid, nullptr, CLSCTX_INPROC_SERVER, nullptr, 1, &without_iid),
            E_INVALIDARG);
  // With an array to write to, the error also replaces the S_OK in the entry.
  EXPECT_EQ(without_iid.hr, E_INVALIDARG);
  EXPECT_EQ(CoRegisterInProcessClass(unknown_clsid, nullptr), E_INVALIDARG);
}

TEST_F(ClassRegistry, FactoryFailureReachesEveryEntry) {
  ComPtr<ProductFactory> failing = ComPtr<ProductFactory>::attach(new ProductFactory(0, E_OUTOFMEMORY));
  // Uses the other class identifier so that the fixture's registration stays in place for
  // TearDown.
  ASSERT_EQ(CoRegisterInProcessClass(unknown_clsid, failing.get()), S_OK);
  MULTI_QI results[2] = {{&IUnknown::iid, nullptr, S_OK}, {&ITestValue::iid, nullptr, S_OK}};
  EXPECT_EQ(CoCreateInstanceFromApp(unknown_clsid, nullptr, CLSCTX_INPROC_SERVER, nullptr, 2, results),
            E_OUTOFMEMORY);
  EXPECT_EQ(results[0].hr, E_OUTOFMEMORY);
  EXPECT_EQ(results[1].hr, E_OUTOFMEMORY);
  // TearDown revokes test_clsid alone; without this the table would keep the failing factory
  // registered for later tests.
  EXPECT_EQ(CoRevokeInProcessClass(unknown_clsid), S_OK);
  EXPECT_EQ(failing->count(), 1u);
}

TEST_F(ClassRegistry, LaterRegistrationWins) {
  ComPtr<ProductFactory> later = ComPtr<ProductFactory>::attach(new ProductFactory(7));
  // Registering the same class again replaces the entry and does not stack a second one, so the
  // single revocation below also takes the later factory's count back to 1.
  ASSERT_EQ(CoRegisterInProcessClass(test_clsid, later.get()), S_OK);
  EXPECT_EQ(factory_->count(), 1u) << "the replaced factory was released";
  MULTI_QI result{&ITestValue::iid, nullptr, S_OK};
  ASSERT_EQ(CoCreateInstanceFromApp(test_clsid, nullptr, CLSCTX_INPROC_SERVER, nullptr, 1, &result), S_OK);
  // A plain cast is enough here because Product answers this identifier with its ITestValue
  // pointer.
  EXPECT_EQ(static_cast<ITestValue*>(result.pItf)->value(), 7);
  result.pItf->Release();
  EXPECT_EQ(CoRevokeInProcessClass(test_clsid), S_OK);
  EXPECT_EQ(later->count(), 1u);
}

}  // namespace
