#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/vcl/Classes.h"

// The registry of classes that form resources may name, with each class's published properties (in
// declaration order, with their stream defaults) and published methods (the event handlers a resource
// binds by name).

// A value as a form resource writes it.
struct TStreamValue {
  enum TKind { vkInteger, vkFloat, vkString, vkIdent, vkSet, vkBinary };
  TKind Kind = vkInteger;
  int64_t Integer = 0;
  double Float = 0;
  std::string Number;   // the digits as written, so that single-precision values round once, from the text
  std::u16string Text;  // a string, or an identifier
  std::vector<std::u16string> Members;
  std::vector<uint8_t> Bytes;
};

// What the reader offers a property writer beyond the value: the handlers of the resource's root and a
// way to refer to components that may not exist yet.
class TReadContext {
 public:
  virtual ~TReadContext() = default;
  // The root's published method of that name, bound to the root, as a TMethod of its own signature;
  // nullptr when the root's class has none.
  virtual const std::any* FindMethod(std::u16string_view name) = 0;
  // Calls assign with the component of that name once all components of the resource exist.
  virtual void ReferComponent(std::u16string_view name, std::function<void(TComponent*)> assign) = 0;
};

enum TTypeKind {
  tkInteger,
  tkFloat,
  tkString,
  tkBoolean,
  tkEnumeration,
  tkSet,
  tkMethod,
  tkComponent,
  tkClass,
  tkBinary
};

struct TPropInfo {
  std::u16string Name;
  TTypeKind Kind = tkInteger;
  // Applies a streamed value; EConvertError when the value does not fit the property.
  std::function<void(TPersistent* instance, const TStreamValue& value, TReadContext& context)> Write;
  // The current value in the form a resource would write (not for methods, components, objects).
  std::function<TStreamValue(const TPersistent* instance)> Read;
  // Whether the current value is the stream default (a writer leaves such properties out).
  std::function<bool(const TPersistent* instance)> IsDefault;
  // For tkClass: the persistent object the property holds, whose own properties a resource sets as
  // "Property.Member".
  std::function<TPersistent*(TPersistent* instance)> Object;
};

struct TMethodInfo {
  std::u16string Name;
  std::function<std::any(TObject* instance)> Bind;
};

// A published field: a member of the root that points to the owned component of the same name. The
// reader sets it when it makes the component; it is cleared when the component leaves its owner.
struct TFieldInfo {
  std::u16string Name;
  // False when the component is not of the field's class.
  std::function<bool(TObject* root, TComponent* component)> Assign;
  std::function<void(TObject* root, const TComponent* component)> Clear;
};

struct TClassInfo {
  std::u16string Name;
  const std::type_info* Type = nullptr;
  const TClassInfo* Parent = nullptr;
  // Null for classes that a resource cannot create (abstract classes, non-components).
  std::function<TComponent*(TComponent* owner)> Create;
  std::vector<TPropInfo> Properties;
  std::vector<TMethodInfo> Methods;
  std::vector<TFieldInfo> Fields;

  // Searched in this class, then its ancestors; case does not matter.
  const TPropInfo* FindProperty(std::u16string_view name) const;
  const TMethodInfo* FindMethod(std::u16string_view name) const;
  const TFieldInfo* FindField(std::u16string_view name) const;
  // All published properties, the ancestors' first.
  std::vector<const TPropInfo*> AllProperties() const;
  bool InheritsFrom(const TClassInfo* ancestor) const;
};

// EComponentError when another class has the name already.
TClassInfo& RegisterClassInfo(std::u16string_view name, const std::type_info& type, const TClassInfo* parent);
const TClassInfo* FindClassInfo(std::u16string_view name);
// The class registered for exactly that language type; nullptr when there is none.
const TClassInfo* ClassInfoOf(const std::type_info& type);
std::u16string ClassNameOf(const std::type_info& type);

// Property access by name, for tools and tests; EConvertError for an unknown property.
TStreamValue GetPropValue(const TPersistent& instance, std::u16string_view name);
bool IsDefaultPropValue(const TPersistent& instance, std::u16string_view name);

