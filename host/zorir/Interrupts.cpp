/*
 * Installs one handler for three signals that end the program, and the handler leaves the process
 * directly.
 */
#include "Interrupts.h"

#include <signal.h>
#include <unistd.h>

#include "Progress.h"
#include "host/TemporaryFiles.h"

namespace zorir {
namespace {

// Only async-signal-safe calls: unlink, write, _exit.
void Stop(int signalNumber) {
  RemoveTemporaryFiles();
  TProgress::EndLineOnSignal();
  // _exit runs no destructors and flushes no stdio buffers, which a handler must not do; SIGINT,
  // number 2, gives 130.
  _exit(128 + signalNumber);
}

}  // namespace

void StopCleanlyOnInterrupts() {
  struct sigaction action {};
  action.sa_handler = Stop;
  sigemptyset(&action.sa_mask);
  // Blocking all three while the handler runs keeps a second signal from interrupting the
  // clean-up.
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signalNumber);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

}  // namespace zorir
