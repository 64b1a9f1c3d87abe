#include <gtest/gtest.h>

#include <string>

#include "platform/core/MessageLoop.h"

namespace {

struct TIdleProbe {
  std::string* Log;
  char Name;
  TIdleProbe* RemoveOnRun = nullptr;
};

void RecordIdle(void* context) {
  auto* probe = static_cast<TIdleProbe*>(context);
  probe->Log->push_back(probe->Name);
  if (probe->RemoveOnRun) Platform::RemoveIdleHandler(&RecordIdle, probe->RemoveOnRun);
}

TEST(MessageLoop, IdleHandlersRunOnceEachInRegistrationOrder) {
  std::string log;
  TIdleProbe a{&log, 'a'}, b{&log, 'b'};
  Platform::AddIdleHandler(&RecordIdle, &a);
  Platform::AddIdleHandler(&RecordIdle, &b);
  Platform::AddIdleHandler(&RecordIdle, &a);  // already there: still one turn
  Platform::ProcessMessages();
  EXPECT_EQ(log, "ab");
  Platform::RemoveIdleHandler(&RecordIdle, &a);
  Platform::ProcessMessages();
  EXPECT_EQ(log, "abb");
  Platform::RemoveIdleHandler(&RecordIdle, &b);
  Platform::ProcessMessages();
  EXPECT_EQ(log, "abb");
}

TEST(MessageLoop, HandlerRemovedDuringTheRoundIsNotCalled) {
  std::string log;
  TIdleProbe later{&log, 'l'};
  TIdleProbe first{&log, 'f', &later};
  Platform::AddIdleHandler(&RecordIdle, &first);
  Platform::AddIdleHandler(&RecordIdle, &later);
  Platform::ProcessMessages();
  EXPECT_EQ(log, "f");
  Platform::RemoveIdleHandler(&RecordIdle, &first);
}

}  // namespace
