// The 36 runtime classes, expanded from runtime_classes.inc in three passes: names
// first (so that members may take and return any class), then the classes with their
// members declared, then the members' definitions, each one call through
// projection::invoke.
#pragma once

#include <cstddef>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/projection/factory_cache.h"
#include "tessalind/projection/marshal.h"
#include "tessalind/projection/object.h"
#include "tessalind/projection/streams.h"

// The leading :: starts the lookup at the global namespace, since these names expand inside
// namespace tessalind and inside class bodies, where a shorter path could find another name.
#define TESSALIND_ABI_INTERFACE(Name) ::ABI::Quorvantel::Tessalind::WinRT::Name
// The class name is pasted here, before the prefix is added: Matrix gives
// ::ABI::Quorvantel::Tessalind::WinRT::__IMatrixPublicNonVirtuals.
#define TESSALIND_DEFAULT_INTERFACE(C) TESSALIND_ABI_INTERFACE(__I##C##PublicNonVirtuals)
#define TESSALIND_FACTORY_INTERFACE(C) TESSALIND_ABI_INTERFACE(__I##C##Factory)
#define TESSALIND_STATICS_INTERFACE(C) TESSALIND_ABI_INTERFACE(__I##C##Statics)
// Names a constant, not a type. factory() takes it by reference as a template argument, so it must
// have static storage, and together with the interface it selects the cache slot.
#define TESSALIND_CLASS_NAME(C) TESSALIND_ABI_INTERFACE(RuntimeClass_##C)

// The projected parameters of member M, and the names that pass them on.
#define TESSALIND_PARAM(M, N) ::tessalind::projection::param_t<M, N> a##N
// TESSALIND_PARAMS_##N pastes N unexpanded, so an entry must give its count as a plain digit, 0 to
// 9.
#define TESSALIND_PARAMS_0(M)
#define TESSALIND_PARAMS_1(M) TESSALIND_PARAM(M, 0)
// Each list extends the one before: TESSALIND_PARAMS_3(M) gives param_t<M, 0> a0, param_t<M, 1>
// a1, param_t<M, 2> a2.
#define TESSALIND_PARAMS_2(M) TESSALIND_PARAMS_1(M), TESSALIND_PARAM(M, 1)
#define TESSALIND_PARAMS_3(M) TESSALIND_PARAMS_2(M), TESSALIND_PARAM(M, 2)
#define TESSALIND_PARAMS_4(M) TESSALIND_PARAMS_3(M), TESSALIND_PARAM(M, 3)
#define TESSALIND_PARAMS_5(M) TESSALIND_PARAMS_4(M), TESSALIND_PARAM(M, 4)
#define TESSALIND_PARAMS_6(M) TESSALIND_PARAMS_5(M), TESSALIND_PARAM(M, 5)
#define TESSALIND_PARAMS_7(M) TESSALIND_PARAMS_6(M), TESSALIND_PARAM(M, 6)
#define TESSALIND_PARAMS_8(M) TESSALIND_PARAMS_7(M), TESSALIND_PARAM(M, 7)
// The limit is nine projected arguments, not nine ABI parameters: a count with its array pointer
// is one argument, and a result is none. A longer member needs a further PARAMS and ARGS pair,
// with their #undefs.
#define TESSALIND_PARAMS_9(M) TESSALIND_PARAMS_8(M), TESSALIND_PARAM(M, 8)
#define TESSALIND_ARGS_0
// Each non-empty list brings its own leading comma because it follows the self pointer:
// invoke(self TESSALIND_ARGS_0) stays invoke(self), without a stray comma.
#define TESSALIND_ARGS_1 , a0
#define TESSALIND_ARGS_2 TESSALIND_ARGS_1, a1
#define TESSALIND_ARGS_3 TESSALIND_ARGS_2, a2
#define TESSALIND_ARGS_4 TESSALIND_ARGS_3, a3
#define TESSALIND_ARGS_5 TESSALIND_ARGS_4, a4
#define TESSALIND_ARGS_6 TESSALIND_ARGS_5, a5
#define TESSALIND_ARGS_7 TESSALIND_ARGS_6, a6
#define TESSALIND_ARGS_8 TESSALIND_ARGS_7, a7
#define TESSALIND_ARGS_9 TESSALIND_ARGS_8, a8

// M is a pointer to member passed as an auto template argument, so its name must not be overloaded
// in the interface, or its type could not be deduced.
#define TESSALIND_RESULT(M) ::tessalind::projection::result_t<M>
// param_t alone does not catch a count that is too large: positions() pads with zeros, so for one
// argument and one result param<1> would name kind 0 again. The semicolon is included, as uses add
// none.
#define TESSALIND_CHECK_ARITY(M, N) \
  static_assert(::tessalind::projection::arity<M> == N, "the description's argument count is wrong");
