// Keeps the audio libraries' own error lines out of the terminal unless the
// user asks for them: a machine without a sound card is an expected case, which
// the game reports in one line of its own.
#pragma once

// Before the first OpenAL call, once per process: when ALSOFT_LOGLEVEL is not
// set, OpenAL Soft's log level becomes 0 (none) and ALSA's error handler one that
// drops its messages; with ALSOFT_LOGLEVEL set, both libraries log as they would.
void QuietAudioDiagnostics();
