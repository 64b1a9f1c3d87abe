#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "host/HostObject.h"
#include "host/PlugAbi.h"
#include "host/PlugModule.h"

namespace zorir {

// One plug-in instance, created through the library's entry and destroyed with this object. Every
// operation goes through the instance's own table of operations.
class TPlugInstance {
 public:
  // Throws THostError when the library gives no usable instance.
  TPlugInstance(TPlugModule& module, THostObject& host, int64_t tag);
  // With a host record of another kind: its first word points to THostOperations, its 64-bit field at
  // byte 16 is the application window, and it outlives the instance.
  TPlugInstance(TPlugModule& module, void* hostRecord, int64_t tag);
  ~TPlugInstance();
  TPlugInstance(const TPlugInstance&) = delete;
  TPlugInstance& operator=(const TPlugInstance&) = delete;

  int64_t HandleMessage(int32_t id, int64_t index, int64_t value);
  int32_t ParamOperation(int32_t index, int32_t value, int32_t flags);
  // Frames of interleaved stereo; source and dest may be the same buffer. Passed on as given: a sequencer
  // never renders 0 frames, but tests of the plug-in may.
  void Render(const float* source, float* dest, uint32_t frames);
  void ExchangeState(Platform::IStream* stream, bool save);
  int64_t HandleEvent(int32_t id, int32_t value);
  void Reserved2();
  void GetNameText(int32_t section, int32_t index, int64_t value, char* buffer);
  // The name of a parameter (section 0); empty when the plug-in writes none. Throws THostError when the
  // plug-in writes a name without its terminating zero.
  std::string NameText(int32_t index);

  const TPlugInfo& Info() const { return *FObject->Info; }
  int64_t HostTag() const { return FObject->HostTag; }
  intptr_t EditorHandle() const { return FObject->EditorHandle; }

  // The object's memory, for reading the plug-in's documented fields at their offsets.
  const uint8_t* ObjectBytes() const { return reinterpret_cast<const uint8_t*>(FObject); }
  uint8_t* ObjectBytes() { return reinterpret_cast<uint8_t*>(FObject); }
  template <class T>
  T ReadField(size_t offset) const {
    T value;
    std::memcpy(&value, ObjectBytes() + offset, sizeof value);
    return value;
  }
  template <class T>
  void WriteField(size_t offset, const T& value) {
    std::memcpy(ObjectBytes() + offset, &value, sizeof value);
  }

 private:
  const TPlugOperations& Operations() const { return *FObject->Operations; }

  std::string FModulePath;
  TPlugObject* FObject = nullptr;
};

// Gives the platform's idle handlers their turn, as the sequencer's message loop does when it is idle.
void RunIdle();

}  // namespace zorir
