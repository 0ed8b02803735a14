// The sound effects and the music, synthesised from the scores in the data folder.
#pragma once
#include <string>

// Writes SE01.wav to SE08.wav, MAIN.wav, SPELL.wav, TITLE.ogg and ENDING.ogg.
void MakeAudio(const std::string& dataDir, const std::string& sndDir);
