/*
 * Turns a font name into a font file, keeps the rendering attributes that go with it, and measures
 * text through a font object from the font-cache library. The attribute setters end in Changed,
 * which marks that object stale; FontObject acquires a new one at the next use, so several changes
 * in a row can share one acquisition. The preset list is shared by the whole module, and naming a
 * preset copies its values, so later edits to the font don't reach the preset. Initialization
 * fills the font folders, the default file and the presets that name resolution relies on.
 */
#include "src/graphics/QuickFont.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "platform/vcl/Registry.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/UnitLifetime.h"
#include "src/graphics/FontCacheLibrary.h"
#include "src/graphics/QuickFont_Util.h"

namespace {

TUnitLifetime Lifetime;
// Owns the presets. A pointer taken from it dies when its preset is replaced or the list is
// cleared.
std::vector<std::unique_ptr<TQuickFont>> PresetList;
// The file the default face "arial" resolves to, found once at start-up. Empty until then, and
// constant-initialised, as the module's start-up may come before any dynamic initialiser (a plain
// declaration of the string is initialised dynamically, which would empty it after the start-up).
constinit std::u16string DefaultFilePath;

// A point is 1/72 inch and a pixel 1/96 inch, so 12 points make 16 pixels.
constexpr float PointsToPixels = 4.0f / 3.0f;

// Drops the sign, then limits: -16 gives 16, 0 gives 1, 5000 gives 1000. NaN would pass through
// the clamp, so callers test for it first.
float ClampedHeight(float height) { return std::clamp(std::fabs(height), 1.0f, 1000.0f); }

// The faces of the font files the presets name, and the kind of face each is, for a machine that lacks the
// file: the font configuration's best match for the face stands in for it, as its metric stand-in does for
// "arial". The symbol fonts have none: their glyphs are pictures that no other face has.
struct TPresetFace {
  // Written without an extension and compared whole: "segoeui" finds its row, "segoeui.ttf" does
  // not.
  std::u16string_view File;
  std::u16string_view Face;
  std::u16string_view Generic;
};

constexpr TPresetFace PresetFaces[] = {
    {u"consola", u"Consolas", u"monospace"},
    {u"lucon", u"Lucida Console", u"monospace"},
    {u"OpenSans-CondLight", u"Open Sans Condensed Light", u"sans-serif"},
    {u"OpenSans-Regular", u"Open Sans", u"sans-serif"},
    {u"segoeui", u"Segoe UI", u"sans-serif"},
    {u"segoeuisl", u"Segoe UI Semilight", u"sans-serif"},
    {u"tahoma", u"Tahoma", u"sans-serif"},
};

// Empty both when the name has no row and when the configuration finds no match, so the caller
// goes on to its last resort in either case.
std::optional<std::u16string> PresetStandIn(std::u16string_view fileName) {
  for (const TPresetFace& preset : PresetFaces)
    if (SameText(preset.File, fileName)) return QuickFontUtil::MatchFace(preset.Face, preset.Generic);
  return std::nullopt;
}

// The file for a name: a face of the installed-font table (in its regular style), or a face the font
// configuration names as its stand-in, or else the name itself as a file name; for a preset's font file
// that no font folder holds, the face the configuration matches to it.
std::u16string ResolveName(const std::u16string& name) {
  // Style 0 asks for the regular face, but a family that has only bold or italic files still
  // yields a record.
  std::optional<TFontRecord> record = QuickFontUtil::FindFontRecord(name, 0);
  if (!record) {
    // Substitutes are tried in the configuration's order, and the first one that is installed ends
    // the search.
    for (const std::u16string& substitute : QuickFontUtil::SubstituteFaces(name))
      if ((record = QuickFontUtil::FindFontRecord(substitute, 0))) break;
  }
  if (record) return QuickFontUtil::ResolveFontFile(record->FileName);
  if (std::optional<std::u16string> file = QuickFontUtil::FindFontFile(name)) return *file;
  if (std::optional<std::u16string> standIn = PresetStandIn(name)) return *standIn;
  return QuickFontUtil::ResolveFontFile(name);
}

const std::u16string& DefaultFile() {
  static const std::u16string unresolved = u"arial.ttf";
  return DefaultFilePath.empty() ? unresolved : DefaultFilePath;
}

}  // namespace

