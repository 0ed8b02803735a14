// The audio framework's diagnostics for the Windows build: there is no ALSA to
// quiet, and a Windows program's stderr reaches no terminal, so nothing to do.
#include "AudioDiagnostics.h"

void QuietAudioDiagnostics() {}
