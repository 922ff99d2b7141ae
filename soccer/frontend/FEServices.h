#pragma once
// What the menus ask of the rest of the program: the interface sounds, the
// per-frame turn of sound and network, the network connection the
// multiplayer page makes, and the team editor beside the game.
#include <cstdint>
#include <functional>
#include <string>

// The error signal of the menus: a refused action, a connection that failed,
// an editor that cannot be started.
inline constexpr char kRefusedSound[] = "DIALOG3.WAV";

// Plays one of the interface sounds of AUDIO.DLL by name through the sound
// manager (nothing is heard without sound); the observer lets tests see what
// was asked for.
void PlayFrontEndSound(const char* name);
void SetFrontEndSoundObserver(std::function<void(const char* name)> observer);

// What the multiplayer page hands to the network layer when Next is pressed.
struct NetworkConnection {
  int serviceProvider = 2000;  // 2000 IPX, 2001 TCP/IP, 2002 modem, 2003 serial
  bool isServer = true;
  std::string hostName;     // TCP/IP client: the host to join (Windows-1252)
  std::string phoneNumber;  // modem client: the number to dial
  int comPort = 0;          // serial: 1 ... 4, 0 if none
};

// The three texts the two sides of a network game show each other on the
// friendly page: what each side chose.
struct FriendlyInterfaceState {
  std::string team1;
  std::string team2;
  std::string half;
  bool operator==(const FriendlyInterfaceState&) const = default;
};

// The network layer as the menus see it. The default connects nothing (there
// is no network play in this build) and closes through the application.
class IFrontEndNetwork {
 public:
  // Creates the session as server, or finds and joins it as client; false
  // when that fails.
  virtual bool Connect(const NetworkConnection& connection) = 0;
  virtual void Close() = 0;
  // Sends the friendly page's state to the other side.
  virtual void SendInterfaceState(const FriendlyInterfaceState& state) = 0;
  // The network layer's per-frame turn while a menu is shown.
  virtual void Update(std::uint32_t now) = 0;

 protected:
  ~IFrontEndNetwork() = default;
};
IFrontEndNetwork& FrontEndNetwork();
// Replaces the network layer (null: the default).
void SetFrontEndNetwork(IFrontEndNetwork* network);

// The team database the game plays, looked for again: the team editor may
// have made the user's own copy since the start-up. Updates the path the
// match reads and answers it.
const std::string& RefindTeamDatabase();

// The per-frame work of every page and transition besides drawing: the sound
// manager's and the network layer's turn, and collecting a team editor that
// has ended (full screen comes back when the game left it for the editor).
void UpdateFrontEndServices(std::uint32_t now, std::uint32_t elapsed);

// Starts the team editor KADERED from the game's own folder on the game's
// data folder and leaves full screen while it runs, so that its window is
// seen. False (and nothing changed) when it cannot be started.
bool StartTeamEditor();
// Where the team editor is looked for.
std::string TeamEditorPath();
