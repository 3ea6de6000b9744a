// The projection's description of the classes against the interfaces themselves: every
// member of every default, factory and statics interface is projected exactly once, in
// the interface's order, and every class the component answers for is described.
//
// A member's place in its interface's table is read from its member pointer: under the
// Itanium C++ ABI (g++ and clang on Linux) a pointer to a virtual member holds one plus
// the member's byte offset in the table.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "tests/projection/projection_test.h"

namespace tessalind::testing {
namespace {

template <typename Member>
std::ptrdiff_t slot_of(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t representation[2];
  std::memcpy(representation, &member, sizeof member);
  EXPECT_EQ(representation[0] & 1, 1) << "not a virtual member";
  return (representation[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// A member added after all of I's: its slot is the size of I's table.
template <typename I>
struct EndOfTable : I {
  virtual void end_of_table() = 0;
};

struct Coverage {
  IID iid;
  std::ptrdiff_t table_size;
  std::vector<std::ptrdiff_t> projected;  // slots, in the description's order
};

struct Description {
  std::vector<std::string> classes;
  std::set<std::string> closable;
  std::set<std::string> activatable;
  std::map<std::string, Coverage> interfaces;

  template <typename I>
  Coverage& interface(const std::string& name) {
    return interfaces.try_emplace(name, Coverage{I::iid, slot_of(&EndOfTable<I>::end_of_table), {}})
        .first->second;
  }
  template <typename I, typename Member>
  void member(const std::string& name, Member member) {
    interface<I>(name).projected.push_back(slot_of(member));
  }
};

#define DEFAULT_INTERFACE(C) ::ABI::Quorvantel::Tessalind::WinRT::__I##C##PublicNonVirtuals
#define FACTORY_INTERFACE(C) ::ABI::Quorvantel::Tessalind::WinRT::__I##C##Factory
#define STATICS_INTERFACE(C) ::ABI::Quorvantel::Tessalind::WinRT::__I##C##Statics

Description read_description() {
  Description d;
#define TESSALIND_CLASS(C) \
  d.classes.push_back(#C); \
  d.interface<DEFAULT_INTERFACE(C)>("__I" #C "PublicNonVirtuals");
#define TESSALIND_CLOSABLE_CLASS(C) \
  TESSALIND_CLASS(C)                \
  d.closable.insert(#C);
#define TESSALIND_END(C)
#define TESSALIND_ACTIVATABLE(C) d.activatable.insert(#C);
#define TESSALIND_CONSTRUCTOR(C, Member, N) \
  d.member<FACTORY_INTERFACE(C)>("__I" #C "Factory", &FACTORY_INTERFACE(C)::Member);
#define TESSALIND_STATIC_GET(C, P) \
  d.member<STATICS_INTERFACE(C)>("__I" #C "Statics", &STATICS_INTERFACE(C)::get_##P);
#define TESSALIND_STATIC(C, Member, N) \
  d.member<STATICS_INTERFACE(C)>("__I" #C "Statics", &STATICS_INTERFACE(C)::Member);
#define TESSALIND_GET(C, P) \
  d.member<DEFAULT_INTERFACE(C)>("__I" #C "PublicNonVirtuals", &DEFAULT_INTERFACE(C)::get_##P);
#define TESSALIND_PUT(C, P) \
  d.member<DEFAULT_INTERFACE(C)>("__I" #C "PublicNonVirtuals", &DEFAULT_INTERFACE(C)::put_##P);
#define TESSALIND_METHOD(C, Member, N) \
  d.member<DEFAULT_INTERFACE(C)>("__I" #C "PublicNonVirtuals", &DEFAULT_INTERFACE(C)::Member);
#include "scripts/projection/runtime_classes.inc"
#undef TESSALIND_CLASS
#undef TESSALIND_CLOSABLE_CLASS
#undef TESSALIND_END
#undef TESSALIND_ACTIVATABLE
#undef TESSALIND_CONSTRUCTOR
#undef TESSALIND_STATIC_GET
#undef TESSALIND_STATIC
#undef TESSALIND_GET
#undef TESSALIND_PUT
#undef TESSALIND_METHOD
  return d;
}

std::string short_name(std::u16string_view class_id) {
  const std::u16string_view name = class_id.substr(class_id.rfind(u'.') + 1);
  return std::string(name.begin(), name.end());
}

std::vector<IID> iids_of(IInspectable* object) {
  ULONG count = 0;
  IID* iids = nullptr;
  EXPECT_EQ(object->GetIids(&count, &iids), S_OK);
  std::vector<IID> result(iids, iids + count);
  CoTaskMemFree(iids);
  return result;
}

TEST_F(ProjectionTest, EveryMemberOfEveryInterfaceIsProjectedOnceInOrder) {
  const Description d = read_description();
  for (const auto& [name, coverage] : d.interfaces) {
    std::vector<std::ptrdiff_t> expected(static_cast<std::size_t>(coverage.table_size - 6));
    std::iota(expected.begin(), expected.end(), 6);  // after IUnknown's and IInspectable's members
    EXPECT_EQ(coverage.projected, expected) << name;
  }
}

TEST_F(ProjectionTest, EveryClassOfTheComponentIsDescribedOnce) {
  const Description d = read_description();
  std::vector<std::string> described = d.classes, component;
  for (std::u16string_view class_id : ABI::Quorvantel::Tessalind::WinRT::RuntimeClassNames)
    component.push_back(short_name(class_id));
  std::sort(described.begin(), described.end());
  std::sort(component.begin(), component.end());
  EXPECT_EQ(described, component);
}

// Each factory lists its factory or statics interface beside IActivationFactory; the
// description projects that interface, whole (checked above).
TEST_F(ProjectionTest, EveryFactoryInterfaceAClassHasIsProjected) {
  const Description d = read_description();
  for (std::u16string_view class_id : ABI::Quorvantel::Tessalind::WinRT::RuntimeClassNames) {
    const string_param name(class_id);
    ComPtr<IActivationFactory> factory;
    ASSERT_EQ(DllGetActivationFactory(name.get(), factory.put()), S_OK);
    for (const IID& iid : iids_of(factory.get())) {
      if (iid == IActivationFactory::iid) continue;
      const bool projected = std::any_of(d.interfaces.begin(), d.interfaces.end(),
                                         [&](const auto& entry) { return entry.second.iid == iid; });
      EXPECT_TRUE(projected) << "a factory interface of " << short_name(class_id) << " is not projected";
    }
  }
}

// For the classes whose objects can be made today: Close() is projected exactly where
// the object answers IClosable, and a default constructor exactly where the factory
// activates.
TEST_F(ProjectionTest, ClosableAndActivatableClassesAreTheComponentsOwn) {
  const Description d = read_description();
  for (std::u16string_view class_id : ABI::Quorvantel::Tessalind::WinRT::RuntimeClassNames) {
    const std::string name = short_name(class_id);
    const string_param class_name(class_id);
    ComPtr<IActivationFactory> factory;
    ASSERT_EQ(DllGetActivationFactory(class_name.get(), factory.put()), S_OK);
    ComPtr<IInspectable> instance;
    const bool activates = SUCCEEDED(factory->ActivateInstance(instance.put()));
    EXPECT_EQ(activates, d.activatable.count(name) == 1) << name;
    if (!activates) continue;
    const std::vector<IID> iids = iids_of(instance.get());
    const bool closable =
        std::find(iids.begin(), iids.end(), ABI::Windows::Foundation::IClosable::iid) != iids.end();
    EXPECT_EQ(closable, d.closable.count(name) == 1) << name;
  }
}

}  // namespace
}  // namespace tessalind::testing
