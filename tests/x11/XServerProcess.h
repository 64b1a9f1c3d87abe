#pragma once

// Programs run beside a test or a benchmark: an X server of its own (Xvfb), a host program, xdotool.
// Everything here waits with a deadline, so a program that hangs fails the caller instead of stopping it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace x11test {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

inline bool ProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

// A program started with pipes to its standard input and output; its standard error is kept or thrown
// away. The destructor kills it (SIGKILL) when it still runs, and reaps it.
class TChildProcess {
 public:
  // Extra environment entries ("NAME=value") override the inherited ones.
  TChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                bool keepErrors = true) {
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (!keepErrors) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries = environment;
    for (char** entry = environ; *entry; ++entry) {
      const std::string_view inherited(*entry);
      const std::string_view name = inherited.substr(0, inherited.find('='));
      bool overridden = false;
      for (const std::string& own : environment) overridden = overridden || own.starts_with(std::string(name) + "=");
      if (!overridden) entries.emplace_back(inherited);
    }
    std::vector<char*> envp;
    for (std::string& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (posix_spawnp(&FPid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) FPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    FInput = input[1];
    FOutput = output[0];
  }
  ~TChildProcess() {
    if (Running()) {
      kill(FPid, SIGKILL);
      Wait(5s);
    }
    if (FInput >= 0) close(FInput);
    if (FOutput >= 0) close(FOutput);
  }
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  pid_t Pid() const { return FPid; }
  bool Started() const { return FPid > 0; }

  bool Running() {
    if (FPid <= 0 || FReaped) return false;
    int status = 0;
    if (waitpid(FPid, &status, WNOHANG) != FPid) return true;
    FReaped = true;
    FStatus = status;
    return false;
  }

  // The exit status (as waitpid gives it) once the program ended within the time; nothing otherwise.
  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    const auto deadline = TClock::now() + timeout;
    while (Running()) {
      if (TClock::now() >= deadline) return {};
      std::this_thread::sleep_for(5ms);
    }
    if (!FReaped) return {};
    return FStatus;
  }

  void Signal(int signal) {
    if (Running()) kill(FPid, signal);
  }

  bool WriteLine(std::string_view line) {
    const std::string text = std::string(line) + "\n";
    return FInput >= 0 && write(FInput, text.data(), text.size()) == ssize_t(text.size());
  }

  // The next line the program writes, without its end; nothing when none comes in time or the program
  // closed its output.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = TClock::now() + timeout;
    for (;;) {
      const size_t end = FBuffer.find('\n');
      if (end != std::string::npos) {
        std::string line = FBuffer.substr(0, end);
        FBuffer.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
      if (FOutput < 0 || left.count() <= 0) return {};
      pollfd ready{FOutput, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t count = read(FOutput, chunk, sizeof chunk);
      if (count <= 0) {
        close(FOutput);
        FOutput = -1;
      } else {
        FBuffer.append(chunk, size_t(count));
      }
    }
  }

  // Reads lines until one starts with the prefix and returns it; the lines passed over are kept in
  // Skipped(). Nothing when no such line comes in time.
  std::optional<std::string> WaitForLine(std::string_view prefix, std::chrono::milliseconds timeout) {
    const auto deadline = TClock::now() + timeout;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
      std::optional<std::string> line = ReadLine(std::max(left, std::chrono::milliseconds(0)));
      if (!line) return {};
      if (line->starts_with(prefix)) return line;
      FSkipped.push_back(*line);
    }
  }
  const std::vector<std::string>& Skipped() const { return FSkipped; }

 private:
  pid_t FPid = 0;
  int FInput = -1;
  int FOutput = -1;
  bool FReaped = false;
  int FStatus = 0;
  std::string FBuffer;
  std::vector<std::string> FSkipped;
};

// Whether an X server answers at the display name (a connection opens).
bool ServerAnswers(const std::string& displayName);

// Runs a program to its end; its exit status, or nothing when it did not end in time (it is killed).
inline std::optional<int> RunProgram(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment,
                                     std::chrono::milliseconds timeout = 10s) {
  TChildProcess program(arguments, environment);
  if (!program.Started()) return {};
  return program.Wait(timeout);
}

// An X server without a screen, on a display number it chooses itself among the free ones (so that
// servers started at the same time by tests running in parallel never meet), stopped by the destructor.
class TXvfbServer {
 public:
  // Null, with the reason, when Xvfb does not start or does not answer in time.
  static std::unique_ptr<TXvfbServer> Start(std::string& whyNot) {
    auto server = std::unique_ptr<TXvfbServer>(new TXvfbServer);
    if (!server->FProcess.Started()) {
      whyNot = "Xvfb did not start";
      return nullptr;
    }
    // -displayfd 1: the server writes the number it took to its standard output once it listens.
    const std::optional<std::string> number = server->FProcess.ReadLine(20s);
    if (!number || number->empty()) {
      whyNot = "Xvfb did not tell its display number";
      return nullptr;
    }
    server->FName = ":" + *number;
    if (!server->Answers(10s)) {
      whyNot = "Xvfb at " + server->FName + " does not answer";
      return nullptr;
    }
    return server;
  }
  ~TXvfbServer() {
    FProcess.Signal(SIGTERM);
    if (!FProcess.Wait(5s)) FProcess.Signal(SIGKILL);
  }

  const std::string& DisplayName() const { return FName; }
  std::string DisplayVariable() const { return "DISPLAY=" + FName; }

 private:
  TXvfbServer()
      : FProcess({"Xvfb", "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"}, {},
                 false) {}

  bool Answers(std::chrono::milliseconds timeout) {
    const auto deadline = TClock::now() + timeout;
    while (TClock::now() < deadline) {
      if (ServerAnswers(FName)) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  TChildProcess FProcess;
  std::string FName;
};

}  // namespace x11test
