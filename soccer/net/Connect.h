#pragma once
// What the menus need to start a network game: the process's network side,
// the connection the multiplayer page's settings describe, and the pump that
// keeps the window alive while connecting and lets Escape cancel it.
#include <string>

#include "platform/net/Blocking.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/net/NetworkSession.h"

// The process's one network side, on the process's send thread, with the
// settings of the environment (port, discovery, devices).
CNetworkSession& NetworkSession();

// The connection the multiplayer page chose: role, provider and port from
// the settings, the host name (TCP/IP) and phone number (modem) as typed.
ConnectionRequest ConnectionFromFrontEnd(const FrontEndSettings& settings, const std::string& hostName,
                                         const std::string& phoneNumber);

// Dispatches the window's waiting messages; answers false once Escape has
// been pressed or the program was asked to quit (the quit request stays
// queued for the message loop).
bool PumpWindowMessages();

// Connects as the page's Next does: InitNetwork with the window pumped.
bool ConnectFromFrontEnd(const FrontEndSettings& settings, const std::string& hostName,
                         const std::string& phoneNumber);