// Sets the fields directly instead of through SetName, so constructing a font does no preset
// lookup or name resolution.
TQuickFont::TQuickFont() {
  SetDefaults();
  FName = u"arial";
  FFilePath = DefaultFile();
}

TQuickFont::TQuickFont(TControl* owner) : FOwner(owner) {
  SetDefaults();
  FFilePath = DefaultFile();
}

TQuickFont::~TQuickFont() { ReleaseFontObject(); }

// Leaves the name, file and colour-independent font object alone except for the fields below, and
// doesn't call Changed: a caller working on a font already in use has to signal the change itself.
void TQuickFont::SetDefaults() {
  FAttributes = {};
  FAttributes.Height = 12 * PointsToPixels;
  FAttributes.Aspect = 1;
  FAttributes.Sharpness = 1;
  FAttributes.Filter = QFF_Default;
  FAttributes.Hinting = QFH_Default;
  FXSpacing = 0;
  FYSpacing = 1.0;
  FMaxXSpacing = 8.0;
  FYOffset = 0;
  FColor = -1;
}

// The one path for attribute changes: an equal value returns early, so setting the same value
// again neither makes the font object stale nor calls OnChange.
template <typename T>
void TQuickFont::Change(T& field, T value) {
  if (field == value) return;
  field = value;
  Changed();
}

// A preset name overwrites all attributes but the colour, so it has to be set before any attribute
// meant to differ from the preset. An empty name, or one that resolves to the current file,
// changes the name without calling OnChange.
void TQuickFont::SetName(const std::u16string& name) {
  if (name == FName) return;
  if (TQuickFont* preset = FindPreset(name); preset && preset != this) return AssignAttributes(*preset);
  FName = name;
  if (name.empty()) return;
  std::u16string path = ResolveName(name);
  if (path == FFilePath) return;
  FFilePath = std::move(path);
  Changed();
}

// Values that are not numbers come only from damaged resources: they leave the font as it is.
void TQuickFont::SetHeight(float height) {
  if (!std::isnan(height)) Change(FAttributes.Height, ClampedHeight(height));
}
void TQuickFont::SetSize(float size) {
  if (!std::isnan(size)) Change(FAttributes.Height, ClampedHeight(size * 4.0f / 3.0f));
}
void TQuickFont::SetAspect(float aspect) { Change(FAttributes.Aspect, aspect); }
void TQuickFont::SetWeight(float weight) { Change(FAttributes.Weight, weight); }
void TQuickFont::SetWeightAspect(float weightAspect) {
  if (!std::isnan(weightAspect)) Change(FAttributes.WeightAspect, std::max(0.0f, weightAspect));
}
void TQuickFont::SetItalic(float italic) { Change(FAttributes.Italic, italic); }
void TQuickFont::SetSharpness(float sharpness) { Change(FAttributes.Sharpness, sharpness); }
// The cast gives both arguments of Change the field's 16-bit type; without it the template could
// not deduce one T.
void TQuickFont::SetFilter(TQFFilter filter) { Change(FAttributes.Filter, static_cast<uint16_t>(filter)); }
void TQuickFont::SetHinting(TQFHinting hinting) { Change(FAttributes.Hinting, static_cast<uint16_t>(hinting)); }
void TQuickFont::SetFontFlags(uint32_t flags) { Change(FAttributes.FontFlags, flags); }
void TQuickFont::SetXSpacing(double spacing) { Change(FXSpacing, spacing); }
void TQuickFont::SetYSpacing(double spacing) { Change(FYSpacing, spacing); }
void TQuickFont::SetMaxXSpacing(double spacing) { Change(FMaxXSpacing, spacing); }
void TQuickFont::SetYOffset(double offset) { Change(FYOffset, offset); }

// Bypasses Changed because the colour is not in the attribute block: marking the object stale
// would cost a needless release and acquisition.
void TQuickFont::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  if (OnChange) OnChange(this);
}

bool TQuickFont::IsPreset() const { return !FName.empty() && FindPreset(FName) != nullptr; }

// The colour is stored directly and first, so OnChange runs once, from AssignAttributes, and its
// handler already sees the new colour.
void TQuickFont::Assign(const TPersistent* source) {
  const auto* font = dynamic_cast<const TQuickFont*>(source);
  if (!font) return TPersistent::Assign(source);
  FColor = font->FColor;
  AssignAttributes(*font);
}

