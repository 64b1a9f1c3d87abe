#pragma once

namespace zorir {

// On SIGINT, SIGTERM and SIGHUP the program stops at once: the temporary files it is writing are removed,
// a progress line is ended, and the exit status is 128 plus the signal's number, as a shell reports it.
void StopCleanlyOnInterrupts();

}  // namespace zorir
