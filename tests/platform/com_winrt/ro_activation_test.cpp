// Activation of platform classes by class name: what an unknown or missing name gives.

#include <gtest/gtest.h>

#include "tessalind/abi/com_ptr.h"

namespace {

using tessalind::ComPtr;
using tessalind::HString;

TEST(RoActivateInstance, OfAnUnknownClassIsClassNotRegisteredWithANullInstance) {
  HString name(u"Quorvantel.Tessalind.NoSuchClass");
  // Any non-null value will do here: it lets the test see that the failing call clears the out
  // pointer.
  IInspectable* instance = reinterpret_cast<IInspectable*>(std::uintptr_t{0x10});
  EXPECT_EQ(RoActivateInstance(name.get(), &instance), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(instance, nullptr);
}

TEST(RoGetActivationFactory, OfAnUnknownClassIsClassNotRegisteredWithANullFactory) {
  // One letter longer than the name of a real Windows class, so a lookup that matched by prefix
  // would wrongly find a factory.
  HString name(u"Windows.Storage.Streams.InMemoryRandomAccessStreamX");
  void* factory = &factory;
  EXPECT_EQ(RoGetActivationFactory(name.get(), IActivationFactory::iid, &factory), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(factory, nullptr);
}

TEST(RoGetActivationFactory, RefusesANullNameAndANullOut) {
  void* factory = &factory;
  EXPECT_EQ(RoGetActivationFactory(nullptr, IActivationFactory::iid, &factory), E_INVALIDARG);
  EXPECT_EQ(factory, nullptr);
  // The name is a proper one here, so the E_POINTER results below come from the missing out
  // pointer and not from the name.
  HString name(u"Windows.Foundation.PropertyValue");
  EXPECT_EQ(RoGetActivationFactory(name.get(), IActivationFactory::iid, nullptr), E_POINTER);
  EXPECT_EQ(RoActivateInstance(name.get(), nullptr), E_POINTER);
  IInspectable* instance = nullptr;
  EXPECT_EQ(RoActivateInstance(nullptr, &instance), E_INVALIDARG);
}

}  // namespace