// The pointer is borrowed from the cache, so callers must not release it. The first use may throw,
// when the factory cannot be obtained.
#define TESSALIND_FACTORY_OF(C, Interface) \
  ::tessalind::projection::factory<TESSALIND_CLASS_NAME(C), Interface>()

namespace tessalind {

// Pass 1: the names, and which class each default interface projects to.
#define TESSALIND_CLASS(C)                                      \
  class C;                                                      \
  template <>                                                   \
  struct projection::class_of<TESSALIND_DEFAULT_INTERFACE(C)> { \
    using type = C;                                             \
  };
// Pass 1 has to finish before any signature is read, because param_t and result_t look up class_of
// for the interfaces they meet. Whether a class is closable makes no difference yet.
#define TESSALIND_CLOSABLE_CLASS(C) TESSALIND_CLASS(C)
// The same list is included in each pass, so every entry kind needs a definition in all three,
// even an empty one, and an #undef after each.
#define TESSALIND_END(C)
#define TESSALIND_ACTIVATABLE(C)
#define TESSALIND_CONSTRUCTOR(C, Member, N)
#define TESSALIND_STATIC_GET(C, P)
#define TESSALIND_STATIC(C, Member, N)
#define TESSALIND_GET(C, P)
#define TESSALIND_PUT(C, P)
#define TESSALIND_METHOD(C, Member, N)
#include "tessalind/projection/runtime_classes.inc"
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

// Pass 2: the classes, their members declared.
#define TESSALIND_CLASS_HEAD(C) \
 public:                        \
  C(std::nullptr_t) noexcept {}
// Leaves the class body open for the entries up to TESSALIND_END. The nullptr constructor is what
// attach() starts from, and declaring it suppresses the implicit default constructor, so only
// TESSALIND_ACTIVATABLE allows C x;.
#define TESSALIND_CLASS(C)                                                     \
  class C : public projection::class_base<C, TESSALIND_DEFAULT_INTERFACE(C)> { \
    TESSALIND_CLASS_HEAD(C)
#define TESSALIND_CLOSABLE_CLASS(C)                                                     \
  class C : public projection::closable_class_base<C, TESSALIND_DEFAULT_INTERFACE(C)> { \
    TESSALIND_CLASS_HEAD(C)
#define TESSALIND_END(C) \
  }                      \
  ;
// Unlike C(nullptr), which holds nothing, this creates a live object and can throw.
#define TESSALIND_ACTIVATABLE(C) C();
// Several entries for one class become overloads told apart by their projected parameter types
// alone, so two factory members that project to the same list would clash.
#define TESSALIND_CONSTRUCTOR(C, Member, N)                         \
  TESSALIND_CHECK_ARITY(&TESSALIND_FACTORY_INTERFACE(C)::Member, N) \
  explicit C(TESSALIND_PARAMS_##N(&TESSALIND_FACTORY_INTERFACE(C)::Member));
// There is no count to check here; invoke's own assertion rejects a getter that takes an argument.
#define TESSALIND_STATIC_GET(C, P) static TESSALIND_RESULT(&TESSALIND_STATICS_INTERFACE(C)::get_##P) P();
#define TESSALIND_STATIC(C, Member, N)                              \
  TESSALIND_CHECK_ARITY(&TESSALIND_STATICS_INTERFACE(C)::Member, N) \
  static TESSALIND_RESULT(&TESSALIND_STATICS_INTERFACE(C)::Member)  \
      Member(TESSALIND_PARAMS_##N(&TESSALIND_STATICS_INTERFACE(C)::Member));
#define TESSALIND_GET(C, P) TESSALIND_RESULT(&TESSALIND_DEFAULT_INTERFACE(C)::get_##P) P() const;
// Shares the getter's name as an overload: P() reads and P(value) writes. It is const because only
// the object behind the reference changes, so copies of this reference see the new value.
#define TESSALIND_PUT(C, P)                                          \
  TESSALIND_CHECK_ARITY(&TESSALIND_DEFAULT_INTERFACE(C)::put_##P, 1) \
  void P(TESSALIND_PARAMS_1(&TESSALIND_DEFAULT_INTERFACE(C)::put_##P)) const;
// N counts what the caller passes: GetFrame(index, result) has two ABI parameters, but N is 1 and
// the result is returned.
#define TESSALIND_METHOD(C, Member, N)                              \
  TESSALIND_CHECK_ARITY(&TESSALIND_DEFAULT_INTERFACE(C)::Member, N) \
  TESSALIND_RESULT(&TESSALIND_DEFAULT_INTERFACE(C)::Member)         \
  Member(TESSALIND_PARAMS_##N(&TESSALIND_DEFAULT_INTERFACE(C)::Member)) const;
#include "tessalind/projection/runtime_classes.inc"
#undef TESSALIND_CLASS_HEAD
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

// Pass 3: the members, each one call.
#define TESSALIND_CLASS(C)
// The bodies wait for this pass because they convert and return projected objects by value, which
// needs those classes complete.
#define TESSALIND_CLOSABLE_CLASS(C)
#define TESSALIND_END(C)
// Delegates to the move constructor, so the reference activate() obtained is handed over without
// another AddRef.
#define TESSALIND_ACTIVATABLE(C) \
  inline C::C() : C(projection::activate<C>(TESSALIND_FACTORY_OF(C, IActivationFactory))) {}
// The factory member's one result must be C itself, so that the delegation moves the new object in
// rather than choosing another constructor.
#define TESSALIND_CONSTRUCTOR(C, Member, N)                                  \
  inline C::C(TESSALIND_PARAMS_##N(&TESSALIND_FACTORY_INTERFACE(C)::Member)) \
      : C(projection::invoke<&TESSALIND_FACTORY_INTERFACE(C)::Member>(       \
            TESSALIND_FACTORY_OF(C, TESSALIND_FACTORY_INTERFACE(C)) TESSALIND_ARGS_##N)) {}
// The statics, factory and IActivationFactory interfaces of a class have separate slots, so one
// class can hold up to three cached references.
#define TESSALIND_STATIC_GET(C, P)                                           \
  inline TESSALIND_RESULT(&TESSALIND_STATICS_INTERFACE(C)::get_##P) C::P() { \
    return projection::invoke<&TESSALIND_STATICS_INTERFACE(C)::get_##P>(     \
        TESSALIND_FACTORY_OF(C, TESSALIND_STATICS_INTERFACE(C)));            \
  }
// The factory is looked up on each call, so a static used after clear_factory_cache() fetches a
// new one.
#define TESSALIND_STATIC(C, Member, N)                                               \
  inline TESSALIND_RESULT(&TESSALIND_STATICS_INTERFACE(C)::Member)                   \
      C::Member(TESSALIND_PARAMS_##N(&TESSALIND_STATICS_INTERFACE(C)::Member)) {     \
    return projection::invoke<&TESSALIND_STATICS_INTERFACE(C)::Member>(              \
        TESSALIND_FACTORY_OF(C, TESSALIND_STATICS_INTERFACE(C)) TESSALIND_ARGS_##N); \
  }
// checked() turns a call on a null object into hresult_error(E_POINTER) instead of a call through
// a null pointer.
#define TESSALIND_GET(C, P)                                                         \
  inline TESSALIND_RESULT(&TESSALIND_DEFAULT_INTERFACE(C)::get_##P) C::P() const {  \
    return projection::invoke<&TESSALIND_DEFAULT_INTERFACE(C)::get_##P>(checked()); \
  }
#define TESSALIND_PUT(C, P)                                                                   \
  inline void C::P(TESSALIND_PARAMS_1(&TESSALIND_DEFAULT_INTERFACE(C)::put_##P)) const {      \
    projection::invoke<&TESSALIND_DEFAULT_INTERFACE(C)::put_##P>(checked() TESSALIND_ARGS_1); \
  }
// With N = 2 the call is invoke<&I::Member>(checked(), a0, a1). The parameters are passed on by
// reference and outlive the call, so the raw handles and pointers taken from them stay valid
// throughout it.
#define TESSALIND_METHOD(C, Member, N)                                                                \
  inline TESSALIND_RESULT(&TESSALIND_DEFAULT_INTERFACE(C)::Member)                                    \
      C::Member(TESSALIND_PARAMS_##N(&TESSALIND_DEFAULT_INTERFACE(C)::Member)) const {                \
    return projection::invoke<&TESSALIND_DEFAULT_INTERFACE(C)::Member>(checked() TESSALIND_ARGS_##N); \
  }
#include "tessalind/projection/runtime_classes.inc"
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

}  // namespace tessalind

// The helpers above are this header's own.
#undef TESSALIND_ABI_INTERFACE
#undef TESSALIND_ARGS_0
#undef TESSALIND_ARGS_1
#undef TESSALIND_ARGS_2
#undef TESSALIND_ARGS_3
#undef TESSALIND_ARGS_4
#undef TESSALIND_ARGS_5
#undef TESSALIND_ARGS_6
#undef TESSALIND_ARGS_7
#undef TESSALIND_ARGS_8
#undef TESSALIND_ARGS_9
#undef TESSALIND_CHECK_ARITY
#undef TESSALIND_CLASS_NAME
#undef TESSALIND_DEFAULT_INTERFACE
#undef TESSALIND_FACTORY_INTERFACE
#undef TESSALIND_FACTORY_OF
#undef TESSALIND_PARAM
#undef TESSALIND_PARAMS_0
#undef TESSALIND_PARAMS_1
#undef TESSALIND_PARAMS_2
#undef TESSALIND_PARAMS_3
#undef TESSALIND_PARAMS_4
#undef TESSALIND_PARAMS_5
#undef TESSALIND_PARAMS_6
#undef TESSALIND_PARAMS_7
#undef TESSALIND_PARAMS_8
#undef TESSALIND_PARAMS_9
#undef TESSALIND_RESULT
#undef TESSALIND_STATICS_INTERFACE
