// Quorvantel.Tessalind.WinRT: 2D drawing, text and imaging as Windows Runtime classes.
//
// A client asks DllGetActivationFactory for a class's factory by its class name
// (RuntimeClass_Graphics2D, ...), then creates objects with IActivationFactory::
// ActivateInstance or the class's factory interface (QueryInterface on the factory for
// __I<Class>Factory), and calls them through their default interface
// __I<Class>PublicNonVirtuals. Every member returns an HRESULT; a result comes through a
// trailing out-pointer, and an array as (length, elements), result arrays in
// CoTaskMemAlloc storage the caller frees.
//
// IIDs: each interface of the component has as its IID the name-based (version 5, SHA-1)
// UUID of its full name, "Quorvantel.Tessalind.WinRT." followed by the interface name,
// in the Windows Runtime's namespace {11F47AD5-7B73-42C0-ABAE-878B1E16ADEE}: the value of
// tessalind::iid_rule::name_based_iid("Quorvantel.Tessalind.WinRT.__IMatrixPublicNonVirtuals")
// for __IMatrixPublicNonVirtuals. The values are frozen as literals in the interfaces.
#pragma once

#include "tessalind/abi/winrt.h"
#include "tessalind/component/drawing.h"
#include "tessalind/component/imaging.h"
#include "tessalind/component/resources.h"
#include "tessalind/component/runtime_classes.h"
#include "tessalind/component/text.h"
#include "tessalind/component/values.h"

extern "C" {
// A new activation factory for the class named activatableClassId.
TESSALIND_EXPORT HRESULT DllGetActivationFactory(HSTRING activatableClassId, IActivationFactory** factory);
// S_OK when no object or factory of the component is alive, S_FALSE otherwise.
TESSALIND_EXPORT HRESULT DllCanUnloadNow();
}
