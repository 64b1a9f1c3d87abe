/*
 * Builds a tree of components from a textual form resource. The text is first parsed into nodes; a
 * reader then applies them to an existing root, creating children, setting properties through
 * class information and noting references to other components. References are resolved once all
 * the components exist, and those to a root not yet loaded wait until it is. The resource table,
 * the loaded roots and the waiting references are shared by all readings, while a failed reading
 * frees the components it created.
 */
#include "platform/vcl/FormResources.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// The resource as a tree, parsed whole before anything is made, so that a syntax error never leaves
// half a form behind.
struct TPropertyNode {
  // May be a dotted path such as Font.Name, which is followed when the property is set.
  std::u16string Name;
  TStreamValue Value;
  // Kept so that an error found after parsing can still name its place in the text.
  int Line = 0;
};

// Properties and children are kept apart, so an object's properties are set before its children
// are made, however the text mixes them.
struct TObjectNode {
  std::u16string Name;
  std::u16string ClassName;
  int Line = 0;
  std::vector<TPropertyNode> Properties;
  std::vector<TObjectNode> Children;
};

// Limits the nesting, so that hostile input cannot exhaust the stack.
constexpr int MaxDepth = 64;

// A recursive descent parser that works directly on the text, with FAt as the next character and
// FLine as its line. The text is only viewed and must outlive the parser.
class TParser {
 public:
  TParser(std::u16string_view resource, std::string_view text) : FResource(resource), FText(text) {}

  TObjectNode ParseRoot() {
    SkipBlanks();
    TObjectNode root = ParseObject(0);
    SkipBlanks();
    if (!AtEnd()) Fail(u"text after the final end");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::u16string& problem) const { throw EParserError(FResource, FLine, problem); }

  bool AtEnd() const { return FAt >= FText.size(); }
  // The zero returned at the end matches no token, so loops over digits stop there without a
  // bounds check of their own.
  char Peek() const { return AtEnd() ? '\0' : FText[FAt]; }

  void SkipBlanks() {
    while (!AtEnd()) {
      const char c = FText[FAt];
      if (c == '\n') {
        // Newlines are consumed nowhere else, as a quoted string may not contain one, so this
        // count keeps FLine right.
        ++FLine, ++FAt;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++FAt;
      } else if (c == '/' && FAt + 1 < FText.size() && FText[FAt + 1] == '/') {
        while (!AtEnd() && FText[FAt] != '\n') ++FAt;
      } else {
        return;
      }
    }
  }

  static bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
  static bool IsIdentPart(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  void Expect(char c, const char16_t* what) {
    SkipBlanks();
    if (Peek() != c) Fail(std::u16string(what) + u" expected");
    ++FAt;
  }

  std::u16string Ident(bool dotted) {
    SkipBlanks();
    if (!IsIdentStart(Peek())) Fail(u"identifier expected");
    const size_t start = FAt;
    // A dot belongs to the name only if another identifier follows: Font.Name is read whole, while
    // in Font.= the name stops before the dot.
    while (!AtEnd() && (IsIdentPart(Peek()) ||
                        (dotted && Peek() == '.' && FAt + 1 < FText.size() && IsIdentStart(FText[FAt + 1])))) {
      ++FAt;
    }
    return UTF8ToString(FText.substr(start, FAt - start));
  }

  // Tests without consuming, so the caller moves past the word itself. The keyword must be given
  // in lower case.
  bool AtKeyword(std::string_view keyword) {
    SkipBlanks();
    if (FText.substr(FAt, keyword.size()).size() != keyword.size()) return false;
    for (size_t i = 0; i < keyword.size(); ++i) {
      const char c = FText[FAt + i];
      // Setting bit 0x20 lowers an ASCII letter, so END and End match too.
      if ((c | 0x20) != keyword[i]) return false;
    }
    // The word must end here, or a property called EndDate would close its object.
    return FAt + keyword.size() >= FText.size() || !IsIdentPart(FText[FAt + keyword.size()]);
  }

  TObjectNode ParseObject(int depth) {
    if (depth > MaxDepth) Fail(u"components nested too deeply");
    if (!AtKeyword("object")) Fail(u"'object' expected");
    TObjectNode node;
    node.Line = FLine;
    FAt += 6;
    node.Name = Ident(false);
    Expect(':', u"':'");
    node.ClassName = Ident(false);
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail(u"'end' expected");
      if (AtKeyword("end")) {
        FAt += 3;
        return node;
      }
      if (AtKeyword("object")) {
        // Each level of nesting is one more recursion, which the depth check at the top bounds.
        node.Children.push_back(ParseObject(depth + 1));
        continue;
      }
      TPropertyNode prop;
      prop.Line = FLine;
      prop.Name = Ident(true);
      Expect('=', u"'='");
      prop.Value = ParseValue();
      node.Properties.push_back(std::move(prop));
    }
  }

