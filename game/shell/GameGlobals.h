// The process-wide objects of the game, built by static initialisation in
// this order: the application (start time), then the application manager.
#pragma once
#include "Application.h"
#include "GameMgr.h"

extern Application g_application;
extern GameMgr g_gameMgr;
