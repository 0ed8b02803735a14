// The game's icon (resource 119) and cursor (resource 102): the stand-in for
// its resource script. Included once, by the entry point.
#pragma once
#include <windows.h>

namespace {

constexpr WORD kIconResource = 119;
constexpr WORD kCursorResource = 102;

// A throwing knife across a dark disc.
const char* const kIconRows[] = {
    "................",
    ".....######.....",
    "...##########...",
    "..###########o..",
    ".###########oo#.",
    ".##########ooo#.",
    "##########ooo###",
    "#########ooo####",
    "####o###ooo#####",
    "####oo#ooo######",
    ".####oooo######.",
    ".####ooo#######.",
    "..##ooooo#####..",
    "...oo##########.",
    ".....######.....",
    "................",
};

// An arrow with a white edge.
const char* const kCursorRows[] = {
    "o...............",
    "oo..............",
    "o#o.............",
    "o##o............",
    "o###o...........",
    "o####o..........",
    "o#####o.........",
    "o######o........",
    "o#######o.......",
    "o########o......",
    "o#####oooo......",
    "o##o##o.........",
    "o#o.o##o........",
    "oo..o##o........",
    "o....o##o.......",
    ".....oooo.......",
};

}  // namespace

extern const RESOURCEIMAGE ProgramResourceImages[] = {
    {kIconResource, FALSE, 16, 16, 0, 0, kIconRows},
    {kCursorResource, TRUE, 16, 16, 0, 0, kCursorRows},
    {0, FALSE, 0, 0, 0, 0, nullptr},
};