  TStreamValue ParseValue() {
    SkipBlanks();
    const char c = Peek();
    // The first character alone decides the kind of value, so no branch has to back up.
    if (c == '\'' || c == '#') return ParseString();
    if (c == '[') return ParseSet();
    if (c == '{') return ParseBinary();
    if (c == '-' || c == '$' || (c >= '0' && c <= '9')) return ParseNumber();
    if (IsIdentStart(c)) {
      TStreamValue value;
      value.Kind = TStreamValue::vkIdent;
      // Names are kept as text, since whether one means a constant, a method or a component
      // depends on the property that receives it.
      value.Text = Ident(true);
      return value;
    }
    Fail(u"property value expected");
  }

  // An integer result, decimal or hexadecimal, leaves Kind at its default; the float branch sets
  // its own.
  TStreamValue ParseNumber() {
    const size_t start = FAt;
    const bool negative = Peek() == '-';
    if (negative) ++FAt;
    TStreamValue value;
    if (Peek() == '$') {
      ++FAt;
      uint64_t bits = 0;
      int digits = 0;
      for (int d; (d = HexDigit(Peek())) >= 0; ++FAt, ++digits) {
        // Sixteen digits fill the 64 bits, and one more would push the first out.
        if (digits == 16) Fail(u"hexadecimal number too long");
        bits = bits << 4 | static_cast<uint64_t>(d);
      }
      if (digits == 0) Fail(u"hexadecimal digits expected");
      // Eight digits are a 32-bit pattern ($FF000000 is a negative Integer), as a writer of 32-bit
      // values puts them.
      const int64_t magnitude =
          digits <= 8 ? static_cast<int32_t>(static_cast<uint32_t>(bits)) : static_cast<int64_t>(bits);
      value.Integer = negative ? -magnitude : magnitude;
      return value;
    }
    while (Peek() >= '0' && Peek() <= '9') ++FAt;
    bool isFloat = false;
    // The dot counts only with a digit after it: 1.5 is a float, while 1. leaves the dot unread.
    if (Peek() == '.' && FAt + 1 < FText.size() && FText[FAt + 1] >= '0' && FText[FAt + 1] <= '9') {
      isFloat = true;
      ++FAt;
      while (Peek() >= '0' && Peek() <= '9') ++FAt;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      isFloat = true;
      ++FAt;
      if (Peek() == '+' || Peek() == '-') ++FAt;
      if (!(Peek() >= '0' && Peek() <= '9')) Fail(u"exponent expected");
      while (Peek() >= '0' && Peek() <= '9') ++FAt;
    }
    value.Number = std::string(FText.substr(start, FAt - start));
    if (value.Number == "-") Fail(u"number expected");
    if (isFloat) {
      value.Kind = TStreamValue::vkFloat;
      value.Float = std::strtod(value.Number.c_str(), nullptr);
      return value;
    }
    // The conversion reports overflow through errno but does not clear it on success, so an old
    // error must be wiped first. 9223372036854775808 is refused.
    errno = 0;
    value.Integer = std::strtoll(value.Number.c_str(), nullptr, 10);
    if (errno == ERANGE) Fail(u"number too large");
    return value;
  }