// Copies the resolved path rather than resolving the name again. The font object is not shared:
// this font acquires its own when next used.
void TQuickFont::AssignAttributes(const TQuickFont& source) {
  FName = source.FName;
  FFilePath = source.FFilePath;
  FAttributes = source.FAttributes;
  FXSpacing = source.FXSpacing;
  FYSpacing = source.FYSpacing;
  FMaxXSpacing = source.FMaxXSpacing;
  FYOffset = source.FYOffset;
  Changed();
}

void TQuickFont::AssignFromFont(const TFont& font) {
  SetDefaults();
  // Without this, SetName would return early when the platform face equals the current name, and
  // the preset lookup and file resolution would be skipped.
  FName.clear();
  SetName(font.Name());
  SetSize(static_cast<float>(font.Size()));
  SetHeight(static_cast<float>(font.Height()));
  const bool bold = (font.Style() & fsBold) != 0;
  if (bold) {
    SetWeight(0.33333334f);
  } else {
    SetAspect(0.96f);
  }
  if (font.Style() & fsItalic) SetItalic(0.5f);
  const std::u16string& face = font.Name();
  const float height = Height();
  // Picks a preset by face and height. Tahoma at 9 and bold gives P_SmallBold, at 10 P_Small, at
  // 11 P_Normal; the exact test for 9 must come before the wider one for 10 and below. A chosen
  // preset replaces the height, weight, aspect and slant set above, which therefore last only in
  // the final branch.
  const bool tahoma = SameText(face, u"Tahoma");
  if (tahoma && height == 9 && bold) {
    SetName(u"P_SmallBold");
  } else if (tahoma && height <= 10) {
    SetName(u"P_Small");
  } else if ((tahoma && height <= 12) || SameText(face, u"MS Sans Serif")) {
    SetName(u"P_Normal");
  } else if (SameText(face, u"Arial") && height <= 12 && bold) {
    SetName(u"P_NormalBold");
  } else {
    if (SameText(face, u"Segoe UI")) SetName(u"segoeui");
    if (height == 10) {
      SetHeight(9);
    } else if (height == 12) {
      SetHeight(13);
    }
  }
  SetColor(font.Color());
  // Signals even if no setter found a difference, since SetDefaults wrote its fields silently.
  // OnChange may have run several times before this, with the font half assigned.
  Changed();
}

// Once the font has a name and a colour other than -1, further calls change nothing, so later
// changes to the platform font are not followed.
void TQuickFont::SyncWithFont(const TFont& font) {
  if (FName.empty()) {
    AssignFromFont(font);
  } else if (FColor == -1) {
    SetColor(font.Color());
  }
}

// The flag is set before the handler runs, so a handler that measures text already gets an object
// with the new attributes.
void TQuickFont::Changed() {
  FDirty = true;
  if (OnChange) OnChange(this);
}

void TQuickFont::ReleaseFontObject() {
  FontCacheLibrary::ReleaseFont(FFontObject);
  FFontObject = nullptr;
}

// The flag is cleared even when no object was acquired: a failure is not retried until the next
// change or a direct call.
void TQuickFont::Realize() {
  ReleaseFontObject();
  FFontObject = FontCacheLibrary::AcquireFont(UTF8Encode(FFilePath), FAttributes);
  FDirty = false;
}

// The pointer is good only until the font is next realised or destroyed, so fetch it again after a
// change instead of keeping it.
TFontObject* TQuickFont::FontObject() {
  if (FDirty) Realize();
  return FFontObject;
}

