/*
 * Tests the host's own parts: the memory stream for the plug-in, files written atomically, the
 * record of temporary names, output targets, loading of the plug-in, the host object and the
 * demonstration signal. The stream and the host object are driven mostly through their operation
 * tables, the way a plug-in reaches them. File tests work in a temporary folder and often compare
 * its listing afterwards, which shows leftovers as well as results. The record of temporary names
 * and the current folder are shared by the process, so a test that changes them must leave them as
 * they were.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "PlugFixture.h"
#include "host/AtomicFile.h"
#include "host/DemoSignal.h"
#include "host/HostError.h"
#include "host/OutputFile.h"
#include "host/TemporaryFiles.h"
#include "tests/common/TempFolder.h"

namespace plugtest {
namespace {

namespace fs = std::filesystem;
using Platform::HRESULT;
using Platform::IStream;
using testcommon::TTempFolder;
using zorir::THostError;
using zorir::TMemoryStream;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The stream as the plug-in sees it: only through its table.
struct TStreamCall {
  HRESULT Result;
  uint32_t Done;
  std::vector<uint8_t> Bytes;
};

TStreamCall ReadThroughTable(TMemoryStream& stream, uint32_t count) {
  IStream* com = stream.Stream();
  std::vector<uint8_t> buffer(count, 0xEE);
  // If the call leaves the count alone, 0xDEAD stays in it and the caller's comparison fails. The
  // min below keeps such a value from growing the buffer.
  uint32_t done = 0xDEAD;
  const HRESULT result = com->Operations->Read(com, buffer.data(), count, &done);
  buffer.resize(std::min(done, count));
  return {result, done, buffer};
}

TStreamCall WriteThroughTable(TMemoryStream& stream, std::string_view text) {
  IStream* com = stream.Stream();
  uint32_t done = 0xDEAD;
  const HRESULT result = com->Operations->Write(com, text.data(), static_cast<uint32_t>(text.size()), &done);
  return {result, done, {}};
}

HRESULT SeekThroughTable(TMemoryStream& stream, int64_t move, uint32_t origin, uint64_t* position) {
  IStream* com = stream.Stream();
  return com->Operations->Seek(com, move, origin, position);
}

TEST(MemoryStream, ReadsDeliverWhatTheHostAllowsPerCall) {
  struct TCase {
    uint32_t MaxPerRead;
    uint32_t Request;
    std::vector<std::pair<HRESULT, uint32_t>> Calls;
  };
  const HRESULT ok = Platform::S_OK, fewer = Platform::S_FALSE;
  // A limit of 0 means none. S_FALSE goes with fewer bytes than requested, whether the end or the
  // limit is the cause: with at most 3 per call, requests for 4 of the 10 bytes give 3, 3, 3, 1
  // and 0, each with S_FALSE. A request for 0 bytes is met in full and gives S_OK.
  for (const TCase& c : {
           TCase{0, 4, {{ok, 4}, {ok, 4}, {fewer, 2}, {fewer, 0}}},
           TCase{3, 4, {{fewer, 3}, {fewer, 3}, {fewer, 3}, {fewer, 1}, {fewer, 0}}},
           TCase{5, 5, {{ok, 5}, {ok, 5}, {fewer, 0}}},
           TCase{
               1,
               1,
               {{ok, 1}, {ok, 1}, {ok, 1}, {ok, 1}, {ok, 1}, {ok, 1}, {ok, 1}, {ok, 1}, {ok, 1}, {ok, 1}, {fewer, 0}}},
           TCase{0, 0, {{ok, 0}}},
       }) {
    TMemoryStream stream(Bytes("0123456789"));
    stream.SetMaxBytesPerRead(c.MaxPerRead);
    std::vector<uint8_t> delivered;
    for (const auto& [result, done] : c.Calls) {
      const TStreamCall call = ReadThroughTable(stream, c.Request);
      EXPECT_EQ(call.Result, result) << "max " << c.MaxPerRead << ", call " << delivered.size();
      EXPECT_EQ(call.Done, done) << "max " << c.MaxPerRead;
      delivered.insert(delivered.end(), call.Bytes.begin(), call.Bytes.end());
    }
    EXPECT_EQ(delivered, c.Request > 0 ? Bytes("0123456789") : Bytes("")) << "max " << c.MaxPerRead;
  }
}

TEST(MemoryStream, ReadsFailOnceTheLimitWasRead) {
  struct TCase {
    size_t FailAfter;
    std::vector<std::pair<HRESULT, uint32_t>> Calls;
  };
  const HRESULT ok = Platform::S_OK, fewer = Platform::S_FALSE, fault = Platform::STG_E_READFAULT;
  // The call that reaches the limit still delivers the bytes before it: a limit of 6 gives 4, then
  // 2 with S_FALSE, and only the next call faults. A limit past the 10 bytes is not reached, and
  // the stream simply ends.
  for (const TCase& c : {
           TCase{0, {{fault, 0}, {fault, 0}}},
           TCase{4, {{ok, 4}, {fault, 0}}},
           TCase{6, {{ok, 4}, {fewer, 2}, {fault, 0}}},
           TCase{100, {{ok, 4}, {ok, 4}, {fewer, 2}, {fewer, 0}}},
       }) {
    TMemoryStream stream(Bytes("0123456789"));
    stream.FailReadsAfter(c.FailAfter);
    for (const auto& [result, done] : c.Calls) {
      const TStreamCall call = ReadThroughTable(stream, 4);
      EXPECT_EQ(call.Result, result) << "fail after " << c.FailAfter;
      EXPECT_EQ(call.Done, done) << "fail after " << c.FailAfter;
    }
  }
}

TEST(MemoryStream, ReadAndWriteWithoutACountPointer) {
  TMemoryStream stream(Bytes("abcd"));
  IStream* com = stream.Stream();
  char buffer[3] = {};
  EXPECT_EQ(com->Operations->Read(com, buffer, 3, nullptr), Platform::S_OK);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  // Reading and writing share one position. It stands at 3 after the read, so X replaces d and Y
  // extends the content to 5 bytes, and the next read finds nothing left.
  EXPECT_EQ(com->Operations->Write(com, "XY", 2, nullptr), Platform::S_OK);
  EXPECT_EQ(stream.Bytes(), Bytes("abcXY"));
  EXPECT_EQ(com->Operations->Read(com, buffer, 3, nullptr), Platform::S_FALSE);
  EXPECT_EQ(com->Operations->Read(com, nullptr, 3, nullptr), Platform::E_FAIL);
  EXPECT_EQ(com->Operations->Write(com, nullptr, 3, nullptr), Platform::E_FAIL);
  EXPECT_EQ(stream.Bytes(), Bytes("abcXY"));
}

TEST(MemoryStream, WritesOverwriteAtThePositionAndExtend) {
  TMemoryStream stream(Bytes("abcdef"));
  uint64_t position = 0;
  ASSERT_EQ(SeekThroughTable(stream, 4, TMemoryStream::soBegin, &position), Platform::S_OK);
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(WriteThroughTable(stream, "XYZ").Done, 3u);
  EXPECT_EQ(stream.Bytes(), Bytes("abcdXYZ"));

  ASSERT_EQ(SeekThroughTable(stream, -7, TMemoryStream::soCurrent, &position), Platform::S_OK);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(ReadThroughTable(stream, 2).Bytes, Bytes("ab"));

  // The content is 7 bytes long, so the position becomes 9 and the ! lands at index 9, with
  // indexes 7 and 8 as the gap. The expected text needs its length of 10 given, since a string
  // view made from the literal alone would stop at the first zero.
  ASSERT_EQ(SeekThroughTable(stream, 2, TMemoryStream::soEnd, nullptr), Platform::S_OK);
  WriteThroughTable(stream, "!");
  EXPECT_EQ(stream.Bytes(), Bytes(std::string_view("abcdXYZ\0\0!", 10))) << "a gap past the end reads as zeros";

  // From the end at 10 this would lead to -1. The call after it fails for its unknown origin
  // instead.
  EXPECT_EQ(SeekThroughTable(stream, -11, TMemoryStream::soEnd, &position), Platform::E_FAIL);
  EXPECT_EQ(SeekThroughTable(stream, 0, 7, &position), Platform::E_FAIL);
  EXPECT_EQ(stream.Position(), 10u) << "a refused seek leaves the position";

  IStream* com = stream.Stream();
  EXPECT_EQ(com->Operations->SetSize(com, 3), Platform::S_OK);
  EXPECT_EQ(stream.Bytes(), Bytes("abc"));
}

TEST(MemoryStream, WritesTakeWhatTheHostAllowsPerCall) {
  TMemoryStream stream;
  stream.SetMaxBytesPerWrite(3);
  // Three of the five bytes are taken, and the caller has to send the rest itself, as the next
  // write does.
  const TStreamCall first = WriteThroughTable(stream, "hello");
  EXPECT_EQ(first.Result, Platform::S_FALSE);
  EXPECT_EQ(first.Done, 3u);
  EXPECT_EQ(WriteThroughTable(stream, "lo").Result, Platform::S_OK);
  EXPECT_EQ(stream.Bytes(), Bytes("hello"));
}

TEST(MemoryStream, ReferencesAndUnsupportedOperations) {
  TMemoryStream stream;
  IStream* com = stream.Stream();
  EXPECT_EQ(com->Operations->AddRef(com), 2u);
  EXPECT_EQ(com->Operations->Release(com), 1u);
  // The stream is a local object owned by this test, so one Release too many must neither free it
  // nor take the count below 1.
  EXPECT_EQ(com->Operations->Release(com), 1u) << "the owner's reference stays";

  // Both pointers start out non-null, so finding null afterwards proves that the refused call
  // wrote it.
  void* object = &stream;
  EXPECT_EQ(com->Operations->QueryInterface(com, nullptr, &object), Platform::E_NOTIMPL);
  EXPECT_EQ(object, nullptr);
  IStream* copy = com;
  EXPECT_EQ(com->Operations->Clone(com, &copy), Platform::E_NOTIMPL);
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(com->Operations->Commit(com, 0), Platform::E_NOTIMPL);
  EXPECT_EQ(com->Operations->Stat(com, nullptr, 0), Platform::E_NOTIMPL);
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs `action`, which must throw THostError whose message names `subject`.
template <class F>
void ExpectHostError(F action, const std::string& subject) {
  // Another type of exception is not caught here and fails the calling test.
  try {
    action();
    ADD_FAILURE() << "no error for " << subject;
  } catch (const THostError& error) {
    EXPECT_NE(std::string(error.what()).find(subject), std::string::npos) << error.what();
    EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << "one line";
  }
}

TEST(AtomicFile, ReplacesTheWholeFileAndKeepsItsPermissions) {
  TTempFolder folder;
  const fs::path target = folder / "state.bin";
  // Longer than the new content, so a file overwritten in place without being cut would show a
  // tail of the old one.
  WriteText(target, "a much longer old content");
  chmod(target.c_str(), 0640);
  zorir::TFileStream::WriteFileAtomically(target.string(), Bytes("new"));
  EXPECT_EQ(ReadText(target), "new");
  EXPECT_EQ(zorir::TFileStream::ReadFile(target.string()), Bytes("new"));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"state.bin"}) << "no temporary file left";
}

TEST(AtomicFile, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
  TTempFolder folder;
  WriteText(folder / "keep.bin", "old");
  fs::create_directory(folder / "locked");
  WriteText(folder / "locked" / "keep.bin", "old");
  // Without write permission on the folder an ordinary user cannot create a file in it, so no
  // temporary file can be made beside the target.
  chmod((folder / "locked").c_str(), 0555);
  fs::create_directory(folder / "a folder");
  struct TCase {
    fs::path Target;
    bool NeedsPermissions;
  };
  for (const TCase& c : {TCase{folder / "missing" / "keep.bin", false}, TCase{folder / "a folder", false},
                         TCase{folder / "locked" / "keep.bin", true}}) {
    if (c.NeedsPermissions && geteuid() == 0) continue;  // permissions do not stop the superuser
    ExpectHostError([&] { zorir::TFileStream::WriteFileAtomically(c.Target.string(), Bytes("new")); },
                    c.Target.string());
  }
  EXPECT_EQ(ReadText(folder / "keep.bin"), "old");
  EXPECT_EQ(ReadText(folder / "locked" / "keep.bin"), "old");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"a folder", "keep.bin", "locked"}));
  // Write permission comes back so that the folder's content can be removed with the rest. The
  // checks above let the test go on when they fail, so this line is reached then too.
  chmod((folder / "locked").c_str(), 0755);
  EXPECT_EQ(fs::directory_iterator(folder / "locked")->path().filename(), "keep.bin");
  EXPECT_TRUE(fs::is_empty(folder / "a folder"));
}

TEST(AtomicFile, ARenameThatFailsLateRemovesTheTemporaryFile) {
  TTempFolder folder;
  const fs::path target = folder / "out.wav";
  zorir::TAtomicFile file(target.string());
  file.Write("data", 4);
  // The name becomes a folder with something in it while the file is being written.
  fs::create_directory(target);
  WriteText(target / "inside", "x");
  ExpectHostError([&] { file.Commit(); }, target.string());
  // The file object still exists here, so it was the failed Commit that removed the temporary file
  // and not the destructor.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
  EXPECT_EQ(ReadText(target / "inside"), "x");
}

TEST(AtomicFile, AnAbandonedFileNeverAppears) {
  TTempFolder folder;
  WriteText(folder / "out.wav", "old");
  {
    // Leaving the block without a Commit runs the destructor, which has to drop the temporary file
    // and leave the old one in place.
    zorir::TAtomicFile file((folder / "out.wav").string());
    file.Write("partial", 7);
  }
  EXPECT_EQ(ReadText(folder / "out.wav"), "old");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"out.wav"});
}

TEST(TemporaryFiles, RecordedFilesAreRemovedAndForgottenOnesLeft) {
  TTempFolder folder;
  for (const char* name : {"kept", "first", "second"}) WriteText(folder / name, "x");
  { const zorir::TTemporaryName kept((folder / "kept").string()); }
  // The record of the file named kept ended with its block in the line above, so that file stays.
  // These two names are still on record when the clean-up runs, and their files go.
  const zorir::TTemporaryName first((folder / "first").string());
  const zorir::TTemporaryName second((folder / "second").string());
  zorir::RemoveTemporaryFiles();
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kept"});
}

TEST(TemporaryFiles, NamesBeyondTheCapacityAreRefused) {
  // The record has a fixed number of places, shared by the process. The paths do not exist, so a
  // clean-up would find nothing to delete. Removing one name frees a place, which the last line
  // takes and gives back at once.
  std::vector<std::unique_ptr<zorir::TTemporaryName>> names;
  for (size_t i = 0; i < zorir::TTemporaryName::Capacity; ++i)
    names.push_back(std::make_unique<zorir::TTemporaryName>("/nonexistent/" + std::to_string(i)));
  ExpectHostError([] { zorir::TTemporaryName("/nonexistent/one too many"); }, "/nonexistent/one too many");
  names.pop_back();
  EXPECT_NO_THROW(zorir::TTemporaryName("/nonexistent/room again"));
}

TEST(AtomicFile, ItsTemporaryFileGoesWithAnInterrupt) {
  TTempFolder folder;
  zorir::TAtomicFile file((folder / "out.wav").string());
  file.Write("partial", 7);
  ASSERT_EQ(folder.Entries().size(), 1u);
  // No signal is sent: the clean-up is called directly while the file object is still alive.
  // Nothing was committed, so the folder ends up empty.
  zorir::RemoveTemporaryFiles();
  EXPECT_TRUE(folder.Entries().empty());
}

// Outputs that are neither files nor pipes nor character devices are refused before anything is written.
TEST(OutputFile, SocketsAndLinkLoopsAreRefused) {
  TTempFolder folder;
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (folder / "socket").string();
  // sun_path is a small fixed array and strcpy copies without a limit, so the length is settled
  // first. Being strictly less leaves a byte for the final zero.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Each link names the other, relative to their folder, so following either one never arrives at
  // a file.
  fs::create_symlink("loop-b", folder / "loop-a");
  fs::create_symlink("loop-a", folder / "loop-b");
  struct TCase {
    std::string Path;
    std::string Message;
  };
  for (const TCase& c :
       {TCase{socketPath, socketPath + ": is a socket; zorir writes files, pipes and character devices"},
        TCase{(folder / "loop-a").string(), (folder / "loop-a").string() + ": too many levels of symbolic links"}}) {
    try {
      zorir::TOutputFile output(c.Path);
      ADD_FAILURE() << "no error for " << c.Path;
    } catch (const THostError& error) {
      EXPECT_EQ(std::string(error.what()), c.Message);
    }
  }
  // Closing the socket does not delete its entry in the folder, so it is still listed.
  close(listener);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"loop-a", "loop-b", "socket"}));
}

TEST(OutputFile, StandardOutputIsWrittenStraightAndStaysOpen) {
  zorir::TOutputFile output("-");
  EXPECT_TRUE(output.Straight());
  EXPECT_EQ(output.Name(), "standard output");
  EXPECT_EQ(output.Descriptor(), STDOUT_FILENO);
  output.Commit();
  // fcntl returns -1 for a closed descriptor. The test program goes on printing there, so Commit
  // must not close it.
  EXPECT_NE(fcntl(STDOUT_FILENO, F_GETFD), -1);
}

TEST(FileStream, ReadingNamesTheFileThatFailed) {
  TTempFolder folder;
  WriteText(folder / "five", "12345");
  ExpectHostError([&] { zorir::TFileStream::ReadFile((folder / "missing").string()); }, (folder / "missing").string());
  ExpectHostError([&] { zorir::TFileStream::ReadFile(folder.Path().string()); }, folder.Path().string());
  // The limit is inclusive: the 5 bytes are refused with a limit of 4 and read with a limit of 5.
  ExpectHostError([&] { zorir::TFileStream::ReadFile((folder / "five").string(), 4); }, (folder / "five").string());
  EXPECT_EQ(zorir::TFileStream::ReadFile((folder / "five").string(), 5), Bytes("12345"));
}

TEST(PlugModule, LoadErrorsNameThePath) {
  TTempFolder folder;
  WriteText(folder / "text.so", "this is not a library\n");
  // A real library that lacks the entry function, unlike the text file, which is no library at
  // all. The error has to name the path and, as checked last, the function too.
  const std::string withoutEntry = BinPath("libVantorPlatform.so");
  for (const std::string& path : {(folder / "missing.so").string(), (folder / "text.so").string(), withoutEntry})
    ExpectHostError([&] { zorir::TPlugModule module(path); }, path);
  ExpectHostError([&] { zorir::TPlugModule module(withoutEntry); }, "CreatePlugInstance");
}

// A bare name means the file in the current folder, never a library found on the loader's search path
// (where this program's own folder, holding the plug-in, is).
TEST(PlugModule, ABareNameIsAFileInTheCurrentFolder) {
  TTempFolder folder;
  // The current folder belongs to the process, so it is put back at the end, before the temporary
  // folder's destructor runs.
  const fs::path previous = fs::current_path();
  fs::current_path(folder.Path());
  ExpectHostError([] { zorir::TPlugModule module("VantorPlug_x64.so"); }, "VantorPlug_x64.so");
  // The name that failed in the empty folder works once the file is there.
  fs::copy_file(PluginPath(), folder / "VantorPlug_x64.so");
  EXPECT_NO_THROW(zorir::TPlugModule module("VantorPlug_x64.so"));
  fs::current_path(previous);
}

TEST(PlugModule, DefaultIsThePlugInBesideTheProgram) {
  // This test program is built into the same folder as the plug-in.
  EXPECT_EQ(fs::path(zorir::TPlugModule::DefaultPath()), fs::path(PluginPath()));
}

// The host object driven as the plug-in drives it: through its table.
int64_t Dispatch(zorir::THostObject& host, int64_t tag, int32_t id, int64_t index, int64_t value) {
  return host.Operations->HostDispatch(&host, tag, id, index, value);
}

TEST(HostObject, RepliesToTheMessagesItKnowsAndRecordsAll) {
  zorir::THostObject host;
  // The one reply that is configured here. The other messages are answered with 0, the unknown id
  // -5 among them, and are recorded all the same.
  host.MainWindowHandle = 0x1234;
  struct TCase {
    int32_t Id;
    int64_t Index, Value, Reply;
  };
  const std::vector<TCase> cases{{hmInstanceCreating, 0, 0, 0}, {hmMainWindowHandle, 0, 0, 0x1234},
                                 {hmInstanceHooked, 0, 0, 0},   {hmInstanceReady, 0, 0, 0},
                                 {hmInstanceCreated, 0, 1, 0},  {hmIdle, 0, 0, 0},
                                 {hmMenuEntryChosen, 1, 2, 0},  {hmMenuEntry, 0, 0, 0},
                                 {-5, -1, INT64_MIN, 0}};
  for (const TCase& c : cases) EXPECT_EQ(Dispatch(host, 77, c.Id, c.Index, c.Value), c.Reply) << c.Id;
  ASSERT_EQ(host.Messages.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(host.Messages[i].Tag, 77);
    EXPECT_EQ(host.Messages[i].Id, cases[i].Id);
    EXPECT_EQ(host.Messages[i].Index, cases[i].Index);
    EXPECT_EQ(host.Messages[i].Value, cases[i].Value);
  }
}

TEST(HostObject, OffersMenuEntriesUntilTheyRunOut) {
  zorir::THostObject host;
  host.MenuEntries = {{"Learn", 0}, {"Forget", 3}};
  for (int64_t parameter : {0, 1}) {
    for (int64_t entry : {0, 1}) {
      // The reply is an address carried in a 64-bit integer, and Value is the entry's number. A
      // reply of 0 in place of an address ends the list, for numbers past the end and for a
      // negative one.
      const auto* record =
          reinterpret_cast<const zorir::TMenuEntryRecord*>(Dispatch(host, 1, hmMenuEntry, parameter, entry));
      ASSERT_NE(record, nullptr);
      EXPECT_STREQ(record->Caption, host.MenuEntries[entry].Caption.c_str());
      EXPECT_EQ(record->Flags, host.MenuEntries[entry].Flags);
    }
    for (int64_t pastTheEnd : {2, 1000, -1}) EXPECT_EQ(Dispatch(host, 1, hmMenuEntry, parameter, pastTheEnd), 0);
  }
}

TEST(HostObject, RecordsHintsAndChangesUntilCleared) {
  zorir::THostObject host;
  host.MainWindowHandle = 99;
  host.Operations->HostHint(&host, 5, "60 Hz");
  // A null hint is recorded as an empty text, so Hints and HintTags keep the same length and can
  // be read by one index.
  host.Operations->HostHint(&host, 6, nullptr);
  host.Operations->ParamChanged(&host, 7, 1, -300);
  EXPECT_EQ(host.Hints, (std::vector<std::string>{"60 Hz", ""}));
  EXPECT_EQ(host.HintTags, (std::vector<int64_t>{5, 6}));
  ASSERT_EQ(host.ParamChanges.size(), 1u);
  EXPECT_EQ(host.ParamChanges[0].Tag, 7);
  EXPECT_EQ(host.ParamChanges[0].Index, 1);
  EXPECT_EQ(host.ParamChanges[0].Value, -300);
  Dispatch(host, 1, hmInstanceCreating, 0, 0);
  host.Clear();
  EXPECT_TRUE(host.Hints.empty() && host.HintTags.empty() && host.ParamChanges.empty() && host.Messages.empty());
  EXPECT_EQ(Dispatch(host, 1, hmMainWindowHandle, 0, 0), 99) << "replies stay configured";
}

// The host's own declaration of the records, read from the real plug-in.
TEST(PlugInstance, ReadsTheRecordsThroughItsOwnDeclaration) {
  // A negative tag shows that the sign is kept.
  TPlug plug(-42);
  const zorir::TPlugInfo& info = plug->Info();
  EXPECT_EQ(info.Version, PlugInterfaceVersion);
  EXPECT_STREQ(info.LongName, "Vantor Zuri Zorir");
  EXPECT_STREQ(info.ShortName, "Zuri Zorir");
  EXPECT_EQ(info.Flags, uint32_t{ifBit22});
  EXPECT_EQ(info.ParamCount, 2);
  EXPECT_EQ(plug->HostTag(), -42);
  EXPECT_EQ(plug->EditorHandle(), 0);
}

TEST(PlugInstance, ANameThePlugInDoesNotWriteIsEmpty) {
  TPlug plug;
  // The plug-in has 2 parameters, numbered 0 and 1, so -1 and 2 lie just outside on either side.
  for (int32_t index : {-1, 2, 99}) EXPECT_EQ(plug->NameText(index), "") << index;
  EXPECT_EQ(plug->NameText(0), "^b^aFrequency");
}

TEST(DemoSignal, TonePowerOfAPureSine) {
  struct TCase {
    double Frequency, Amplitude, Measured;
    size_t Channel;
  };
  constexpr int32_t rate = 44100;
  for (const TCase& c : {TCase{20, 0.5, 20, 0}, TCase{60, 0.1, 60, 1}, TCase{5000, 1, 5000, 0}, TCase{60, 0.5, 40, 0},
                         TCase{2000, 0.3, 5000, 1}}) {
    std::vector<float> stereo(2 * rate);
    for (size_t i = 0; i < rate; ++i)
      stereo[2 * i + c.Channel] = static_cast<float>(
          c.Amplitude * std::sin(2 * std::numbers::pi * c.Frequency * static_cast<double>(i) / rate));
    // A sine of amplitude A has a power of A² / 2, so 0.5 gives 0.125. Over one whole second,
    // tones of different whole frequencies complete whole cycles and their product sums to zero,
    // so a 60 Hz tone measured at 40 Hz gives 0.
    const double expected = c.Frequency == c.Measured ? c.Amplitude * c.Amplitude / 2 : 0;
    EXPECT_NEAR(zorir::TonePower(stereo, c.Channel, c.Measured, rate, 0, rate), expected, 1e-6)
        << c.Frequency << " Hz measured at " << c.Measured;
    EXPECT_NEAR(zorir::TonePower(stereo, 1 - c.Channel, c.Measured, rate, 0, rate), 0, 1e-12) << "other channel";
  }
}

TEST(DemoSignal, BandChangeOfKnownGains) {
  const zorir::TDemoSignal signal = zorir::MakeDemoSignal();
  EXPECT_EQ(signal.Samples.size(), 2 * signal.Frames);
  float peak = 0;
  for (float sample : signal.Samples) peak = std::max(peak, std::fabs(sample));
  EXPECT_LT(peak, 0.5f) << "room for the boost";

  const auto same = zorir::MeasureBandChange(signal.Samples, signal.Samples);
  EXPECT_NEAR(same.BassDb, 0, 1e-9);
  EXPECT_NEAR(same.TrebleDb, 0, 1e-9);

  // Twice the amplitude is 20 · log10(2), about 6.02 dB, and both bands must show it.
  std::vector<float> doubled = signal.Samples;
  for (float& sample : doubled) sample *= 2;
  const auto louder = zorir::MeasureBandChange(signal.Samples, doubled);
  EXPECT_NEAR(louder.BassDb, 20 * std::log10(2.0), 1e-6);
  EXPECT_NEAR(louder.TrebleDb, 20 * std::log10(2.0), 1e-6);
}

TEST(DemoSignal, ThePlugInBoostsTheBassAndLeavesTheTreble) {
  TPlug plug;
  const zorir::TDemoSignal signal = zorir::MakeDemoSignal();
  // Render gets one buffer as both input and output, so it works on a copy and the original
  // samples remain for the comparison.
  std::vector<float> output = signal.Samples;
  plug->Render(output.data(), output.data(), static_cast<uint32_t>(signal.Frames));
  const auto change = zorir::MeasureBandChange(signal.Samples, output);
  // The designed 60 Hz corner and gain 2.52 lift tones of 20 to 40 Hz by about 7 to 10 dB.
  EXPECT_GT(change.BassDb, 6);
  EXPECT_LT(change.BassDb, 11);
  EXPECT_NEAR(change.TrebleDb, 0, 0.2);
}

}  // namespace
}  // namespace plugtest
