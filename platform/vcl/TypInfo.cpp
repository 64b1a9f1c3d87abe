/*
 * Keeps one process-wide table of classes and looks up their published members by name or by
 * language type. RegisterClassInfo adds entries, and both it and the class lookups go through
 * FilledRegistry, so the standard classes are there first. Property access follows a dotted path
 * to the object that holds the last member and calls that entry's reader. The TypInfoDetail
 * functions turn stream values into property values and back, throwing EConvertError when a value
 * does not fit.
 */
#include "platform/vcl/TypInfo.h"

#include <cxxabi.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/vcl/StandardClasses.h"

namespace {

struct TRegistry {
  // Each entry has its own allocation, so the pointers in ByType, in Parent and in the builders
  // stay valid when this vector grows.
  std::vector<std::unique_ptr<TClassInfo>> Classes;
  std::unordered_map<std::type_index, TClassInfo*> ByType;
  bool StandardClassesRegistered = false;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// The class library's own classes join the registry the first time anybody looks into it.
TRegistry& FilledRegistry() {
  TRegistry& registry = Registry();
  if (!registry.StandardClassesRegistered) {
    // Set before the call, because registering a class comes back through FilledRegistry and would
    // otherwise start the standard registration again without end.
    registry.StandardClassesRegistered = true;
    RegisterStandardClasses();
  }
  return registry;
}

std::u16string Widen(std::string_view text) { return UTF8ToString(text); }

}  // namespace

// The nearest class wins: a property declared again in a descendant hides the ancestor's entry of
// the same name.
const TPropInfo* TClassInfo::FindProperty(std::u16string_view name) const {
  for (const TClassInfo* info = this; info; info = info->Parent) {
    for (const TPropInfo& prop : info->Properties) {
      if (SameText(prop.Name, name)) return &prop;
    }
  }
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::u16string_view name) const {
  for (const TClassInfo* info = this; info; info = info->Parent) {
    for (const TMethodInfo& method : info->Methods) {
      if (SameText(method.Name, name)) return &method;
    }
  }
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::u16string_view name) const {
  for (const TClassInfo* info = this; info; info = info->Parent) {
    for (const TFieldInfo& field : info->Fields) {
      if (SameText(field.Name, name)) return &field;
    }
  }
  return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::AllProperties() const {
  // A property that a descendant declares again is listed twice, unlike in FindProperty.
  std::vector<const TPropInfo*> all = Parent ? Parent->AllProperties() : std::vector<const TPropInfo*>{};
  for (const TPropInfo& prop : Properties) all.push_back(&prop);
  return all;
}

// A class counts as inheriting from itself; a null ancestor gives false.
bool TClassInfo::InheritsFrom(const TClassInfo* ancestor) const {
  for (const TClassInfo* info = this; info; info = info->Parent) {
    if (info == ancestor) return true;
  }
  return false;
}

TClassInfo& RegisterClassInfo(std::u16string_view name, const std::type_info& type, const TClassInfo* parent) {
  TRegistry& registry = FilledRegistry();
  // Both checks run before anything is added, so a refused class leaves the registry as it was.
  if (registry.ByType.contains(std::type_index(type))) {
    throw EComponentError(u"Class " + std::u16string(name) + u" is registered already");
  }
  for (const auto& info : registry.Classes) {
    if (SameText(info->Name, name))
      throw EComponentError(u"A class named " + std::u16string(name) + u" exists already");
  }
  auto info = std::make_unique<TClassInfo>();
  info->Name = name;
  info->Type = &type;
  info->Parent = parent;
  TClassInfo* added = info.get();
  registry.Classes.push_back(std::move(info));
  registry.ByType[std::type_index(type)] = added;
  return *added;
}

const TClassInfo* FindClassInfo(std::u16string_view name) {
  for (const auto& info : FilledRegistry().Classes) {
    if (SameText(info->Name, name)) return info.get();
  }
  return nullptr;
}

const TClassInfo* ClassInfoOf(const std::type_info& type) {
  const TRegistry& registry = FilledRegistry();
  const auto it = registry.ByType.find(std::type_index(type));
  return it == registry.ByType.end() ? nullptr : it->second;
}

std::u16string ClassNameOf(const std::type_info& type) {
  if (const TClassInfo* info = ClassInfoOf(type)) return info->Name;
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
  // raw type name is used.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  return Widen(status == 0 && demangled ? demangled.get() : type.name());
}

namespace {

// Finds the property "A.B.C" of the instance: the objects of A and B, then C on the last of them.
const TPropInfo* ResolveProperty(const TPersistent*& instance, std::u16string_view path) {
  // For "Font.Size" the first round finds Font, moves instance to the object it holds and cuts the
  // path to "Size"; the second finds Size and returns. The caller's pointer thus ends on the
  // holder of the returned property, which Read and IsDefault must be given.
  for (;;) {
    // The exact runtime type must be registered; a registered ancestor is not enough.
    const TClassInfo* info = ClassInfoOf(typeid(*instance));
    if (!info) throw EConvertError(u"Class " + instance->ClassName() + u" has no published properties");
    const size_t dot = path.find(u'.');
    const TPropInfo* prop = info->FindProperty(path.substr(0, dot));
    if (!prop) throw EConvertError(u"Property " + std::u16string(path.substr(0, dot)) + u" does not exist");
    if (dot == std::u16string_view::npos) return prop;
    if (!prop->Object) throw EConvertError(u"Property " + prop->Name + u" has no members");
    instance = prop->Object(const_cast<TPersistent*>(instance));
    if (!instance) throw EConvertError(u"Property " + prop->Name + u" holds no object");
    path.remove_prefix(dot + 1);
  }
}

}  // namespace

TStreamValue GetPropValue(const TPersistent& instance, std::u16string_view name) {
  const TPersistent* holder = &instance;
  const TPropInfo* prop = ResolveProperty(holder, name);
  // Methods, components, binary data and held objects have no reader.
  if (!prop->Read) throw EConvertError(u"Property " + prop->Name + u" cannot be read as a value");
  return prop->Read(holder);
}

bool IsDefaultPropValue(const TPersistent& instance, std::u16string_view name) {
  const TPersistent* holder = &instance;
  const TPropInfo* prop = ResolveProperty(holder, name);
  return prop->IsDefault(holder);
}

namespace TypInfoDetail {

void BadValue(const char* expected) {
  throw EConvertError(u"Invalid property value: " + Widen(expected) + u" expected");
}

int64_t IntegerOf(const TStreamValue& value, int64_t low, int64_t high) {
  if (value.Kind != TStreamValue::vkInteger) BadValue("an integer");
  // Both limits are allowed: with 0 to 255, 255 passes and 256 throws, so the caller's narrowing
  // cast loses nothing.
  if (value.Integer < low || value.Integer > high) {
    throw EConvertError(u"Integer " + IntToStr(value.Integer) + u" is out of the property's range");
  }
  return value.Integer;
}

double DoubleOf(const TStreamValue& value) {
  if (value.Kind == TStreamValue::vkInteger) return static_cast<double>(value.Integer);
  if (value.Kind != TStreamValue::vkFloat) BadValue("a number");
  return value.Float;
}

float SingleOf(const TStreamValue& value) {
  if (value.Kind == TStreamValue::vkInteger) return static_cast<float>(value.Integer);
  if (value.Kind != TStreamValue::vkFloat) BadValue("a number");
  // From the digits: rounding the decimal to double first and then to single could land one step off.
  errno = 0;
  const float single = std::strtof(value.Number.c_str(), nullptr);
  // ERANGE also reports numbers that are too small. Only an overflow to infinity is refused; a
  // tiny number comes out as zero or close to it.
  if (errno == ERANGE && std::isinf(single)) throw EConvertError(u"Number " + Widen(value.Number) + u" is too large");
  return single;
}

bool BooleanOf(const TStreamValue& value) {
  if (value.Kind == TStreamValue::vkIdent) {
    if (SameText(value.Text, u"True")) return true;
    if (SameText(value.Text, u"False")) return false;
  }
  // Other names and other kinds end here; BadValue does not return, so no result is needed.
  BadValue("True or False");
}

std::u16string StringOf(const TStreamValue& value) {
  if (value.Kind != TStreamValue::vkString) BadValue("a string");
  return value.Text;
}

const std::u16string& IdentOf(const TStreamValue& value) {
  if (value.Kind != TStreamValue::vkIdent) BadValue("a name");
  return value.Text;
}

// The result is the position in names, so that list must follow the ordinals without gaps.
int64_t EnumOf(const TStreamValue& value, const std::vector<std::u16string>& names) {
  const std::u16string& ident = IdentOf(value);
  for (size_t i = 0; i < names.size(); ++i) {
    if (SameText(names[i], ident)) return static_cast<int64_t>(i);
  }
  throw EConvertError(u"Invalid property value: " + ident);
}

uint64_t SetOf(const TStreamValue& value, const std::vector<std::u16string>& names) {
  if (value.Kind != TStreamValue::vkSet) BadValue("a set");
  uint64_t bits = 0;
  for (const std::u16string& member : value.Members) {
    TStreamValue ident;
    ident.Kind = TStreamValue::vkIdent;
    ident.Text = member;
    // With names A, B, C the value [A, C] gives 1 | 4 = 5. A repeated member changes nothing, an
    // empty set gives 0, and an unknown member throws from EnumOf.
    bits |= uint64_t{1} << EnumOf(ident, names);
  }
  return bits;
}

TStreamValue IntegerValue(int64_t value) {
  TStreamValue v;
  v.Integer = value;
  return v;
}

TStreamValue FloatValue(double value) {
  TStreamValue v;
  v.Kind = TStreamValue::vkFloat;
  v.Float = value;
  return v;
}

TStreamValue StringValue(const std::u16string& value) {
  TStreamValue v;
  v.Kind = TStreamValue::vkString;
  v.Text = value;
  return v;
}

TStreamValue IdentValue(const std::u16string& value) {
  TStreamValue v;
  v.Kind = TStreamValue::vkIdent;
  v.Text = value;
  return v;
}

TStreamValue SetValue(uint64_t bits, const std::vector<std::u16string>& names) {
  TStreamValue v;
  v.Kind = TStreamValue::vkSet;
  // A shift by 64 or more is undefined, hence the second limit. A set bit without a name is left
  // out of the result.
  for (size_t i = 0; i < names.size() && i < 64; ++i) {
    if (bits & (uint64_t{1} << i)) v.Members.push_back(names[i]);
  }
  return v;
}

}  // namespace TypInfoDetail
