/*
 * Runs the front end's four screens: main menu, match set-up, network set-up and credits. Each
 * button sends its code to its screen's Notify, which changes page or does the work and leaves
 * codes it does not know to CFEScreen. Choices travel between the screens through
 * g_FrontEndSettings, so a screen writes its settings before it moves on and the next one reads
 * them in Activate. The match set-up needs its team lists from FillTeams before Play can start a
 * match, and Play fills them again when the team database has changed. In a network game it also
 * sends its choices to the other side.
 */
#include "soccer/frontend/FEPages.h"

#include "platform/base/SerialPorts.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"
#include "soccer/app/Application.h"
#include "soccer/app/Cursors.h"
#include "soccer/app/FrontEndSettings.h"
#include "soccer/frontend/FETransition.h"
#include "soccer/frontend/FrontEnd.h"
#include "soccer/graphics/Gdi.h"
#include "soccer/match/Camera.h"
#include "soccer/match/TeamDatabase.h"

using platform::Point;

// The minutes are those of one half; CFEFriendly::Play doubles them, so the entry 45 gives a match
// of 90. The text is both what the chooser shows and what the other side of a network game is
// sent.
const HalfLength kHalfLengths[6] = {{3, "3 minuten"},   {5, "5 minuten"},   {10, "10 minuten"},
                                    {15, "15 minuten"}, {30, "30 minuten"}, {45, "45 minuten"}};

