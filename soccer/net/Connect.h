#pragma once
// What the menus need to start a network game: the process's network side
// and the pump that keeps the window alive while connecting and lets Escape
// cancel it.
#include "platform/net/Blocking.h"
#include "soccer/net/NetworkSession.h"

// The process's one network side, on the process's send thread, with the
// settings of this run (soccer.ini and the environment).
CNetworkSession& NetworkSession();

// Dispatches the window's waiting messages; answers false once Escape has
// been pressed or the program was asked to quit (the quit request stays
// queued for the message loop).
bool PumpWindowMessages();