  TStreamValue ParseString() {
    // Quoted bytes are gathered and converted as a run, because a UTF-8 character can span several
    // bytes and must not be converted in pieces.
    std::string bytes;
    std::u16string text;
    auto flush = [&] {
      text += UTF8ToString(bytes);
      bytes.clear();
    };
    for (;;) {
      SkipBlanks();
      if (Peek() == '\'') {
        ++FAt;
        for (;;) {
          if (AtEnd() || Peek() == '\n') Fail(u"unterminated string");
          if (Peek() == '\'') {
            // A doubled quote stands for one: 'it''s' is read as it's.
            if (FAt + 1 < FText.size() && FText[FAt + 1] == '\'') {
              bytes += '\'';
              FAt += 2;
              continue;
            }
            ++FAt;
            break;
          }
          bytes += FText[FAt++];
        }
      } else if (Peek() == '#') {
        ++FAt;
        uint32_t code = 0;
        int digits = 0;
        for (; Peek() >= '0' && Peek() <= '9'; ++FAt, ++digits) {
          code = code * 10 + static_cast<uint32_t>(Peek() - '0');
          // Checked after every digit, so the sum cannot overflow however long the number is.
          if (code > 0xFFFF) Fail(u"character code too large");
        }
        if (digits == 0) Fail(u"character code expected");
        // The quoted text before the code is added first, which keeps the order: 'ab'#13'cd' gives
        // five characters with the code third.
        flush();
        text += static_cast<char16_t>(code);
      } else if (Peek() == '+') {
        ++FAt;
        // Blanks include newlines, so a long string can go on in the next line after the plus
        // sign.
        SkipBlanks();
        if (Peek() != '\'' && Peek() != '#') Fail(u"string expected after '+'");
      } else {
        break;
      }
    }
    flush();
    TStreamValue value;
    value.Kind = TStreamValue::vkString;
    value.Text = std::move(text);
    return value;
  }

  TStreamValue ParseSet() {
    ++FAt;
    TStreamValue value;
    value.Kind = TStreamValue::vkSet;
    SkipBlanks();
    if (Peek() == ']') {
      ++FAt;
      return value;
    }
    for (;;) {
      value.Members.push_back(Ident(false));
      SkipBlanks();
      if (Peek() == ']') {
        ++FAt;
        return value;
      }
      // After a comma the loop asks for a name again, so a comma before the closing bracket is an
      // error.
      Expect(',', u"',' or ']'");
    }
  }

  TStreamValue ParseBinary() {
    ++FAt;
    TStreamValue value;
    value.Kind = TStreamValue::vkBinary;
    // Holds the first digit of a pair, or -1 between pairs. For 4F it becomes 4, then 4 << 4 | 15
    // gives the byte 79. Blanks may stand between the two digits.
    int high = -1;
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail(u"'}' expected");
      if (Peek() == '}') {
        ++FAt;
        if (high >= 0) Fail(u"odd number of hexadecimal digits");
        return value;
      }
      const int digit = HexDigit(Peek());
      if (digit < 0) Fail(u"hexadecimal digit expected");
      ++FAt;
      if (high < 0) {
        high = digit;
      } else {
        value.Bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
        high = -1;
      }
    }
  }

  std::u16string FResource;
  std::string_view FText;
  size_t FAt = 0;
  int FLine = 1;
};

// Component references that wait for a root read later. The keeper asks free notification of every
// component whose property waits, so a waiting reference goes with its component.
class TPendingReferences : public TComponent {
 public:
  struct TEntry {
    TComponent* Holder;
    std::u16string Root;
    std::u16string Name;
    std::function<void(TComponent*)> Assign;
  };

  TPendingReferences() : TComponent(nullptr) {}

  void Add(TEntry entry) {
    FreeNotification(entry.Holder);
    FEntries.push_back(std::move(entry));
  }