namespace TypInfoDetail {

template <class T>
struct IsMethod : std::false_type {};
template <class S>
struct IsMethod<TMethod<S>> : std::true_type {};

template <class M>
struct MethodOfMember;
template <class C, class R, class... A>
struct MethodOfMember<R (C::*)(A...)> {
  using Type = TMethod<R(A...)>;
};

[[noreturn]] void BadValue(const char* expected);
int64_t IntegerOf(const TStreamValue& value, int64_t low, int64_t high);
double DoubleOf(const TStreamValue& value);
float SingleOf(const TStreamValue& value);
bool BooleanOf(const TStreamValue& value);
std::u16string StringOf(const TStreamValue& value);
int64_t EnumOf(const TStreamValue& value, const std::vector<std::u16string>& names);
uint64_t SetOf(const TStreamValue& value, const std::vector<std::u16string>& names);
const std::u16string& IdentOf(const TStreamValue& value);
TStreamValue IntegerValue(int64_t value);
TStreamValue FloatValue(double value);
TStreamValue StringValue(const std::u16string& value);
TStreamValue IdentValue(const std::u16string& value);
TStreamValue SetValue(uint64_t bits, const std::vector<std::u16string>& names);

}  // namespace TypInfoDetail

// Fills a class's table. Getters and setters are member functions (or callables taking the object).
template <class C>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClassInfo& info) : FInfo(info) {
    if constexpr (std::is_base_of_v<TComponent, C> && std::is_constructible_v<C, TComponent*>) {
      FInfo.Create = [](TComponent* owner) -> TComponent* { return new C(owner); };
    }
  }

  template <class Get, class Set, class V = std::decay_t<std::invoke_result_t<Get, const C*>>>
  TClassBuilder& Property(std::u16string_view name, Get get, Set set,
                          std::type_identity_t<std::optional<V>> defaultValue = {}) {
    using namespace TypInfoDetail;
    TPropInfo prop;
    prop.Name = name;
    if constexpr (std::is_same_v<V, bool>) {
      prop.Kind = tkBoolean;
      prop.Write = [set](TPersistent* o, const TStreamValue& v, TReadContext&) {
        std::invoke(set, Self(o), BooleanOf(v));
      };
      prop.Read = [get](const TPersistent* o) { return IdentValue(std::invoke(get, Self(o)) ? u"True" : u"False"); };
    } else if constexpr (std::is_integral_v<V>) {
      prop.Kind = tkInteger;
      prop.Write = [set](TPersistent* o, const TStreamValue& v, TReadContext&) {
        std::invoke(set, Self(o), static_cast<V>(IntegerOf(v, MinOf<V>(), MaxOf<V>())));
      };
      prop.Read = [get](const TPersistent* o) { return IntegerValue(static_cast<int64_t>(std::invoke(get, Self(o)))); };
    } else if constexpr (std::is_same_v<V, float>) {
      prop.Kind = tkFloat;
      prop.Write = [set](TPersistent* o, const TStreamValue& v, TReadContext&) {
        std::invoke(set, Self(o), SingleOf(v));
      };
      prop.Read = [get](const TPersistent* o) { return FloatValue(std::invoke(get, Self(o))); };
    } else if constexpr (std::is_same_v<V, double>) {
      prop.Kind = tkFloat;
      prop.Write = [set](TPersistent* o, const TStreamValue& v, TReadContext&) {
        std::invoke(set, Self(o), DoubleOf(v));
      };
      prop.Read = [get](const TPersistent* o) { return FloatValue(std::invoke(get, Self(o))); };
    } else if constexpr (std::is_same_v<V, std::u16string>) {
      prop.Kind = tkString;
      prop.Write = [set](TPersistent* o, const TStreamValue& v, TReadContext&) {
        std::invoke(set, Self(o), StringOf(v));
      };
      prop.Read = [get](const TPersistent* o) { return StringValue(std::invoke(get, Self(o))); };
    } else if constexpr (std::is_same_v<V, std::vector<uint8_t>>) {
      prop.Kind = tkBinary;
      prop.Write = [set](TPersistent* o, const TStreamValue& v, TReadContext&) {
        if (v.Kind != TStreamValue::vkBinary) BadValue("binary data");
        std::invoke(set, Self(o), v.Bytes);
      };
    } else if constexpr (IsMethod<V>::value) {
      prop.Kind = tkMethod;
      prop.Write = [set](TPersistent* o, const TStreamValue& v, TReadContext& context) {
        const std::any* bound = context.FindMethod(IdentOf(v));
        if (!bound) throw EConvertError(u"Method " + v.Text + u" not found");
        const V* method = std::any_cast<V>(bound);
        if (!method) throw EConvertError(u"Method " + v.Text + u" does not fit the event");
        std::invoke(set, Self(o), *method);
      };
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TComponent, std::remove_pointer_t<V>>) {
      prop.Kind = tkComponent;
      prop.Write = [set](TPersistent* o, const TStreamValue& v, TReadContext& context) {
        const std::u16string& target = IdentOf(v);
        C* self = Self(o);
        if (SameText(target, u"nil")) return std::invoke(set, self, nullptr);
        context.ReferComponent(target, [set, self, target](TComponent* found) {
          auto* typed = dynamic_cast<V>(found);
          if (!typed) throw EConvertError(u"Component " + target + u" is not of the property's class");
          std::invoke(set, self, typed);
        });
      };
    } else {
      static_assert(sizeof(V) == 0, "no streaming for this property type");
    }
    if (defaultValue) {
      prop.IsDefault = [get, d = *defaultValue](const TPersistent* o) { return std::invoke(get, Self(o)) == d; };
    } else {
      prop.IsDefault = [](const TPersistent*) { return false; };
    }
    FInfo.Properties.push_back(std::move(prop));
    return *this;
  }

  // A data member as a property: read and written directly.
  template <auto Field, class V = std::decay_t<decltype(std::declval<C&>().*Field)>>
  TClassBuilder& Member(std::u16string_view name, std::type_identity_t<std::optional<V>> defaultValue = {}) {
    return Property(
        name, [](const C* c) -> V { return c->*Field; }, [](C* c, V value) { c->*Field = std::move(value); },
        defaultValue);
  }

  // An enumeration, written by its members' names (in ordinal order).
  template <class Get, class Set, class V = std::decay_t<std::invoke_result_t<Get, const C*>>>
  TClassBuilder& Enum(std::u16string_view name, Get get, Set set, std::vector<std::u16string> names,
                      std::type_identity_t<std::optional<V>> defaultValue = {}) {
    using namespace TypInfoDetail;
    TPropInfo prop;
    prop.Name = name;
    prop.Kind = tkEnumeration;
    prop.Write = [set, names](TPersistent* o, const TStreamValue& v, TReadContext&) {
      std::invoke(set, Self(o), static_cast<V>(EnumOf(v, names)));
    };
    prop.Read = [get, names](const TPersistent* o) {
      const auto ordinal = static_cast<size_t>(std::invoke(get, Self(o)));
      return ordinal < names.size() ? IdentValue(names[ordinal]) : IntegerValue(static_cast<int64_t>(ordinal));
    };
    prop.IsDefault = [get, defaultValue](const TPersistent* o) {
      return defaultValue && std::invoke(get, Self(o)) == *defaultValue;
    };
    FInfo.Properties.push_back(std::move(prop));
    return *this;
  }

  // A set: bit i stands for names[i]; written as [member, member].
  template <class Get, class Set, class V = std::decay_t<std::invoke_result_t<Get, const C*>>>
  TClassBuilder& SetOf(std::u16string_view name, Get get, Set set, std::vector<std::u16string> names,
                       std::type_identity_t<std::optional<V>> defaultValue = {}) {
    using namespace TypInfoDetail;
    TPropInfo prop;
    prop.Name = name;
    prop.Kind = tkSet;
    prop.Write = [set, names](TPersistent* o, const TStreamValue& v, TReadContext&) {
      std::invoke(set, Self(o), static_cast<V>(TypInfoDetail::SetOf(v, names)));
    };
    prop.Read = [get, names](const TPersistent* o) {
      return SetValue(static_cast<uint64_t>(std::invoke(get, Self(o))), names);
    };
    prop.IsDefault = [get, defaultValue](const TPersistent* o) {
      return defaultValue && std::invoke(get, Self(o)) == *defaultValue;
    };
    FInfo.Properties.push_back(std::move(prop));
    return *this;
  }

  // An integer that a resource may also give by name (colours, cursors).
  template <class Get, class Set, class V = std::decay_t<std::invoke_result_t<Get, const C*>>>
  TClassBuilder& Mapped(std::u16string_view name, Get get, Set set,
                        std::vector<std::pair<std::u16string, int64_t>> idents,
                        std::type_identity_t<std::optional<V>> defaultValue = {}) {
    using namespace TypInfoDetail;
    TPropInfo prop;
    prop.Name = name;
    prop.Kind = tkInteger;
    prop.Write = [set, idents](TPersistent* o, const TStreamValue& v, TReadContext&) {
      if (v.Kind != TStreamValue::vkIdent) {
        return std::invoke(set, Self(o), static_cast<V>(IntegerOf(v, MinOf<V>(), MaxOf<V>())));
      }
      for (const auto& [ident, value] : idents) {
        if (SameText(ident, v.Text)) return std::invoke(set, Self(o), static_cast<V>(value));
      }
      throw EConvertError(u"Invalid property value: " + v.Text);
    };
    prop.Read = [get, idents](const TPersistent* o) {
      const auto value = static_cast<int64_t>(std::invoke(get, Self(o)));
      for (const auto& [ident, known] : idents) {
        if (known == value) return IdentValue(ident);
      }
      return IntegerValue(value);
    };
    prop.IsDefault = [get, defaultValue](const TPersistent* o) {
      return defaultValue && std::invoke(get, Self(o)) == *defaultValue;
    };
    FInfo.Properties.push_back(std::move(prop));
    return *this;
  }

  // A persistent object held by the property; a resource sets its members as "Name.Member".
  template <class Get>
  TClassBuilder& Object(std::u16string_view name, Get get) {
    TPropInfo prop;
    prop.Name = name;
    prop.Kind = tkClass;
    prop.Object = [get](TPersistent* o) -> TPersistent* { return std::invoke(get, Self(o)); };
    prop.IsDefault = [](const TPersistent*) { return false; };
    FInfo.Properties.push_back(std::move(prop));
    return *this;
  }

  // A published field, named like the component it points to.
  template <auto Member>
  TClassBuilder& Field(std::u16string_view name) {
    using P = std::decay_t<decltype(std::declval<C&>().*Member)>;
    static_assert(std::is_pointer_v<P> && std::is_base_of_v<TComponent, std::remove_pointer_t<P>>);
    FInfo.Fields.push_back({std::u16string(name),
                            [](TObject* root, TComponent* component) {
                              auto* typed = dynamic_cast<P>(component);
                              if (!typed) return false;
                              static_cast<C*>(root)->*Member = typed;
                              return true;
                            },
                            [](TObject* root, const TComponent* component) {
                              P& field = static_cast<C*>(root)->*Member;
                              if (field == component) field = nullptr;
                            }});
    return *this;
  }

  // A published method: the handler a resource names for an event.
  template <auto Member>
  TClassBuilder& Method(std::u16string_view name) {
    using M = typename TypInfoDetail::MethodOfMember<decltype(Member)>::Type;
    FInfo.Methods.push_back({std::u16string(name), [](TObject* instance) -> std::any {
                               return M::template Of<Member>(static_cast<C*>(instance));
                             }});
    return *this;
  }

 private:
  static C* Self(TPersistent* object) { return static_cast<C*>(object); }
  static const C* Self(const TPersistent* object) { return static_cast<const C*>(object); }
  template <class V>
  static int64_t MinOf() {
    return static_cast<int64_t>(std::numeric_limits<V>::min());
  }
  template <class V>
  static int64_t MaxOf() {
    // Unsigned 32-bit properties accept what fits; wider ones are limited to the signed range.
    return static_cast<uint64_t>(std::numeric_limits<V>::max()) > static_cast<uint64_t>(INT64_MAX)
               ? INT64_MAX
               : static_cast<int64_t>(std::numeric_limits<V>::max());
  }

  TClassInfo& FInfo;
};

// Registers C under its name with Parent's table as the ancestor, and returns the builder for its own
// published properties and methods.
template <class C, class Parent = void>
TClassBuilder<C> RegisterClass(std::u16string_view name) {
  const TClassInfo* parent = nullptr;
  if constexpr (!std::is_void_v<Parent>) {
    static_assert(std::is_base_of_v<Parent, C>);
    parent = ClassInfoOf(typeid(Parent));
  }
  return TClassBuilder<C>(RegisterClassInfo(name, typeid(C), parent));
}

// Whether C's registration already happened (registrations are made once per process).
template <class C>
bool IsClassRegistered() {
  const TClassInfo* info = ClassInfoOf(typeid(C));
  return info && info->Type == &typeid(C);
}
