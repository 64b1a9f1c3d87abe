#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "host/PlugAbi.h"

namespace zorir {

class THostListener;

// The host object a plug-in instance is created with. Its first bytes are the record the plug-in reads
// (operation table at byte 0, application window at byte 16); the rest records everything the plug-in
// says, so that callers can inspect it afterwards.
class THostObject {
 public:
  struct TMessage {
    int64_t Tag;
    int32_t Id;
    int64_t Index;
    int64_t Value;
  };
  struct TParamChange {
    int64_t Tag;
    int32_t Index;
    int32_t Value;
  };
  struct TMenuEntry {
    std::string Caption;
    uint32_t Flags = 0;
  };

  THostObject();
  THostObject(const THostObject&) = delete;
  THostObject& operator=(const THostObject&) = delete;

  // Forgets what was recorded; the replies stay configured.
  void Clear();

  // The record the plug-in sees. Fields are public so that the layout below can be checked.
  const THostOperations* const Operations;
  void* const Unused = nullptr;
  intptr_t AppWindowHandle = 0x1600;

  // Reply to hmMainWindowHandle.
  intptr_t MainWindowHandle = 0x4600;
  // Entries offered for every parameter's menu (message 18, asked entry by entry).
  std::vector<TMenuEntry> MenuEntries;

  std::vector<TMessage> Messages;
  std::vector<std::string> Hints;
  std::vector<int64_t> HintTags;
  std::vector<TParamChange> ParamChanges;

  // The menu entry handed out last; the plug-in reads it after the call returns.
  TMenuEntryRecord MenuReply{};

  // Told of everything the plug-in says, as it says it, after it is recorded; may be null.
  THostListener* Listener = nullptr;

  int64_t Dispatch(int64_t tag, int32_t id, int64_t index, int64_t value);
};

// What a host does as the plug-in talks, beside recording it: a program that shows the plug-in's editor
// to a person reports it as it happens. Called on the thread the plug-in calls the host from.
class THostListener {
 public:
  virtual void MessageHeard(const THostObject::TMessage& message) = 0;
  virtual void ParamChangeHeard(const THostObject::TParamChange& change) = 0;
  virtual void HintHeard(int64_t tag, const std::string& hint) = 0;

 protected:
  ~THostListener() = default;
};

static_assert(std::is_standard_layout_v<THostObject>);
static_assert(offsetof(THostObject, Operations) == 0);
static_assert(offsetof(THostObject, AppWindowHandle) == 16);

}  // namespace zorir
