// The plug-in's process-wide hooks, seen from inside the library: what a host cannot observe directly.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/MessageLoop.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "src/plugin/PlugLibrary.h"
#include "src/plugin/TestPlug.h"
#include "tests/platform/PlatformFixture.h"

namespace {

constexpr intptr_t HostMainWindow = 0x4646;
constexpr intptr_t HostAppWindow = 0x1616;

// A host object in the layout the plug-in reads, keeping the message ids it was sent. Its hint operation can
// fail the way C++ code behind a host's table can: by throwing into the plug-in.
struct TFakeHost : TPlugHost {
  std::vector<int32_t> Messages;
  bool HintThrows = false;

  TFakeHost() : TPlugHost{&Table, {}, HostAppWindow} {}

  static int64_t Dispatch(TPlugHost* host, int64_t, int32_t id, int64_t, int64_t) {
    static_cast<TFakeHost*>(host)->Messages.push_back(id);
    return id == hmMainWindowHandle ? HostMainWindow : 0;
  }
  static void ParamChanged(TPlugHost*, int64_t, int32_t, int32_t) {}
  static void Hint(TPlugHost* host, int64_t, const char*) {
    if (static_cast<TFakeHost*>(host)->HintThrows) throw std::runtime_error("the host cannot show hints");
  }
  static constexpr TPlugHostOperations Table{&Dispatch, &ParamChanged, &Hint};
};

struct TPlugDeleter {
  void operator()(TTestPlug* plug) const { plug->Operations->DestroyInstance(plug); }
};
using TPlugPtr = std::unique_ptr<TTestPlug, TPlugDeleter>;

class PlugBaseTest : public ::testing::Test {
 protected:
  void SetUp() override { PlugLibrary::Initialization(); }
  void TearDown() override { PlugLibrary::Finalization(); }

  TPlugPtr Create(TFakeHost& host, int64_t tag = 7) { return TPlugPtr(TTestPlug::Create(&host, tag)); }
};

TEST_F(PlugBaseTest, ConstructionHooksTheApplicationObject) {
  TFakeHost host;
  TPlugPtr plug = Create(host);
  const TApplication& application = Application();
  EXPECT_TRUE(application.MainFormOnTaskBar);
  EXPECT_FALSE(application.IdleHintTracking);
  EXPECT_EQ(application.Handle, HostAppWindow);
  EXPECT_EQ(application.MainFormHandle(), HostMainWindow);
  EXPECT_EQ(PlugHelper().MainWindowHandle, HostMainWindow);
  EXPECT_EQ(FormatSettings.DecimalSeparator, u'.');
}

TEST_F(PlugBaseTest, FinalisationClearsTheApplicationHooks) {
  Forms::Initialization();  // keeps the application object beyond the plug-in units' finalisation
  TFakeHost host;
  Create(host).reset();
  PlugLibrary::Finalization();
  EXPECT_FALSE(Application().OnIdle);
  EXPECT_FALSE(Application().OnGetMainFormHandle);
  EXPECT_EQ(Application().Handle, 0);
  PlugLibrary::Initialization();
  Forms::Finalization();
}

TEST_F(PlugBaseTest, StartUpRunsOnceHoweverOftenItIsEntered) {
  PlugLibrary::Initialization();
  TFakeHost host;
  TPlugPtr plug = Create(host);
  PlugLibrary::Finalization();  // still one start-up outstanding: the helper and its hooks stay
  host.Messages.clear();
  Platform::ProcessMessages();
  EXPECT_EQ(host.Messages, std::vector<int32_t>{hmIdle});
  EXPECT_EQ(PlugHelper().Instances.size(), 1u);
}

TEST_F(PlugBaseTest, InstancesListedInCreationOrderAndForgottenWhenDestroyed) {
  TFakeHost firstHost, secondHost;
  TPlugPtr first = Create(firstHost);
  TPlugPtr second = Create(secondHost);
  EXPECT_EQ(PlugHelper().Instances, (std::vector<TVantorPlugBase*>{first.get(), second.get()}));
  // An editor still shown when the host destroys the instance must not leave it behind either.
  PlugHelper().ShownEditors = {second.get(), first.get()};
  first.reset();
  EXPECT_EQ(PlugHelper().Instances, std::vector<TVantorPlugBase*>{second.get()});
  EXPECT_EQ(PlugHelper().ShownEditors, std::vector<TVantorPlugBase*>{second.get()});
  second.reset();
  EXPECT_TRUE(PlugHelper().Instances.empty());
  EXPECT_TRUE(PlugHelper().ShownEditors.empty());
}

// Amounts that no raw value of the designed range reaches, set directly: the bar count rounds half to even.
TEST_F(PlugBaseTest, AmountBarsRoundHalfToEven) {
  TFakeHost host;
  TPlugPtr plug = Create(host);
  struct TCase {
    float Amount;
    size_t Bars;
  };
  for (const TCase& c : {TCase{0.5f / 19, 0}, TCase{1.5f / 19, 2}, TCase{10.5f / 19, 10}, TCase{0.5f, 10}}) {
    plug->Amount = c.Amount;
    EXPECT_EQ(plug->DisplayText(1), u"Amount: " + std::u16string(c.Bars, u'|')) << c.Amount;
  }
}

TEST_F(PlugBaseTest, LongNamePathEndsWithTheSeparator) {
  TFakeHost host;
  TPlugPtr plug = Create(host);
  EXPECT_EQ(plug->LongNamePath(), u"Vantor Zuri Zorir\\");
}

// The same, on a running platform whose debug output the test reads.
class PlugBoundaryTest : public platformtest::TPlatformFixture {
 protected:
  void SetUp() override { PlugLibrary::Initialization(); }
  void TearDown() override { PlugLibrary::Finalization(); }
};

// Nothing crosses the table back into the host: the operation answers its neutral result (the value it was
// given) and the failure is written to the debug output under the operation's name.
TEST_F(PlugBoundaryTest, AFailureInsideAnOperationIsReportedAndAnswersTheNeutralResult) {
  TFakeHost host;
  TPlugPtr plug(TTestPlug::Create(&host, 7));
  host.HintThrows = true;
  EXPECT_EQ(plug->Operations->ParamOperation(plug.get(), 0, 1024, pfStore | pfHint), 1024);
  EXPECT_EQ(plug->ParamValues[0], 1024) << "what ran before the failure stays done";
  EXPECT_EQ(Backend->DebugOutput(),
            std::vector<std::u16string>{u"TTestPlug::ParamOperation failed: the host cannot show hints"});
}

}  // namespace
