/*
 * Describes the library's components to the class registry: the published names, how their values
 * are read and written, and in many cases a default. RegisterStandardClasses runs the group
 * functions from base classes to derived ones; a class that extends a registered one names it as
 * the second template argument and lists what it adds. Properties go through a getter and a
 * setter, members are bound to a field, and objects take a getter alone. Colour and cursor names
 * come from tables that pair a name with its number, while enumerations and sets give names
 * without numbers.
 */
#include "platform/vcl/StandardClasses.h"

#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TypInfo.h"

namespace {

using TIdents = std::vector<std::pair<std::u16string, int64_t>>;

// The table is built on the first call and then shared, so callers get a reference and no copy.
// Each name stands next to its own constant, so its place in the list carries no meaning.
const TIdents& CursorIdents() {
  static const TIdents idents = {
      {u"crDefault", crDefault},     {u"crNone", crNone},           {u"crArrow", crArrow},
      {u"crCross", crCross},         {u"crIBeam", crIBeam},         {u"crSizeNESW", crSizeNESW},
      {u"crSizeNS", crSizeNS},       {u"crSizeNWSE", crSizeNWSE},   {u"crSizeWE", crSizeWE},
      {u"crUpArrow", crUpArrow},     {u"crHourGlass", crHourGlass}, {u"crNo", crNo},
      {u"crHandPoint", crHandPoint}, {u"crSizeAll", crSizeAll}};
  return idents;
}

// Shared by the two automatic settings of TMenuItem. The names carry no numbers, so their position
// is what ties them to the values of TMenuAutoFlag; keep the order in step with that enumeration.
const std::vector<std::u16string> AutoFlags = {u"maAutomatic", u"maManual", u"maParent"};

// TComponent names no parent, and the controls, forms, data modules and menus registered below
// lead back to it through theirs.
void RegisterComponentClasses() { RegisterClass<TComponent>(u"TComponent").Member<&TComponent::Tag>(u"Tag", 0); }

void RegisterGraphicsClasses() {
  // Height, Name and Size are given no default, unlike the other entries. The defaults of Charset
  // and Style are written as uint8_t and as an unsigned 0, because a bare 1 or 0 would be an int.
  RegisterClass<TFont>(u"TFont")
      .Property(u"Charset", &TFont::Charset, &TFont::SetCharset, uint8_t{1})
      .Mapped(u"Color", &TFont::Color, &TFont::SetColor, ColorIdents(), clWindowText)
      .Property(u"Height", &TFont::Height, &TFont::SetHeight)
      .Property(u"Name", &TFont::Name, &TFont::SetName)
      .Property(u"Orientation", &TFont::Orientation, &TFont::SetOrientation, 0)
      .Enum(u"Pitch", &TFont::Pitch, &TFont::SetPitch, {u"fpDefault", u"fpVariable", u"fpFixed"}, fpDefault)
      .Property(u"Size", &TFont::Size, &TFont::SetSize)
      .SetOf(u"Style", &TFont::Style, &TFont::SetStyle, {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"}, 0u)
      .Enum(u"Quality", &TFont::Quality, &TFont::SetQuality,
            {u"fqDefault", u"fqDraft", u"fqProof", u"fqNonAntialiased", u"fqAntialiased", u"fqClearType",
             u"fqClearTypeNatural"},
            fqDefault);
}

// TControl publishes Margins, Constraints and Touch as objects; the classes registered here
// describe what lies inside such objects.
void RegisterControlParts() {
  RegisterClass<TMargins>(u"TMargins")
      .Property(u"Left", &TMargins::Left, &TMargins::SetLeft, 3)
      .Property(u"Top", &TMargins::Top, &TMargins::SetTop, 3)
      .Property(u"Right", &TMargins::Right, &TMargins::SetRight, 3)
      .Property(u"Bottom", &TMargins::Bottom, &TMargins::SetBottom, 3);
  // SetConstraints takes four limits at once and cannot serve as the setter of a single one, so
  // each limit is registered as a field of its own.
  RegisterClass<TSizeConstraints>(u"TSizeConstraints")
      .Member<&TSizeConstraints::MaxHeight>(u"MaxHeight", 0)
      .Member<&TSizeConstraints::MaxWidth>(u"MaxWidth", 0)
      .Member<&TSizeConstraints::MinHeight>(u"MinHeight", 0)
      .Member<&TSizeConstraints::MinWidth>(u"MinWidth", 0);
  // The sets are plain fields here, so small lambdas stand in for the getter and setter. A name's
  // place in its list is the only link to a bit of the set; dropping one from the middle would
  // shift those after it. InteractiveGestures has a default, the empty set, and the other two are
  // registered without one.
  RegisterClass<TTouchManager>(u"TTouchManager")
      .SetOf(
          u"InteractiveGestures", [](const TTouchManager* t) { return t->InteractiveGestures; },
          [](TTouchManager* t, uint32_t v) { t->InteractiveGestures = v; },
          {u"igZoom", u"igPan", u"igRotate", u"igTwoFingerTap", u"igPressAndTap"}, 0u)
      .SetOf(
          u"InteractiveGestureOptions", [](const TTouchManager* t) { return t->InteractiveGestureOptions; },
          [](TTouchManager* t, uint32_t v) { t->InteractiveGestureOptions = v; },
          {u"igoPanSingleFingerHorizontal", u"igoPanSingleFingerVertical", u"igoPanInertia", u"igoPanGutter",
           u"igoParentPassthrough"})
      .SetOf(
          u"TabletOptions", [](const TTouchManager* t) { return t->TabletOptions; },
          [](TTouchManager* t, uint32_t v) { t->TabletOptions = v; },
          {u"toPressAndHold", u"toPenTapFeedback", u"toPenBarrelFeedback", u"toFlicks", u"toSmoothScrolling",
           u"toFlickFallbackKeys", u"toTouchUIForceOn", u"toTouchUIForceOff"});
}

void RegisterControlClasses() {
  // Margins, Constraints, Font and Touch come with no setter: the object stays in place, and what
  // can be set are its own published properties. Anchors default to left and top, and the braces
  // give the joined flags the type TAnchors. Color, ParentColor and ShowHint have no default,
  // whereas ParentFont and ParentShowHint default to true. The names of Align and Anchors must
  // keep the order of their enumerations, since no numbers go with them.
  RegisterClass<TControl, TComponent>(u"TControl")
      .Property(u"Left", &TControl::Left, &TControl::SetLeft)
      .Property(u"Top", &TControl::Top, &TControl::SetTop)
      .Property(u"Width", &TControl::Width, &TControl::SetWidth)
      .Property(u"Height", &TControl::Height, &TControl::SetHeight)
      .Enum(u"Align", &TControl::Align, &TControl::SetAlign,
            {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient", u"alCustom"}, alNone)
      .SetOf(u"Anchors", &TControl::Anchors, &TControl::SetAnchors, {u"akLeft", u"akTop", u"akRight", u"akBottom"},
             TAnchors{akLeft | akTop})
      .Property(u"AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins, false)
      .Object(u"Margins", &TControl::Margins)
      .Object(u"Constraints", &TControl::Constraints)
      .Property(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Mapped(u"Color", &TControl::Color, &TControl::SetColor, ColorIdents())
      .Property(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
      .Object(u"Font", &TControl::Font)
      .Property(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
      .Property(u"Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
      .Property(u"Visible", &TControl::Visible, &TControl::SetVisible, true)
      .Property(u"Hint", &TControl::Hint, &TControl::SetHint, std::u16string())
      .Property(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
      .Property(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
      .Property(u"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
      .Mapped(u"Cursor", &TControl::Cursor, &TControl::SetCursor, CursorIdents(), crDefault)
      .Object(u"Touch", &TControl::Touch)
      .Member<&TControl::OnClick>(u"OnClick")
      .Member<&TControl::OnDblClick>(u"OnDblClick")
      .Member<&TControl::OnMouseDown>(u"OnMouseDown")
      .Member<&TControl::OnMouseMove>(u"OnMouseMove")
      .Member<&TControl::OnMouseUp>(u"OnMouseUp")
      .Member<&TControl::OnMouseEnter>(u"OnMouseEnter")
      .Member<&TControl::OnMouseLeave>(u"OnMouseLeave")
      .Member<&TControl::OnMouseActivate>(u"OnMouseActivate")
      .Member<&TControl::OnMouseWheel>(u"OnMouseWheel")
      .Member<&TControl::OnContextPopup>(u"OnContextPopup")
      .Member<&TControl::OnGesture>(u"OnGesture")
      .Member<&TControl::OnResize>(u"OnResize");
  // Adds no properties to those of TControl; the entry makes the class known by its name and its
  // parent.
  RegisterClass<TGraphicControl, TControl>(u"TGraphicControl");
  // Keyboard and focus events start at this class, so TGraphicControl, whose parent is TControl,
  // does not publish them.
  RegisterClass<TWinControl, TControl>(u"TWinControl")
      .Member<&TWinControl::OnKeyDown>(u"OnKeyDown")
      .Member<&TWinControl::OnKeyUp>(u"OnKeyUp")
      .Member<&TWinControl::OnKeyPress>(u"OnKeyPress")
      .Member<&TWinControl::OnEnter>(u"OnEnter")
      .Member<&TWinControl::OnExit>(u"OnExit");
  // Adds nothing either, but its parent is TWinControl, which puts the keyboard and focus events
  // on its parent chain.
  RegisterClass<TCustomControl, TWinControl>(u"TCustomControl");
}

void RegisterFormClasses() {
  // BorderIcons is a field, so lambdas read and write it; its default joins three of the four
  // icons and leaves out biHelp. ClientWidth, ClientHeight and ActiveControl go through setters,
  // while entries such as Scaled and KeyPreview are bound to fields. PixelsPerInch, TextHeight and
  // OldCreateOrder are registered with no default.
  RegisterClass<TCustomForm, TWinControl>(u"TCustomForm")
      .Enum(u"BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
            {u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin"}, bsSizeable)
      .SetOf(
          u"BorderIcons", [](const TCustomForm* f) { return f->BorderIcons; },
          [](TCustomForm* f, TBorderIcons v) { f->BorderIcons = v; },
          {u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp"},
          TBorderIcons{biSystemMenu | biMinimize | biMaximize})
      .Property(u"ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
      .Property(u"ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
      .Member<&TCustomForm::Scaled>(u"Scaled", true)
      .Member<&TCustomForm::PixelsPerInch>(u"PixelsPerInch")
      .Member<&TCustomForm::OldCreateOrder>(u"OldCreateOrder")
      .Member<&TCustomForm::ScreenSnap>(u"ScreenSnap", false)
      .Member<&TCustomForm::SnapBuffer>(u"SnapBuffer", 10)
      .Member<&TCustomForm::KeyPreview>(u"KeyPreview", false)
      .Member<&TCustomForm::TextHeight>(u"TextHeight")
      .Property(u"ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
      .Member<&TCustomForm::OnCreate>(u"OnCreate")
      .Member<&TCustomForm::OnDestroy>(u"OnDestroy")
      .Member<&TCustomForm::OnShow>(u"OnShow")
      .Member<&TCustomForm::OnHide>(u"OnHide");
  RegisterClass<TForm, TCustomForm>(u"TForm");
  // The published names Width and Height differ from the fields behind them, DesignWidth and
  // DesignHeight; if the fields are renamed, the strings must stay as they are.
  RegisterClass<TDataModule, TComponent>(u"TDataModule")
      .Member<&TDataModule::OldCreateOrder>(u"OldCreateOrder")
      .Member<&TDataModule::DesignWidth>(u"Width")
      .Member<&TDataModule::DesignHeight>(u"Height")
      .Member<&TDataModule::OnCreate>(u"OnCreate")
      .Member<&TDataModule::OnDestroy>(u"OnDestroy");
}

void RegisterMenuClasses() {
  // ImageIndex defaults to -1, so an index of 0 differs from the default and counts as a value of
  // its own. The automatic settings start at maParent, a choice that items have and TMenu below
  // does not offer.
  RegisterClass<TMenuItem, TComponent>(u"TMenuItem")
      .Member<&TMenuItem::Caption>(u"Caption")
      .Member<&TMenuItem::Checked>(u"Checked", false)
      .Member<&TMenuItem::Enabled>(u"Enabled", true)
      .Member<&TMenuItem::Visible>(u"Visible", true)
      .Member<&TMenuItem::Default>(u"Default", false)
      .Member<&TMenuItem::RadioItem>(u"RadioItem", false)
      .Member<&TMenuItem::GroupIndex>(u"GroupIndex", 0)
      .Member<&TMenuItem::Hint>(u"Hint")
      .Member<&TMenuItem::ShortCut>(u"ShortCut", 0)
      .Member<&TMenuItem::ImageIndex>(u"ImageIndex", -1)
      .Enum(
          u"AutoHotkeys", [](const TMenuItem* m) { return m->AutoHotkeys; },
          [](TMenuItem* m, TMenuAutoFlag v) { m->AutoHotkeys = v; }, AutoFlags, maParent)
      .Enum(
          u"AutoLineReduction", [](const TMenuItem* m) { return m->AutoLineReduction; },
          [](TMenuItem* m, TMenuAutoFlag v) { m->AutoLineReduction = v; }, AutoFlags, maParent)
      .Member<&TMenuItem::OnClick>(u"OnClick");
  // Lists the first two names of AutoFlags and leaves out maParent. The shorter list still matches
  // by position because maParent comes last there. The default is maAutomatic in place of the
  // item's maParent.
  RegisterClass<TMenu, TComponent>(u"TMenu")
      .Enum(
          u"AutoHotkeys", [](const TMenu* m) { return m->AutoHotkeys; },
          [](TMenu* m, TMenuAutoFlag v) { m->AutoHotkeys = v; }, {u"maAutomatic", u"maManual"}, maAutomatic)
      .Enum(
          u"AutoLineReduction", [](const TMenu* m) { return m->AutoLineReduction; },
          [](TMenu* m, TMenuAutoFlag v) { m->AutoLineReduction = v; }, {u"maAutomatic", u"maManual"}, maAutomatic);
  // Alignment is registered as a plain field with default 0 and no list of names. AutoHotkeys and
  // AutoLineReduction are described at the parent, TMenu.
  RegisterClass<TPopupMenu, TMenu>(u"TPopupMenu")
      .Member<&TPopupMenu::AutoPopup>(u"AutoPopup", true)
      .Member<&TPopupMenu::Alignment>(u"Alignment", 0)
      .Member<&TPopupMenu::OnPopup>(u"OnPopup");
}

}  // namespace

// Parents are registered ahead of the classes that name them: TComponent first, TControl before
// TWinControl, TWinControl before the forms, TMenu before TPopupMenu. A new group belongs after
// the one that registers its parents.
void RegisterStandardClasses() {
  RegisterComponentClasses();
  RegisterGraphicsClasses();
  RegisterControlParts();
  RegisterControlClasses();
  RegisterFormClasses();
  RegisterMenuClasses();
}

// Stands outside the unnamed namespace because the header offers it to other units; here TFont and
// TControl use it for Color. The table is built on the first call and shared after that.
const std::vector<std::pair<std::u16string, int64_t>>& ColorIdents() {
  static const std::vector<std::pair<std::u16string, int64_t>> idents = {
      {u"clBlack", clBlack},         {u"clWhite", clWhite},
      {u"clNone", clNone},           {u"clDefault", clDefault},
      {u"clMenu", clMenu},           {u"clWindow", clWindow},
      {u"clMenuText", clMenuText},   {u"clWindowText", clWindowText},
      {u"clHighlight", clHighlight}, {u"clHighlightText", clHighlightText},
      {u"clBtnFace", clBtnFace},     {u"clGrayText", clGrayText},
      {u"clBtnText", clBtnText},     {u"clInfoBk", clInfoBk}};
  return idents;
}