  // Resolves what waited for this root.
  void RootLoaded(TComponent& root) {
    // Ready entries leave the list before any is assigned, so an assignment that adds or removes
    // waiting references cannot disturb the loop.
    std::vector<TEntry> ready;
    for (auto it = FEntries.begin(); it != FEntries.end();) {
      if (SameText(it->Root, root.Name())) {
        ready.push_back(std::move(*it));
        it = FEntries.erase(it);
      } else {
        ++it;
      }
    }
    for (TEntry& entry : ready) {
      TComponent* target = root.FindComponent(entry.Name);
      // The entry has already left the list, so a name the root lacks stays unset and is not tried
      // again.
      if (!target) continue;
      // The resource that referred finished loading long ago: a reference of the wrong class has nobody
      // to be reported to and stays unset.
      try {
        entry.Assign(target);
      } catch (const Exception&) {
      }
    }
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::opRemove) {
      std::erase_if(FEntries, [component](const TEntry& e) { return e.Holder == component; });
    }
    TComponent::Notification(component, operation);
  }

 private:
  std::vector<TEntry> FEntries;
};

// The roots read so far that still exist, asking free notification of each.
class TLoadedRoots : public TComponent {
 public:
  TLoadedRoots() : TComponent(nullptr) {}

  void Add(TComponent& root) {
    // Reading a further resource into the same root must not list it twice.
    if (std::find(FRoots.begin(), FRoots.end(), &root) != FRoots.end()) return;
    FreeNotification(&root);
    FRoots.push_back(&root);
  }

  TComponent* Find(std::u16string_view name) const {
    // If two loaded roots share a name, the one read first is found.
    for (TComponent* root : FRoots) {
      if (SameText(root->Name(), name)) return root;
    }
    return nullptr;
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::opRemove) std::erase(FRoots, component);
    TComponent::Notification(component, operation);
  }

 private:
  std::vector<TComponent*> FRoots;
};

TPendingReferences& PendingReferences() {
  static TPendingReferences pending;
  return pending;
}

TLoadedRoots& LoadedRoots() {
  static TLoadedRoots roots;
  return roots;
}

// Keys are upper-case names. The values are views, so a registered text must stay alive and
// unchanged as long as it is in the table.
std::map<std::u16string, std::string_view>& Resources() {
  static std::map<std::u16string, std::string_view> resources;
  return resources;
}

