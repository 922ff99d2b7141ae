/*
 * Drives a CMatch through a plain loop at a fixed step, without a screen. Both runners start the
 * match, advance it with Frame, note checksums on the way and turn the final state into a record,
 * to which they add the processor time. RunMatch lets the computer play and asks the watchdog
 * after each frame; ReplayMatch feeds recorded inputs between the frames and takes just the frame
 * limit from a watchdog.
 */
#include "soccer/match/MatchRunner.h"

#include <cmath>

#include "platform/base/Process.h"
#include "soccer/animation/MatchAnimations.h"
#include "soccer/graphics/Library.h"
#include "soccer/match/InputRecording.h"
#include "soccer/match/Match.h"
#include "soccer/match/MatchInput.h"
#include "soccer/match/RefereeTeam.h"
#include "soccer/rules/State.h"

bool LoadSimulationData(std::string& error) {
  LoadResourceLibraries();
  RegisterRefereeTeamResource();
  if (!g_videoLibrary.IsLoaded()) {
    error = "VIDEO.DLL is missing from the data folder";
    return false;
  }
  // The figure sheets are never created here, so the pictures stay empty and
  // only what the frames say is read.
  if (!InitAnimations(ApplicationSheets{})) {
    error = "the animations in VIDEO.DLL cannot be read";
    return false;
  }
  return true;
}

CWatchdog::CWatchdog(const CMatch& match, std::uint32_t stepMs)
    : m_stateSerial(match.StateSerial()), m_stateSinceMs(match.SimulatedMs()) {
  const double step = stepMs > 0 ? stepMs : 1;
  // A 600 s match at 20 ms a frame takes 30000 frames, so the limit is 90000. The length is read
  // once, here, so the match must be set up before its watchdog is built.
  m_frameLimit = 3 * static_cast<std::int64_t>(std::ceil(match.m_realMatchSeconds * 1000.0 / step));
}

bool CWatchdog::Check(const CMatch& match) {
  // A verdict stays: once a reason is set, later calls repeat it whatever the match does.
  if (!m_reason.empty()) return true;
  // After the final whistle nothing is left to hang.
  if (match.IsOver()) return false;
  // A new serial restarts the state's time, which is counted in simulated milliseconds so that a
  // slow machine cannot trip the limit.
  if (match.StateSerial() != m_stateSerial) {
    m_stateSerial = match.StateSerial();
    m_stateSinceMs = match.SimulatedMs();
  }
  CState* state = match.GetState();
  const bool openPlay = state != nullptr && state->IsOpenPlay();
  const std::string name = state != nullptr ? state->Name() : std::string("no state");
  // Open play may last long, so it is held to the frame limit alone.
  if (!openPlay && match.SimulatedMs() - m_stateSinceMs > kLongestStateSeconds * 1000.0) {
    m_reason = "in " + name + " for more than 120 s";
  } else if (match.FrameCount() >= m_frameLimit) {
    m_reason = "not over after " + std::to_string(m_frameLimit) + " frames, in " + name;
  }
  return !m_reason.empty();
}

RunResult RunMatch(const MatchSettings& settings, const RunOptions& options) {
  RunResult result;
  MatchSettings computerOnly = settings;
  computerOnly.autoPlay = true;
  CMatch match;
  const double cpuStart = platform::CpuSeconds();
  if (!match.Start(computerOnly)) return result;
  result.started = true;
  CWatchdog watchdog(match, options.stepMs);
  bool stuck = false;
  while (!match.IsOver() && (options.frameLimit == 0 || match.FrameCount() < options.frameLimit)) {
    match.Frame(options.stepMs);
    if (options.checkEvery > 0 && match.FrameCount() % options.checkEvery == 0) {
      result.record.checkpoints.emplace_back(match.FrameCount(), MatchChecksum(match));
    }
    if (watchdog.Check(match)) {
      stuck = true;
      // Logged before RecordOf reads the match, so that the line can be among the recorded events.
      match.LogEvent("stuck %s", watchdog.Reason().c_str());
      break;
    }
  }
  // The result of RecordOf replaces the whole record, so the checkpoints gathered in the loop are
  // moved out first and put back afterwards.
  std::vector<std::pair<std::int64_t, std::uint64_t>> checkpoints = std::move(result.record.checkpoints);
  result.record = RecordOf(match, options.withEvents);
  result.record.checkpoints = std::move(checkpoints);
  result.record.stuck = stuck;
  result.record.stuckReason = stuck ? watchdog.Reason() : std::string();
  result.record.cpuSeconds = platform::CpuSeconds() - cpuStart;
  return result;
}

namespace {

// The game's statistics dialog waits for the person's answer, which the
// recording holds.
class CReplayHost : public CMatchHost {
 public:
  int OpenStatisticsDialog(bool) override { return kDialogPending; }
};

}  // namespace

RunResult ReplayMatch(const MatchSettings& settings, const InputRecording& recording, std::int64_t checkEvery) {
  RunResult result;
  // Declared before the match and so destroyed after it, which keeps the pointer handed over valid
  // for the match's whole life.
  CReplayHost host;
  CMatch match(&host);
  const double cpuStart = platform::CpuSeconds();
  if (!match.Start(settings)) return result;
  result.started = true;
  const std::uint32_t step = recording.stepMs;
  const std::int64_t frameLimit = CWatchdog(match, step).FrameLimit();
  const std::vector<InputRecording::Entry>& inputs = recording.inputs;
  std::size_t next = 0;
  bool left = false;
  for (;;) {
    // The entries must be in ascending frame order, as the loop stops at the first later one. An
    // input of frame 250 is applied when 250 frames have been played, before the next call of
    // Frame.
    for (; next < inputs.size() && inputs[next].frame <= match.FrameCount(); ++next) {
      const MatchInput& input = inputs[next].input;
      // 2 and 3 leave the match: the program ends it there.
      if (input.kind == InputKind::kDialogResult && input.values[0] >= 2) {
        left = true;
        break;
      }
      ApplyInput(match, input);
    }
    if (left) break;
    // Tested after the inputs, so those noted at the end frame itself still take effect.
    if (recording.endFrame >= 0) {
      if (match.FrameCount() >= recording.endFrame) break;
    } else if ((next == inputs.size() && match.IsOver()) || match.FrameCount() >= frameLimit) {
      break;
    }
    match.Frame(step);
    if (checkEvery > 0 && match.FrameCount() % checkEvery == 0) {
      result.record.checkpoints.emplace_back(match.FrameCount(), MatchChecksum(match));
    }
  }
  std::vector<std::pair<std::int64_t, std::uint64_t>> checkpoints = std::move(result.record.checkpoints);
  result.record = RecordOf(match, true);
  result.record.checkpoints = std::move(checkpoints);
  result.record.cpuSeconds = platform::CpuSeconds() - cpuStart;
  return result;
}
