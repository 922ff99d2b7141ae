#pragma once
// The names a player is created with: the computer's and the user's.
#include <string>

namespace platform::net {

// The host name ("" when it cannot be told).
std::string ComputerName();
// The login name ("" when it cannot be told).
std::string UserName();

}  // namespace platform::net