namespace {

// The pages' choosers write their entry in the middle of the field, as the
// texts that stand in for them in a network game do: the fields are drawn
// round, and a name at their left edge would touch the rim.
constexpr std::uint32_t kCentredLine = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;

// The wait cursor while something slow runs (an editor starting, a network
// being joined), the arrow again afterwards.
class WaitCursor {
 public:
  WaitCursor() { platform::SetCursor(ProgramCursor(kCursorWait)); }
  ~WaitCursor() { platform::SetCursor(ProgramCursor(kCursorNormal)); }
  // A copy would have its own destructor and bring the arrow back while the slow work was still
  // running.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

void ShowAll(std::initializer_list<CUIControl*> controls, bool visible) {
  for (CUIControl* c : controls) c->Show(visible);
}

// Selects the item with this text; false when there is none.
bool SelectByText(CUIChooser& chooser, const std::string& text) {
  // Names are compared exactly and the first match wins, so of two entries with the same text the
  // later one is never selected here.
  for (int i = 0; i < chooser.Count(); ++i) {
    if (chooser.m_items[static_cast<std::size_t>(i)].m_text == text) return chooser.Select(i);
  }
  return false;
}

// With no current item the result is an empty string, which FillTeams takes to mean that nothing
// was chosen before.
std::string CurrentText(const CUIChooser& chooser) {
  const UIItem* item = chooser.Current();
  return item != nullptr ? item->m_text : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------
// Main menu

CFEMain::CFEMain(CLibrary& library, CFETransitionIn* in, CFETransitionOut* out)
    : CFEScreen(library, "MAINMENU.BX2", in, out),
      m_friendly(library, {38, 64}, {20, 12, 122, 34}, kFEFriendly, "M_FRIENDLYHI.BX2", "M_FRIENDLYDOWN.BX2"),
      m_multiplayer(library, {38, 134}, {20, 12, 141, 34}, kFEMultiplayer, "M_MULTIPLAYERHI.BX2",
                    "M_MULTIPLAYERDOWN.BX2"),
      m_auto(library, {38, 204}, {20, 12, 153, 34}, kFEAuto, "M_AUTOHI.BX2", "M_AUTODOWN.BX2"),
      m_teamEditor(library, {41, 280}, {10, 7, 120, 24}, kFETeamEditor, "M_TEHI.BX2", "M_TEDOWN.BX2"),
      m_quit(library, {38, 416}, {20, 12, 106, 34}, kFEQuit, "M_QUITHI.BX2", "M_QUITDOWN.BX2") {
  for (CFEButton* b : {&m_friendly, &m_multiplayer, &m_auto, &m_teamEditor, &m_quit}) AddButton(*b);
}

int CFEMain::Notify(int code, CUITarget* sender) {
  switch (code) {
    case kFEFriendly:
    case kFEAuto:
      // Both flags are written for each kind of match, so none is left over from an earlier
      // choice. They are set before the page changes because CFEFriendly::Activate reads
      // m_networkGame to decide which controls to show.
      g_FrontEndSettings.m_networkGame = false;
      g_FrontEndSettings.m_autoPlay = code == kFEAuto;
      PlaySetUp(*this);
      return 1;
    case kFEMultiplayer:
      g_FrontEndSettings.m_networkGame = true;
      g_FrontEndSettings.m_autoPlay = false;
      GoTo(&FrontEnd().multiplayer, true);
      return 1;
    case kFETeamEditor: {
      bool started = false;
      {
        // The inner block ends the wait cursor as soon as the editor has started or failed, so the
        // arrow is back before the refusal is sounded.
        WaitCursor wait;
        started = StartTeamEditor();
      }
      if (!started) PlayFrontEndSound(kRefusedSound);
      return 1;
    }
    case kFEQuit:
      // Quitting from the menu only leads to the credits; the quit button there closes the window.
      GoTo(&FrontEnd().credits, true);
      return 1;
    default:
      return CFEScreen::Notify(code, sender);
  }
}

// ---------------------------------------------------------------------------
// Friendly match

CFEFriendly::CFEFriendly(CLibrary& library, CFETransitionIn* in, CFETransitionOut* out)
    : CFEScreen(library, "FRIENDLY.BX2", in, out),
      m_menu(library, {386, 0}, {9, 0, 79, 37}, kFEBackToMenu, "BACKTOMMHI.BX2", "BACKTOMMDOWN.BX2"),
      m_back(library, {38, 416}, {22, 12, 96, 34}, kFEBack, "BACKHI.BX2", "BACKDOWN.BX2"),
      m_play(library, {43, 345}, {16, 12, 66, 34}, kFEPlay, "PLAYHI.BX2", "PLAYDOWN.BX2"),
      m_halfHi(library, "F_HALFHI.BX2"),
      m_half({121, 264}, {12, 13, 189, 37}, &m_halfHi),
      m_halfLeft(library, {84, 270}, {19, 16, 40, 31}, kUIPrevious, "F_HALF_LHI.BX2", "F_HALF_LDOWN.BX2"),
      m_halfRight(library, {308, 259}, {10, 21, 31, 36}, kUINext, "F_HALF_RHI.BX2", "F_HALF_RDOWN.BX2"),
      m_team1Hi(library, "F_TEAM1HI.BX2"),
      m_team1({55, 58}, {11, 12, 189, 36}, &m_team1Hi),
      m_team1Left(library, {17, 60}, {21, 18, 42, 33}, kUIPrevious, "F_TEAM1_LHI.BX2", "F_TEAM1_LDOWN.BX2"),
      m_team1Right(library, {241, 53}, {10, 20, 32, 34}, kUINext, "F_TEAM1_RHI.BX2", "F_TEAM1_RDOWN.BX2"),
      m_team2Hi(library, "F_TEAM2HI.BX2"),
      m_team2({212, 161}, {12, 12, 183, 35}, &m_team2Hi),
      m_team2Left(library, {174, 166}, {21, 17, 41, 31}, kUIPrevious, "F_TEAM2_LHI.BX2", "F_TEAM2_LDOWN.BX2"),
      m_team2Right(library, {397, 155}, {11, 22, 33, 36}, kUINext, "F_TEAM2_RHI.BX2", "F_TEAM2_RDOWN.BX2"),
      m_halfText(m_half.m_position, m_half.m_bounds, "", &g_FontFriendlyPage, platform::RGB(0, 0, 0), kCentredLine),
      m_team1Text(m_team1.m_position, m_team1.m_bounds, "", &g_FontFriendlyPage, platform::RGB(0, 0, 0),
                  kCentredLine),
      m_team2Text(m_team2.m_position, m_team2.m_bounds, "", &g_FontFriendlyPage, platform::RGB(0, 0, 0),
                  kCentredLine) {
  AddButton(m_menu);
  AddButton(m_back);
  AddButton(m_play);
  // With the page as listener, a change in one of these choosers arrives in Notify as kUIChanged.
  for (CUIChooser* chooser : {&m_half, &m_team1, &m_team2}) {
    chooser->m_listener = this;
    chooser->m_format = kCentredLine;
  }
  AddPicture(m_halfHi);
  AddControl(&m_half);
  // The arrows have the chooser as their parent, so kUIPrevious and kUINext are meant for it; the
  // page's own Notify has no case for them.
  AddButton(m_halfLeft, &m_half);
  AddButton(m_halfRight, &m_half);
  AddPicture(m_team1Hi);
  AddControl(&m_team1);
  AddButton(m_team1Left, &m_team1);
  AddButton(m_team1Right, &m_team1);
  AddPicture(m_team2Hi);
  AddControl(&m_team2);
  AddButton(m_team2Left, &m_team2);
  AddButton(m_team2Right, &m_team2);
  // The texts are built from the position and bounds of their choosers, so the class must declare
  // the choosers first. Each pair shares one place, and Activate shows only one of the two.
  AddControl(&m_halfText);
  AddControl(&m_team1Text);
  AddControl(&m_team2Text);
  // The item's value is the length in minutes, not its index, and Play relies on that. The team
  // choosers stay empty until FillTeams runs.
  for (const HalfLength& h : kHalfLengths) m_half.AddItem(static_cast<std::uint32_t>(h.minutes), nullptr, h.text);
}

bool CFEFriendly::Activate() {
  if (!CFEScreen::Activate()) return false;
  const bool network = g_FrontEndSettings.m_networkGame;
  const bool server = g_FrontEndSettings.m_isServer;
  // Without a network both are true and the user chooses everything. In a network game the server
  // chooses the first team and the half length, the client the second team; each sees the other's
  // choice as text.
  const bool chooseFirst = !network || server;
  const bool chooseSecond = !network || !server;
  ShowAll({&m_team1, &m_team1Left, &m_team1Right, &m_half, &m_halfLeft, &m_halfRight}, chooseFirst);
  ShowAll({&m_team2, &m_team2Left, &m_team2Right}, chooseSecond);
  ShowAll({&m_team1Text, &m_halfText}, !chooseFirst);
  m_team2Text.Show(!chooseSecond);
  // The choosers stand now: the other side sees them at once, not only after
  // the first change (what was sent on connecting came before they were filled).
  if (network) FrontEndNetwork().SendInterfaceState(InterfaceState());
  return true;
}

void CFEFriendly::FillTeams(const std::string& database, const platform::FileStamp& stamp) {
  // The choice is remembered by name, because an entry's offset can differ once the database has
  // been rewritten. It must be read before the choosers are cleared.
  const std::string chosen1 = CurrentText(m_team1);
  const std::string chosen2 = CurrentText(m_team2);
  // Filling tells nobody; the choice is told once it stands.
  m_team1.m_listener = m_team2.m_listener = nullptr;
  m_team1.Clear();
  m_team2.Clear();
  for (const TeamCatalogueEntry& entry : TeamCatalogue()) {
    m_team1.AddItem(entry.m_offset, nullptr, entry.m_name);
    m_team2.AddItem(entry.m_offset, nullptr, entry.m_name);
  }
  // With no earlier choice, or when the chosen name is gone, the first team is taken.
  if (chosen1.empty() || !SelectByText(m_team1, chosen1)) m_team1.Select(0);
  if (chosen2.empty() || !SelectByText(m_team2, chosen2)) {
    // The second side steps on from the first entry, so with two or more teams and no earlier
    // choice the pair starts as entries 0 and 1 instead of one team twice.
    m_team2.Select(0);
    m_team2.Next();
  }
  m_team1.m_listener = m_team2.m_listener = this;
  // Play compares this path and stamp with the file's to see whether the offsets in the choosers
  // still hold, so they must describe the file that the catalogue was read from.
  m_database = database;
  m_databaseStamp = stamp;
}

FriendlyInterfaceState CFEFriendly::InterfaceState() const {
  // The names are sent, not the offsets, as the other side only displays them. An empty chooser
  // gives an empty string.
  return FriendlyInterfaceState{CurrentText(m_team1), CurrentText(m_team2), CurrentText(m_half)};
}

void CFEFriendly::ApplyInterfaceState(const FriendlyInterfaceState& state) {
  // All three texts are set whichever side this is; only those that Activate has shown are seen.
  // The choosers themselves are left alone.
  m_team1Text.m_text = state.team1;
  m_team2Text.m_text = state.team2;
  m_halfText.m_text = state.half;
}

void CFEFriendly::Play() {
  // The team editor may have rewritten the database (or made the user's own
  // copy) since the choosers were filled; the old offsets would then load
  // other teams' chunks.
  const std::string& database = RefindTeamDatabase();
  // The path catches a change to another file, such as the user's own copy; the stamp catches the
  // same file written again.
  if (database != m_database || platform::GetFileStamp(database) != m_databaseStamp) {
    const std::string chosen1 = CurrentText(m_team1);
    const std::string chosen2 = CurrentText(m_team2);
    // The stamp is taken before the scan: should the file change during the scan, the recorded
    // stamp is already out of date and the next Play reads the file again.
    const platform::FileStamp stamp = platform::GetFileStamp(database);
    g_CatalogueUsable = ScanTeamCatalogue(database);
    // After a failed scan the choosers and the recorded stamp stay as they were, so pressing Play
    // again repeats the attempt.
    if (!g_CatalogueUsable) {
      PlayFrontEndSound(kRefusedSound);
      return;
    }
    FillTeams(database, stamp);
    // A chosen team that is gone is chosen again by the user.
    if (CurrentText(m_team1) != chosen1 || CurrentText(m_team2) != chosen2) {
      // FillTeams has already put a default in place of the missing team, so the match is held
      // back for the user to see it. The new stamp is recorded by now, so a second press goes on
      // with what the choosers show.
      PlayFrontEndSound(kRefusedSound);
      return;
    }
  }
  // The items are fetched only here, since FillTeams may have cleared the choosers that hold them.
  // Current gives null for a chooser without a selection.
  const UIItem* half = m_half.Current();
  const UIItem* home = m_team1.Current();
  const UIItem* away = m_team2.Current();
  if (half == nullptr || home == nullptr || away == nullptr) {
    PlayFrontEndSound(kRefusedSound);
    return;
  }
  // The chooser holds one half and the setting the whole match: 10 becomes 20.
  g_FrontEndSettings.m_matchMinutes = 2 * static_cast<int>(half->m_value);
  g_FrontEndSettings.m_homeTeam = home->m_value;
  g_FrontEndSettings.m_awayTeam = away->m_value;
  // Settings are complete and everything needed from the choosers has been read before the front
  // end is left; nothing of the page is used afterwards.
  LeaveFrontEnd();
  if (CSoccerApp* app = SoccerApp()) app->StartMatch();
}

int CFEFriendly::Notify(int code, CUITarget* sender) {
  const bool network = g_FrontEndSettings.m_networkGame;
  switch (code) {
    case kFEPlay:
      Play();
      return 1;
    case kUIChanged:
      // The whole state is sent for any change, so the other side need not know which chooser
      // moved.
      if (network) FrontEndNetwork().SendInterfaceState(InterfaceState());
      return 1;
    case kFEBack:
    case kFEBackToMenu: {
      // Back returns to the page the user came from when there is one; the menu button leads to
      // the main menu in every case.
      CFEScreen* target = code == kFEBack && m_previous != nullptr ? m_previous : &FrontEnd().main;
      // The connection is closed only once the page change is accepted; if it is refused, the user
      // stays here with the connection intact.
      if (GoTo(target, false) && network) FrontEndNetwork().Close();
      return 1;
    }
    default:
      return CFEScreen::Notify(code, sender);
  }
}

// ---------------------------------------------------------------------------
// Network set-up

CFEMultiplayer::CFEMultiplayer(CLibrary& library, CFETransitionIn* in, CFETransitionOut* out)
    : CFEScreen(library, "MULTIPLAYER.BX2", in, out),
      m_menu(library, {386, 0}, {9, 0, 79, 37}, kFEBackToMenu, "BACKTOMMHI.BX2", "BACKTOMMDOWN.BX2"),
      m_back(library, {38, 416}, {22, 12, 96, 34}, kFEBack, "BACKHI.BX2", "BACKDOWN.BX2"),
      m_next(library, {43, 345}, {11, 15, 80, 36}, kFENext, "MP_NEXTHI.BX2", "MP_NEXTDOWN.BX2"),
      m_hostHi(library, "MP_HOSTHI.BX2"),
      m_role({33, 46}, {9, 9, 102, 35}, &m_hostHi),
      m_roleLeft(library, {6, 52}, {10, 12, 30, 28}, kUIPrevious, "MP_HOST_LHI.BX2", "MP_HOST_LDOWN.BX2"),
      m_roleRight(library, {132, 46}, {9, 14, 30, 28}, kUINext, "MP_HOST_RHI.BX2", "MP_HOST_RDOWN.BX2"),
      m_providers(this),
      m_ipxHi(library, "MP_IPXHI.BX2"),
      m_ipxDown(library, "MP_IPXDOWN.BX2"),
      m_ipxChecked(library, "MP_IPXCHECKED.BX2"),
      m_tcpHi(library, "MP_TCPHI.BX2"),
      m_tcpDown(library, "MP_TCPDOWN.BX2"),
      m_tcpChecked(library, "MP_TCPCHECKED.BX2"),
      m_modemHi(library, "MP_MODEMHI.BX2"),
      m_modemDown(library, "MP_MODEMDOWN.BX2"),
      m_modemChecked(library, "MP_MODEMCHECKED.BX2"),
      m_serialHi(library, "MP_SERIALHI.BX2"),
      m_serialDown(library, "MP_SERIALDOWN.BX2"),
      m_serialChecked(library, "MP_SERIALCHECKED.BX2"),
      m_editHi(library, "MP_EDITHI.BX2"),
      m_hostName({132, 265}, {20, 11, 234, 36}, "", &m_editHi),
      m_phoneNumber({132, 265}, {20, 11, 234, 36}, "", &m_editHi, 48),
      m_portHi(library, "MP_PORTHI.BX2"),
      m_port({78, 265}, {8, 11, 100, 37}, &m_portHi),
      m_portLeft(library, {47, 275}, {12, 9, 32, 26}, kUIPrevious, "MP_PORT_LHI.BX2", "MP_PORT_LDOWN.BX2"),
      m_portRight(library, {176, 265}, {9, 15, 29, 31}, kUINext, "MP_PORT_RHI.BX2", "MP_PORT_RDOWN.BX2"),
      m_serverLabel(library, "MP_SERVER.BX2"),
      m_editFrame(library, "MP_EDIT.BX2"),
      m_phoneLabel(library, "MP_PHONE.BX2"),
      m_portFrame(library, "MP_PORT.BX2") {
  AddButton(m_menu);
  AddButton(m_back);
  AddButton(m_next);
  // The values are what Notify tests, 0 for the server, and Activate sets the index directly, so
  // the order of these two entries must stay as it is.
  m_role.AddItem(0, nullptr, "Server");
  m_role.AddItem(1, nullptr, "Klient");
  m_role.m_listener = this;
  m_role.m_format = kCentredLine;
  AddPicture(m_hostHi);
  AddControl(&m_role);
  AddButton(m_roleLeft, &m_role);
  AddButton(m_roleRight, &m_role);
  struct Box {
    int id;
    Point position;
    UIRect bounds;
    CBitmapSurface *hi, *down, *checked;
  } boxes[] = {
      {kFEProviderIpx, {24, 109}, {5, 3, 61, 27}, &m_ipxHi, &m_ipxDown, &m_ipxChecked},
      {kFEProviderTcp, {24, 148}, {5, 3, 87, 29}, &m_tcpHi, &m_tcpDown, &m_tcpChecked},
      {kFEProviderModem, {24, 190}, {7, 5, 101, 26}, &m_modemHi, &m_modemDown, &m_modemChecked},
      {kFEProviderSerial, {24, 230}, {7, 2, 194, 26}, &m_serialHi, &m_serialDown, &m_serialChecked},
  };
  // A box's id is its provider's code. The same number comes back in Notify, is kept in
  // m_serviceProvider and is given to Check when the page opens again.
  for (const Box& b : boxes) {
    AddControl(&m_providers.AddBox(b.position, b.bounds, b.id, b.hi, b.down, b.checked));
    for (CBitmapSurface* picture : {b.hi, b.down, b.checked}) AddPicture(*picture);
  }
  AddPicture(m_editHi);
  // Host name and phone number lie in the same place; ApplyVisibility shows one of them at most.
  AddControl(&m_hostName);
  AddControl(&m_phoneNumber);
  m_port.m_format = kCentredLine;
  AddPicture(m_portHi);
  AddControl(&m_port);
  AddButton(m_portLeft, &m_port);
  AddButton(m_portRight, &m_port);
  // These four belong to no control; DrawBackground paints them itself.
  for (CBitmapSurface* extra : {&m_serverLabel, &m_editFrame, &m_phoneLabel, &m_portFrame}) AddPicture(*extra);
}

void CFEMultiplayer::FillPorts() {
  // The list is built anew at each opening, so it follows the ports present then. The value is the
  // port's number, not its index: with only COM 2 and COM 4 available, entries 0 and 1 hold 2 and
  // 4.
  m_port.Clear();
  for (int n = 1; n <= 4; ++n) {
    if (platform::SerialPortAvailable(n)) m_port.AddItem(static_cast<std::uint32_t>(n), nullptr, "COM " + std::to_string(n));
  }
}

bool CFEMultiplayer::Activate() {
  if (!CFEScreen::Activate()) return false;
  FillPorts();
  // The index is set directly, so no kUIChanged goes out for a role that was just read from the
  // settings.
  m_role.m_index = g_FrontEndSettings.m_isServer ? 0 : 1;
  m_providers.Check(g_FrontEndSettings.m_serviceProvider);
  ApplyVisibility();
  return true;
}

void CFEMultiplayer::ApplyVisibility() {
  const bool client = !g_FrontEndSettings.m_isServer;
  const int provider = g_FrontEndSettings.m_serviceProvider;
  // Only a client has to say whom to reach, so a server gets neither field. The serial port is
  // needed on both sides, and IPX needs no field at all.
  m_hostName.Show(client && provider == kFEProviderTcp);
  m_phoneNumber.Show(client && provider == kFEProviderModem);
  ShowAll({&m_port, &m_portLeft, &m_portRight}, provider == kFEProviderSerial);
  // A field that has gone cannot keep the mouse's focus.
  if (m_hovered != nullptr && !m_hovered->IsVisible()) {
    m_hovered->SetHover(false);
    m_hovered = nullptr;
  }
}

void CFEMultiplayer::DrawBackground(CDirectDrawSurface& surface) {
  CFEScreen::DrawBackground(surface);
  const bool client = !g_FrontEndSettings.m_isServer;
  const int provider = g_FrontEndSettings.m_serviceProvider;
  // These conditions must match those in ApplyVisibility, or a frame would appear without its
  // field or a field without its frame. The edit frame stands at (132, 265), the position of both
  // text fields.
  if (client && provider == kFEProviderTcp) {
    DrawUIPicture(surface, &m_serverLabel, 51, 278);
    DrawUIPicture(surface, &m_editFrame, 132, 265);
  }
  if (client && provider == kFEProviderModem) {
    DrawUIPicture(surface, &m_phoneLabel, 51, 278);
    DrawUIPicture(surface, &m_editFrame, 132, 265);
  }
  if (provider == kFEProviderSerial) DrawUIPicture(surface, &m_portFrame, 52, 265);
}

NetworkConnection CFEMultiplayer::Connection() const {
  NetworkConnection c;
  c.serviceProvider = g_FrontEndSettings.m_serviceProvider;
  c.isServer = g_FrontEndSettings.m_isServer;
  // Both texts are handed over whatever the provider, even when their fields are hidden;
  // serviceProvider tells which one counts.
  c.hostName = m_hostName.m_text;
  c.phoneNumber = m_phoneNumber.m_text;
  const UIItem* port = m_port.Current();
  // 0 means that no port is selected, as real ports start at 1.
  c.comPort = port != nullptr ? static_cast<int>(port->m_value) : 0;
  return c;
}

void CFEMultiplayer::Next() {
  const NetworkConnection connection = Connection();
  g_FrontEndSettings.m_comPort = connection.comPort;
  bool connected = false;
  {
    // The block restores the arrow once the attempt is over, before the refusal sounds or the page
    // changes.
    WaitCursor wait;
    connected = FrontEndNetwork().Connect(connection);
  }
  if (!connected) {
    PlayFrontEndSound(kRefusedSound);
    return;
  }
  // If the set-up page does not open, the user stays here, so the connection just made is closed
  // and the next attempt starts afresh.
  if (!PlaySetUp(*this)) FrontEndNetwork().Close();
}

int CFEMultiplayer::Notify(int code, CUITarget* sender) {
  switch (code) {
    case kFEProviderIpx:
    case kFEProviderTcp:
    case kFEProviderModem:
    case kFEProviderSerial:
      g_FrontEndSettings.m_serviceProvider = code;
      ApplyVisibility();
      return 1;
    case kUIChanged:
      if (sender == &m_role) {
        const UIItem* role = m_role.Current();
        // A missing entry counts as server, the same as value 0; only "Klient" with value 1 makes
        // this side the client.
        g_FrontEndSettings.m_isServer = role == nullptr || role->m_value == 0;
        ApplyVisibility();
      }
      return 1;
    case kFENext:
      Next();
      return 1;
    case kFEBack:
    case kFEBackToMenu:
      GoTo(code == kFEBack && m_previous != nullptr ? m_previous : &FrontEnd().main, false);
      return 1;
    default:
      return CFEScreen::Notify(code, sender);
  }
}

// ---------------------------------------------------------------------------
// Credits

CFECredits::CFECredits(CLibrary& library, CFETransitionIn* in, CFETransitionOut* out)
    : CFEScreen(library, "CREDITS.BX2", in, out),
      m_quit(library, {38, 416}, {20, 12, 106, 34}, kFEQuit, "M_QUITHI.BX2", "M_QUITDOWN.BX2"),
      m_menu(library, {386, 0}, {9, 0, 79, 37}, kFEBackToMenu, "BACKTOMMHI.BX2", "BACKTOMMDOWN.BX2") {
  AddButton(m_quit);
  AddButton(m_menu);
}

int CFECredits::Notify(int code, CUITarget* sender) {
  switch (code) {
    // Neither button here carries kFEBack, but the code is answered like the menu button: both
    // lead to the main menu.
    case kFEBack:
    case kFEBackToMenu:
      GoTo(&FrontEnd().main, false);
      return 1;
    case kFEQuit:
      if (g_application != nullptr && g_application->m_window != 0) {
        // The close is posted, not carried out here, so this handler returns before the window's
        // queue delivers it. Without a window nothing is posted, yet the command still counts as
        // handled.
        platform::PostMessage(g_application->m_window, platform::WM_CLOSE, 0, 0);
      }
      return 1;
    default:
      return CFEScreen::Notify(code, sender);
  }
}