// The low byte of a TColor is red: 0x00FF8000 (blue FF, green 80, red 00) becomes 0xFF0080FF. The
// top byte is discarded, so -1 comes out as opaque white.
uint32_t TQuickFont::ColorAsDIB() const {
  const auto color = static_cast<uint32_t>(FColor);
  return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

float TQuickFont::HeightMetric() {
  TFontObject* font = FontObject();
  if (!font) return 0;
  TFontMetrics metrics{};
  font->Operations->Metrics(font, &metrics);
  return metrics.CapHeight;
}

// The low bit is forced on the space beyond the capitals, not on the sum. With a factor of 1, h =
// 8 gives 20 - 8 = 12, made 13, so 21; without a font object the result is 1.
int32_t TQuickFont::RowHeight(double factor) {
  const auto h = static_cast<int32_t>(std::nearbyint(HeightMetric()));
  const auto scaled = static_cast<int32_t>(std::nearbyint(h * 2.5 * factor));
  return h + ((scaled - h) | 1);
}

// The caller sets the box, colour and flags beforehand. The record keeps a pointer into the text,
// which must outlive every use of it.
bool TQuickFont::RunTextRecord(TFontTextRecord& record, const std::u16string& text) {
  TFontObject* font = FontObject();
  if (!font) return false;
  record.Text = text.c_str();
  record.XSpacing = FXSpacing;
  record.YSpacing = FYSpacing;
  record.MaxXSpacing = FMaxXSpacing;
  font->Operations->Text(font, &record);
  return true;
}

// Asks for the layout box unless the caller chose a kind of measurement. The box starts at 0 with
// far edges of 2^20, and the text operation writes the measured edges back over them.
TFontTextRecord TQuickFont::MeasureRecord(const std::u16string& text, uint32_t flags) {
  if ((flags & qfMeasuring) == 0) flags |= qfMeasureLayout;
  TFontTextRecord record{};
  record.Right = 1048576;
  record.Bottom = 1048576;
  record.Colour = 0xFFFFFFFF;
  record.Alpha = 256;
  record.Flags = (flags & ~qfMeasureDropped) | qfMeasureOnly;
  // Without a font object the text takes no room.
  if (!RunTextRecord(record, text)) record.Right = record.Bottom = 0;
  return record;
}

// The width counts from 0, not from the text's left edge. A right edge of 10.2 gives 11 so that
// the text fits, while a bottom of 10.2 gives 10.
Platform::TSize TQuickFont::MeasureText(const std::u16string& text, uint32_t flags) {
  const TFontTextRecord record = MeasureRecord(text, flags);
  return {static_cast<int32_t>(std::nearbyint(record.Right + 0.49999999999999994)),
          static_cast<int32_t>(std::nearbyint(record.Bottom))};
}

TSizeD TQuickFont::MeasureTextF(const std::u16string& text, uint32_t flags, bool fromZero) {
  const TFontTextRecord record = MeasureRecord(text, flags);
  return {fromZero ? record.Right : record.Right - record.Left, record.Bottom - record.Top};
}

// Writes the name through friend access, since SetName would look for a preset or a file of that
// name. A replacement keeps the old one's place in the list; fonts that copied the old preset keep
// its values.
void RegisterPreset(std::unique_ptr<TQuickFont> font, std::u16string_view name) {
  font->FName = name;
  for (std::unique_ptr<TQuickFont>& preset : PresetList) {
    if (SameText(preset->Name(), name)) {
      preset = std::move(font);
      return;
    }
  }
  PresetList.push_back(std::move(font));
}

TQuickFont* FindPreset(std::u16string_view name) {
  for (const std::unique_ptr<TQuickFont>& preset : PresetList)
    if (SameText(preset->Name(), name)) return preset.get();
  return nullptr;
}

std::vector<const TQuickFont*> Presets() {
  std::vector<const TQuickFont*> presets;
  for (const std::unique_ptr<TQuickFont>& preset : PresetList) presets.push_back(preset.get());
  return presets;
}

namespace QuickFont {
namespace {

// The user's setting wins over the machine's. A root whose key or value is absent passes the
// search on to the next.
std::optional<std::u16string> SharedDllFolder() {
  for (TRegistryRoot root : {rrCurrentUser, rrLocalMachine}) {
    TRegistry registry(root);
    if (!registry.OpenKeyReadOnly(u"Software\\Corvane\\Shared\\Paths")) continue;
    if (std::optional<std::u16string> value = registry.ReadString(u"Shared DLLs")) return value;
  }
  return std::nullopt;
}

// An empty folder stays empty; adding a separator would turn it into the root folder.
std::u16string WithSeparator(std::u16string folder) {
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  return folder;
}

// The system's font folder first, then the installation's own fonts beside its shared libraries.
void SetFontFolders() {
  // Order matters: file lookup goes through the folders from last to first, so the installation's
  // fonts win, while the first folder serves InFirstFolder and the path given for a file not
  // found.
  std::vector<std::u16string>& folders = QuickFontUtil::FontFolders();
  folders = {QuickFontUtil::SystemFontFolder()};
  if (std::optional<std::u16string> shared = SharedDllFolder(); shared && !shared->empty())
    folders.push_back(WithSeparator(*shared) + u"Artwork/Fonts/");
}

// A base must already be registered, as the lookup is not tested for null. The height and file are
// applied after the copy so that they override the base's.
std::unique_ptr<TQuickFont> Preset(const char16_t* base, float height, const char16_t* file = nullptr) {
  auto font = std::make_unique<TQuickFont>();
  if (base) font->AssignAttributes(*FindPreset(base));
  font->SetHeight(height);
  if (file) font->SetName(file);
  return font;
}

bool InFirstFolder(std::u16string_view fileName) {
  const std::vector<std::u16string>& folders = QuickFontUtil::FontFolders();
  return !folders.empty() && QuickFontUtil::FileInFolder(folders.front(), fileName).has_value();
}

// An XSpacing equal to the Weight is the single-precision value widened, as the weight is kept.
void BuildPresets() {
  // This single test picks the whole family of text presets, so they stay consistent with each
  // other. Only the first folder counts.
  const bool segoe = InFirstFolder(u"segoeui.ttf");
  const char16_t* text = segoe ? u"segoeui" : u"OpenSans-Regular";

  auto font = Preset(nullptr, 9, text);
  font->SetWeight(0.65f);
  font->SetXSpacing(0.65f);
  RegisterPreset(std::move(font), u"P_SmallBold");

  font = Preset(nullptr, 9, text);
  font->SetWeight(0.1f);
  font->SetXSpacing(segoe ? double{0.1f} : 0.3);
  RegisterPreset(std::move(font), u"P_Small");

  font = Preset(nullptr, 7, segoe ? u"segoeui" : u"tahoma");
  font->SetSharpness(1.5f);
  font->SetAspect(0.8f);
  font->SetWeight(segoe ? 1.0f : 0.7f);
  font->SetXSpacing(segoe ? 2.0 : 1.7);
  RegisterPreset(std::move(font), u"P_Tiny");

  font = Preset(u"P_Tiny", 7);
  font->SetAspect(0.9f);
  RegisterPreset(std::move(font), u"P_Tiny2");

  font = Preset(nullptr, 11, text);
  if (!segoe) {
    font->SetWeight(-0.075f);
    font->SetAspect(0.96f);
  }
  RegisterPreset(std::move(font), u"P_Normal");

  font = Preset(u"P_Normal", 11);
  // SetName swaps just the face here; the attributes copied from P_Normal stay. Without the
  // semilight file, a negative weight thins the normal face instead.
  if (InFirstFolder(u"segoeuisl.ttf")) {
    font->SetName(u"segoeuisl");
  } else {
    font->SetWeight(-0.2f);
    font->SetXSpacing(-0.2f);
  }
  RegisterPreset(std::move(font), u"P_NormalLight");

  // Builds a new font at each call because registering takes ownership. P_NormalBold and
  // P_TitleBar start out equal but can be replaced separately.
  const auto bold = [&] {
    auto boldFont = Preset(nullptr, 11, text);
    boldFont->SetWeight(0.5f);
    boldFont->SetXSpacing(0.5f);
    if (!segoe) boldFont->SetAspect(0.96f);
    return boldFont;
  };
  RegisterPreset(bold(), u"P_NormalBold");
  RegisterPreset(Preset(u"P_Normal", 13), u"P_Large");
  RegisterPreset(Preset(u"P_NormalBold", 13), u"P_LargeBold");
  RegisterPreset(bold(), u"P_TitleBar");
  RegisterPreset(Preset(u"P_TitleBar", 13), u"P_LargeTitleBar");

  font = Preset(nullptr, 18, u"OpenSans-CondLight");
  font->SetWeight(0.2f);
  font->SetXSpacing(0.2f);
  RegisterPreset(std::move(font), u"P_DigitWheel");

  RegisterPreset(Preset(nullptr, 11, segoe ? u"consola" : u"lucon"), u"P_Monospaced");

  // The explicit tuples decay the literals to pointers, giving both rows the same type, which the
  // braced list needs.
  for (auto [name, file, flags] : {std::tuple{u"P_VNGlyphs", u"VNGlyphsEx.vnfont", 0x20u},
                                   std::tuple{u"P_WebSymbols", u"WebSymbols-Regular.otf", 0x120u}}) {
    font = Preset(nullptr, 16, file);
    font->SetFontFlags(flags);
    font->SetFilter(QFF_Sharper);
    font->SetHinting(QFH_Internal);
    RegisterPreset(std::move(font), name);
  }
}

// Attributes of a font that names a preset come from the preset: resources leave them out.
void RegisterProperties() {
  // Finalization leaves the class registered, so a later start-up must stop here, or the default
  // rules below would be wrapped a second time.
  if (IsClassRegistered<TQuickFont>()) return;
  TClassInfo& info = RegisterClassInfo(u"TQuickFont", typeid(TQuickFont), nullptr);
  TClassBuilder<TQuickFont>(info)
      .Property(u"Name", &TQuickFont::Name, &TQuickFont::SetName)
      .Property(u"Height", &TQuickFont::Height, &TQuickFont::SetHeight)
      .Property(u"Size", &TQuickFont::Size, &TQuickFont::SetSize)
      .Property(u"Aspect", &TQuickFont::Aspect, &TQuickFont::SetAspect)
      .Property(u"Weight", &TQuickFont::Weight, &TQuickFont::SetWeight)
      .Property(u"WeightAspect", &TQuickFont::WeightAspect, &TQuickFont::SetWeightAspect)
      .Property(u"Italic", &TQuickFont::Italic, &TQuickFont::SetItalic)
      .Property(u"Sharpness", &TQuickFont::Sharpness, &TQuickFont::SetSharpness)
      .Enum(u"Filter", &TQuickFont::Filter, &TQuickFont::SetFilter, QFFilterNames(), QFF_Default)
      .Enum(u"Hinting", &TQuickFont::Hinting, &TQuickFont::SetHinting, QFHintingNames(), QFH_Default)
      .Property(u"XSpacing", &TQuickFont::XSpacing, &TQuickFont::SetXSpacing)
      .Property(u"YSpacing", &TQuickFont::YSpacing, &TQuickFont::SetYSpacing)
      .Property(u"MaxXSpacing", &TQuickFont::MaxXSpacing, &TQuickFont::SetMaxXSpacing)
      .Property(u"YOffset", &TQuickFont::YOffset, &TQuickFont::SetYOffset)
      .Property(u"Color", &TQuickFont::Color, &TQuickFont::SetColor)
      .Member<&TQuickFont::OnChange>(u"OnChange");
  for (TPropInfo& prop : info.Properties) {
    if (prop.Name == u"Name" || prop.Name == u"Color" || prop.Name == u"OnChange") continue;
    // Size is computed from Height, so it always counts as default; Height alone carries the
    // value.
    if (prop.Name == u"Size") {
      prop.IsDefault = [](const TPersistent*) { return true; };
      continue;
    }
    // The old rule is captured by value before the assignment replaces it, so the new one can
    // still call it for fonts that name no preset.
    prop.IsDefault = [valueIsDefault = prop.IsDefault](const TPersistent* font) {
      return static_cast<const TQuickFont*>(font)->IsPreset() || valueIsDefault(font);
    };
  }
}

}  // namespace

void Initialization() {
  // The steps depend on each other: the folders need the system folder found by QuickFontUtil,
  // resolving "arial" needs the folders, and each preset is constructed with the default file as
  // its starting path.
  if (!Lifetime.Enter()) return;
  QuickFontUtil::Initialization();
  FontCacheLibrary::Initialization();
  SetFontFolders();
  DefaultFilePath = ResolveName(u"arial");
  BuildPresets();
  RegisterProperties();
}

void Finalization() {
  if (!Lifetime.Leave()) return;
  // Destroying the presets releases their font objects, so this must happen while the font-cache
  // library is still up.
  PresetList.clear();
  DefaultFilePath.clear();
  FontCacheLibrary::Finalization();
  QuickFontUtil::Finalization();
}

}  // namespace QuickFont
