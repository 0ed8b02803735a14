/*
 * Supplies a MakeAudio that ignores both paths and writes no files.
 */
#include "Audio.h"
void MakeAudio(const std::string&, const std::string&) {}
