/*
 * Starts a headless platform for a test, builds the host window, panel, knob and menu on it, and
 * takes everything down again in the reverse order. The input helpers inject an event into the
 * backend and pump the message loop, so its effects are there when they return. Item connects the
 * menu's items to Clicked, which records what was chosen for the tests to compare.
 */
#include "tests/menus/MenusFixture.h"

#include <fstream>

#include "platform/core/MessageLoop.h"
#include "platform/core/Platform.h"
#include "platform/vcl/Forms.h"
#include "src/controls/QuickAnimation.h"
#include "src/controls/QuickDispMetrics.h"

namespace menustest {

void TKnobStandIn::Paint() { QuickCanvas()->DIB()->FillRect(LocalRect(this), Colour, 256); }

void TPanelStandIn::Paint() { QuickCanvas()->DIB()->FillRect(LocalRect(this), PanelPixel, 256); }

TMenusFixture::TMenusFixture()
    : Settings("[HKEY_CURRENT_USER\\Software\\Corvane\\Shared\\General]\nMenu transparency=0\n"),
      Owner(NewRootComponent<TComponent>()) {
  // The plain pointer is taken before the move gives the backend to the platform, so it may be
  // used until StopPlatform.
  auto backend = std::make_unique<Platform::Headless::THeadlessBackend>();
  Backend = backend.get();
  Backend->SetDebugEcho(false);
  Platform::StartPlatform(std::move(backend));
  Forms::Initialization();
  // The animation settings are the process's: each test starts from theirs.
  QuickAnimation::SetAnimationLevel(2);
  QuickPopup::Initialization();
  Host = Backend->CreateForeignWindow({100, 100, 600, 400}, PanelPixel);
  Panel = NewComponent<TPanelStandIn>(Owner.get());
  Panel->SetBounds(10, 10, 335, 55);
  SetPaintRoot(Panel, true);
  Panel->SetParentWindow(Host);
  Knob = NewComponent<TKnobStandIn>(Owner.get());
  Knob->SetBounds(20, 10, 40, 40);
  Knob->SetParent(Panel);
  Menu = NewComponent<TQuickPopupMenu>(Owner.get());
  Knob->SetPopupMenu(Menu);
  Pump();
}

// The components go first, an open menu with them, while the units and the platform they rely on
// are still running.
TMenusFixture::~TMenusFixture() {
  Owner.reset();
  QuickPopup::Finalization();
  Forms::Finalization();
  Platform::StopPlatform();
}

void TMenusFixture::ReadSettings(const std::string& lines) {
  // The stream is a temporary, so the file is written and closed before the settings are read from
  // it. Truncating also drops the constructor's transparency line: a test that wants it off has to
  // repeat it.
  std::ofstream(Settings.Folder().File("registry.ini"), std::ios::binary | std::ios::trunc)
      << "[HKEY_CURRENT_USER\\Software\\Corvane\\Shared\\General]\n"
      << lines;
  ReadSharedSettings();
}

// Records the caption with its ampersand, as the item holds it. Both lists grow together, so an
// index means the same click in either.
void TMenusFixture::Clicked(TObject* sender) {
  Clicks.push_back(static_cast<TMenuItem*>(sender)->Caption);
  OpenAtClick.push_back(OpenPopupMenu() != nullptr);
}

TMenuItem* TMenusFixture::Item(const std::u16string& caption, bool enabled, bool checked, bool visible) {
  auto* item = NewComponent<TMenuItem>(Menu->Items());
  item->Caption = caption;
  item->Enabled = enabled;
  item->Checked = checked;
  item->Visible = visible;
  item->OnClick = TNotifyEvent::Of<&TMenusFixture::Clicked>(this);
  Menu->Items()->Add(item);
  return item;
}

// The reference is good while this menu stays open. After closing and opening again, ask for the
// window anew.
TQuickMenuWindow& TMenusFixture::Window() const {
  TQuickMenuWindow* window = Menu->MenuWindow();
  EXPECT_NE(window, nullptr) << "no menu is open";
  return *window;
}

std::vector<std::u16string> TMenusFixture::RowTexts() const {
  std::vector<std::u16string> texts;
  for (const TMenuRow& row : Window().Rows()) texts.push_back(row.Line ? u"-" : row.Text);
  return texts;
}

// The row counts the rows shown, separators included and invisible items left out, so it can
// differ from the item's index.
Platform::TPoint TMenusFixture::RowPoint(int row) const {
  const Platform::TRect rect = Window().RowRect(row);
  return Window().ClientToScreen({rect.Left + Window().Sizes().TextLeft + 2, (rect.Top + rect.Bottom) / 2});
}

void TMenusFixture::Pump() { Platform::ProcessMessages(); }

// The clock jumps the whole way and is pumped once, so 340 ms here are not twenty frames one after
// another.
void TMenusFixture::Advance(uint64_t milliseconds) {
  Backend->AdvanceClock(milliseconds);
  Pump();
}

void TMenusFixture::RightClick(Platform::TPoint screen) {
  Backend->InjectClick(Platform::pbRight, screen);
  Pump();
}

void TMenusFixture::Click(Platform::TPoint screen) {
  Backend->InjectClick(Platform::pbLeft, screen);
  Pump();
}

void TMenusFixture::MoveTo(Platform::TPoint screen) {
  Backend->InjectMouseMove(screen);
  Pump();
}

void TMenusFixture::Key(uint32_t key, char16_t character) {
  Backend->InjectKeyDown(key, character);
  Backend->InjectKeyUp(key);
  Pump();
}

}  // namespace menustest