// Raises the ASCII letters a to z and leaves other characters as they are, independent of the
// locale.
std::u16string Upper(std::u16string_view name) {
  std::u16string upper(name);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

// Applies a parsed tree to one root and acts as the context that property writers call back for
// methods and component references. An instance serves one reading.
class TReader : public TReadContext {
 public:
  TReader(TComponent& root, std::u16string_view resource) : FRoot(root), FResource(resource) {}

  void Read(const TObjectNode& tree) {
    // Comes before the guarded part, so a resource of the wrong class changes nothing in the root.
    CheckRootClass(tree);
    try {
      FRoot.SetLoading(true);
      AtLine(tree.Line, [&] { FRoot.SetName(tree.Name); });
      ReadObject(FRoot, tree);
      // Waits until the whole tree exists, so a property can refer to a component that appears
      // later in the text.
      ResolveReferences();
      // The root is told first, then the components in the order they were made, so a parent hears
      // before its children.
      FRoot.Loaded();
      for (TComponent* component : FCreated) component->Loaded();
    } catch (...) {
      Undo();
      throw;
    }
    // Reached only on success, so other resources cannot find a root whose reading failed.
    LoadedRoots().Add(FRoot);
    PendingReferences().RootLoaded(FRoot);
  }

  const std::any* FindMethod(std::u16string_view name) override {
    const std::u16string key = Upper(name);
    if (const auto it = FMethods.find(key); it != FMethods.end()) return &it->second;
    const TClassInfo* info = ClassInfoOf(typeid(FRoot));
    const TMethodInfo* method = info ? info->FindMethod(name) : nullptr;
    if (!method) return nullptr;
    // The map keeps its elements in place as it grows, so the returned pointer stays valid until
    // the reader goes. A repeated name gets the same binding.
    return &FMethods.emplace(key, method->Bind(&FRoot)).first->second;
  }

  void ReferComponent(std::u16string_view name, std::function<void(TComponent*)> assign) override {
    // Just queued here, with the component and line being read at this moment, so a later failure
    // is reported where the reference was written.
    FReferences.push_back({FCurrent, std::u16string(name), FLine, std::move(assign)});
  }

 private:
  struct TReference {
    TComponent* Holder;
    std::u16string Name;
    int Line;
    std::function<void(TComponent*)> Assign;
  };

  template <class F>
  void AtLine(int line, F&& step) {
    FLine = line;
    try {
      step();
    } catch (const EReadError&) {
      throw;
    } catch (const Exception& e) {
      throw EReadError(FResource, line, e.Message());
    }
  }

  void CheckRootClass(const TObjectNode& tree) const {
    const TClassInfo* actual = ClassInfoOf(typeid(FRoot));
    const TClassInfo* written = FindClassInfo(tree.ClassName);
    if (!written) throw EReadError(FResource, tree.Line, u"Class " + tree.ClassName + u" not found");
    // The written class may be the root's own or an ancestor, so a derived class can be read from
    // its base class's resource.
    if (!actual || !actual->InheritsFrom(written)) {
      throw EReadError(FResource, tree.Line,
                       u"Class " + tree.ClassName + u" does not fit the root " + FRoot.ClassName());
    }
  }

  void ReadObject(TComponent& component, const TObjectNode& node) {
    FCurrent = &component;
    component.SetReading(true);
    for (const TPropertyNode& prop : node.Properties) {
      AtLine(prop.Line, [&] { SetProperty(component, prop); });
    }
    component.SetReading(false);
    // FCurrent moves on to the child and is not put back, which is why an object's own properties
    // must all be set before this.
    for (const TObjectNode& child : node.Children) ReadObject(CreateChild(component, child), child);
  }

  TComponent& CreateChild(TComponent& parent, const TObjectNode& node) {
    FLine = node.Line;
    const TClassInfo* info = FindClassInfo(node.ClassName);
    if (!info) throw EReadError(FResource, node.Line, u"Class " + node.ClassName + u" not found");
    if (!info->Create) throw EReadError(FResource, node.Line, u"Class " + node.ClassName + u" cannot be created");
    TComponent* child = nullptr;
    AtLine(node.Line, [&] {
      child = info->Create(&FRoot);
      // Recorded at once, so a failure in any later step still frees the new component.
      FCreated.push_back(child);
      child->SetLoading(true);
      child->AfterConstruction();
      child->SetName(node.Name);
      // Needs the name set just before, as the root's field is looked up by it.
      BindField(*child);
      // Below the root's own level a parent is set in every case. Directly under the root, a
      // component whose HasParent is false is merely owned by it.
      if (&parent != &FRoot || child->HasParent()) child->SetParentComponent(&parent);
    });
    return *child;
  }

  void BindField(TComponent& child) {
    const TClassInfo* info = ClassInfoOf(typeid(FRoot));
    const TFieldInfo* field = info ? info->FindField(child.Name()) : nullptr;
    // A root without a field of this name is accepted; a field that refuses the component is an
    // error.
    if (field && !field->Assign(&FRoot, &child)) {
      throw EConvertError(u"Component " + child.Name() + u" is not of the class of the field " + field->Name);
    }
  }

  void SetProperty(TComponent& component, const TPropertyNode& node) {
    // Follows the path one part at a time: for Font.Name the first round moves the holder from the
    // component to its font, the second writes Name there.
    TPersistent* holder = &component;
    std::u16string_view path = node.Name;
    for (;;) {
      const TClassInfo* info = ClassInfoOf(typeid(*holder));
      const size_t dot = path.find(u'.');
      const std::u16string_view name = path.substr(0, dot);
      const TPropInfo* prop = info ? info->FindProperty(name) : nullptr;
      if (!prop)
        throw EConvertError(u"Property " + std::u16string(name) + u" does not exist in " + holder->ClassName());
      if (dot == std::u16string_view::npos) {
        if (!prop->Write) throw EConvertError(u"Property " + prop->Name + u" cannot be set");
        prop->Write(holder, node.Value, *this);
        return;
      }
      // A property that holds no object at the moment fails in the same way as one that cannot
      // hold any.
      if (!prop->Object || !(holder = prop->Object(holder))) {
        throw EConvertError(u"Property " + prop->Name + u" has no members");
      }
      path.remove_prefix(dot + 1);
    }
  }

  void ResolveReferences() {
    for (TReference& reference : FReferences) {
      AtLine(reference.Line, [&] { Resolve(reference); });
    }
  }

  void Resolve(TReference& reference) {
    const std::u16string_view name = reference.Name;
    const size_t dot = name.find(u'.');
    if (dot == std::u16string_view::npos) {
      // The root is compared separately, since FindComponent is asked for the components under it.
      TComponent* found = SameText(name, FRoot.Name()) ? &FRoot : FRoot.FindComponent(name);
      if (!found) throw EConvertError(u"Component " + reference.Name + u" not found");
      return reference.Assign(found);
    }
    const std::u16string_view rootName = name.substr(0, dot), componentName = name.substr(dot + 1);
    // This root joins the loaded ones only after reading succeeds, so a path that starts with its
    // own name is matched here.
    TComponent* root = SameText(rootName, FRoot.Name()) ? &FRoot : FindLoadedRoot(rootName);
    if (root) {
      TComponent* found = root->FindComponent(componentName);
      // A loaded root without the component is an error now; only an absent root makes the
      // reference wait.
      if (!found) throw EConvertError(u"Component " + reference.Name + u" not found");
      return reference.Assign(found);
    }
    PendingReferences().Add(
        {reference.Holder, std::u16string(rootName), std::u16string(componentName), std::move(reference.Assign)});
  }

  // Frees what this reading made, the last made first; the root stays, as its maker's to free.
  void Undo() {
    // A child is made after its parent, so going backwards frees it while the parent still exists.
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) TComponentDeleter()(*it);
    FCreated.clear();
    // The failure may have come while the root's properties were being set, which leaves its
    // reading mark on.
    FRoot.SetReading(false);
    FRoot.SetLoading(false);
  }

  TComponent& FRoot;
  std::u16string FResource;
  std::vector<TComponent*> FCreated;
  std::vector<TReference> FReferences;
  std::map<std::u16string, std::any> FMethods;
  TComponent* FCurrent = nullptr;
  int FLine = 0;
};

}  // namespace

// The base class is initialised before the members, so the message is built while both strings
// still hold their text.
EReadError::EReadError(std::u16string resource, int line, std::u16string problem)
    : Exception(resource + u"(" + IntToStr(line) + u"): " + problem),
      FResource(std::move(resource)),
      FLine(line),
      FProblem(std::move(problem)) {}

// Registering a name again replaces its text, whatever the case of the letters.
void RegisterFormResource(std::u16string_view name, std::string_view text) { Resources()[Upper(name)] = text; }

void UnregisterFormResource(std::u16string_view name) { Resources().erase(Upper(name)); }

bool FindFormResource(std::u16string_view name, std::string_view& text) {
  const auto it = Resources().find(Upper(name));
  if (it == Resources().end()) return false;
  text = it->second;
  return true;
}

void ReadComponentText(TComponent& root, std::u16string_view resourceName, std::string_view text) {
  // Parsing is complete before the reader is made, so a syntax error is thrown with the root
  // untouched.
  const TObjectNode tree = TParser(resourceName, text).ParseRoot();
  TReader(root, resourceName).Read(tree);
}

bool ReadComponentResource(TComponent& root, std::u16string_view resourceName) {
  std::string_view text;
  // False means just that no such resource is registered; a resource that is there but faulty
  // throws instead.
  if (!FindFormResource(resourceName, text)) return false;
  ReadComponentText(root, resourceName, text);
  return true;
}

TComponent* FindLoadedRoot(std::u16string_view name) { return LoadedRoots().Find(name); }
