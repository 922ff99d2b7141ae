/*
 * Turns the command line into SoccerOptions, on top of defaults or of values from the settings
 * file. OptionsFromSettings gives the base, ParseSoccerOptions copies it and applies the arguments
 * from left to right, and OverrideSettings puts the outcome over the settings. Parsing stops at
 * the first mistake with a one-line reason, and options may by then be partly filled. The match
 * options are unknown here, so TakeMatchOptions has to remove them from the arguments first.
 */
#include "soccer/main/Options.h"

#include <charconv>
#include <limits>

#include "platform/base/Settings.h"

bool ParseWholeNumber(const std::string& text, std::uint64_t maximum, std::uint64_t& value) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be digits, so "12a" fails. value is written before the maximum is checked:
  // "17" with a maximum of 16 returns false but leaves 17 behind, so use it only after true.
  return ec == std::errc{} && ptr == end && value <= maximum;
}


bool ParseSoccerOptions(const std::vector<std::string>& args, SoccerOptions& options, std::string& error) {
  return ParseSoccerOptions(args, SoccerOptions{}, options, error);
}

SoccerOptions OptionsFromSettings(const platform::SettingsFile& settings) {
  // Fields that are not read below, such as the seed and the frame count, keep their defaults.
  SoccerOptions options;
  options.scale = settings.Int("window", "scale");
  options.fullscreen = settings.Bool("window", "fullscreen");
  options.vsync = settings.Bool("window", "vsync");
  options.intro = settings.Bool("game", "intro");
  options.sound = settings.Bool("game", "sound");
  return options;
}

void OverrideSettings(const SoccerOptions& options, platform::SettingsFile& settings) {
  // All five values are overridden, whether or not the command line named them; those it left
  // alone simply carry the base's value.
  settings.Override("window", "scale", std::to_string(options.scale));
  settings.Override("window", "fullscreen", options.fullscreen ? "1" : "0");
  settings.Override("window", "vsync", options.vsync ? "1" : "0");
  settings.Override("game", "intro", options.intro ? "1" : "0");
  settings.Override("game", "sound", options.sound ? "1" : "0");
}

bool ParseSoccerOptions(const std::vector<std::string>& args, const SoccerOptions& base, SoccerOptions& options,
                        std::string& error) {
  options = base;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    // "--scale=2" is split into the name "--scale" and the inline value "2". The split is at the
    // first '=', so "--data=a=b" gives "a=b". An optional is needed to tell "--data=", with an
    // empty value, from "--data" alone.
    std::optional<std::string> inlineValue;
    if (name.rfind("--", 0) == 0) {
      if (const auto eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    // The value of an option: "--name=value" or the next argument.
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
      } else if (i + 1 < args.size()) {
        // i is the loop's own counter, captured by reference, so the argument used as a value is
        // not parsed again as an option.
        out = args[++i];
      } else {
        error = name + " needs a value";
        return false;
      }
      return true;
    };
    auto flag = [&](bool& target, bool set) {
      // Refuses "--fullscreen=0", which would otherwise switch full screen on.
      if (inlineValue) {
        error = name + " takes no value";
        return false;
      }
      target = set;
      return true;
    };
    std::string v;
    std::uint64_t n = 0;
    if (name == "--help" || name == "-h") {
      if (!flag(options.help, true)) return false;
    } else if (name == "--version") {
      if (!flag(options.version, true)) return false;
    } else if (name == "--fullscreen") {
      if (!flag(options.fullscreen, true)) return false;
    } else if (name == "--windowed") {
      // Shares its target with --fullscreen, so the later of the two wins.
      if (!flag(options.fullscreen, false)) return false;
    } else if (name == "--no-vsync") {
      if (!flag(options.vsync, false)) return false;
    } else if (name == "--no-intro") {
      if (!flag(options.intro, false)) return false;
    } else if (name == "--no-sound") {
      if (!flag(options.sound, false)) return false;
    } else if (name == "--data") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--data needs a folder";
        return false;
      }
      options.dataFolder = v;
    } else if (name == "--scale") {
      if (!value(v)) return false;
      // ParseWholeNumber checks only the upper limit, so 0 is ruled out here. Short-circuiting
      // keeps n from being looked at when the text is no number.
      if (!ParseWholeNumber(v, kMaxScale, n) || n == 0) {
        error = "--scale must be a whole number from 1 to " + std::to_string(kMaxScale) + ", not '" + v + "'";
        return false;
      }
      options.scale = static_cast<int>(n);
    } else if (name == "--seed") {
      if (!value(v)) return false;
      // 0 is a valid seed, unlike the other numeric options. The maximum makes the cast to 32 bits
      // below lossless.
      if (!ParseWholeNumber(v, std::numeric_limits<std::uint32_t>::max(), n)) {
        error = "--seed must be a whole number from 0 to 4294967295, not '" + v + "'";
        return false;
      }
      options.seed = static_cast<std::uint32_t>(n);
    } else if (name == "--frames") {
      if (!value(v)) return false;
      if (!ParseWholeNumber(v, std::numeric_limits<std::uint32_t>::max(), n) || n == 0) {
        error = "--frames must be a whole number from 1 to 4294967295, not '" + v + "'";
        return false;
      }
      options.frames = static_cast<std::uint32_t>(n);
    } else if (name == "--fixed-step") {
      if (!value(v)) return false;
      if (!ParseWholeNumber(v, kMaxFixedStep, n) || n == 0) {
        error = "--fixed-step must be a whole number of milliseconds from 1 to " + std::to_string(kMaxFixedStep) +
                ", not '" + v + "'";
        return false;
      }
      options.fixedStep = static_cast<std::uint32_t>(n);
    } else if (name == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
      options.screenshot = v;
    } else if (name == "--record" || name == "--replay") {
      if (!value(v)) return false;
      // An empty value can come from "--record=" or from an empty argument. It must not pass,
      // because an empty path means below that the option was not given.
      if (v.empty()) {
        error = name + " needs a file name";
        return false;
      }
      (name == "--record" ? options.recordPath : options.replayPath) = v;
    } else if (!name.empty() && name.front() == '-') {
      // Single-dash words end here too. An inline value is already cut off, so "--foo=1" is
      // reported as '--foo'.
      error = "unknown option '" + name + "'";
      return false;
    } else {
      error = "unexpected argument '" + name + "'";
      return false;
    }
  }
  // These checks wait until all arguments are read, so the order of the options does not matter. A
  // fixedStep of 0 stands for none given, which works because --fixed-step refuses 0.
  if (!options.replayPath.empty()) {
    // A replay is the recorded match as it was played: its seed and step are the recording's.
    if (!options.recordPath.empty() || options.seed || options.fixedStep != 0) {
      error = "--replay takes the match, its seed and its frame step from the recording: no --record, --seed or "
              "--fixed-step with it";
      return false;
    }
  } else if (!options.recordPath.empty() && options.fixedStep == 0) {
    // A recording needs a fixed step, so one is filled in when neither the base nor the command
    // line has it.
    options.fixedStep = kDefaultRecordingStep;
  }
  return true;
}

std::string SoccerUsage() {
  // The limit of 16 and the 20 ms are written out in this text, while the parser uses kMaxScale
  // and kDefaultRecordingStep; keep them in step.
  return "Usage: soccer [OPTION]...\n"
         "The Korvalen soccer game.\n"
         "\n"
         "  --data DIR           read the game's data from DIR (else $KORVALEN_DATA, else the program's folder)\n"
         "  --fullscreen         start in desktop full screen (Alt+Enter switches at any time)\n"
         "  --windowed           start in a window\n"
         "  --scale N            start with a window N times 640 x 480 (1 to 16; default: the largest that fits)\n"
         "  --no-vsync           show frames as fast as they come instead of at the display's refresh\n"
         "  --no-intro           skip the intro video\n"
         "  --no-sound           play without sound\n"
         "  --seed N             seed the random generator with N instead of the time\n"
         "  --frames N           quit after N frames\n"
         "  --fixed-step MS      advance the game by exactly MS milliseconds a frame, whatever the real time\n"
         "  --screenshot FILE    save the last frame as a PNG picture when the game ends\n"
         "  --record FILE        write the next match's inputs, frame by frame, and its result to FILE\n"
         "                       (at the --fixed-step, 20 ms when none is given)\n"
         "  --replay FILE        play the match recorded in FILE again and say whether it gives the\n"
         "                       same result\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n";
}

std::string SettingsUsage() {
  // Begins with an empty line so that it can be printed right after the text of SoccerUsage.
  return "\n"
         "The settings file $XDG_CONFIG_HOME/korvalen/soccer.ini (else ~/.config/korvalen/soccer.ini)\n"
         "keeps the scale, full screen, vsync, intro, sound and the data folder; the first run writes it\n"
         "with the defaults, the options above override it for one run, and the game remembers\n"
         "whether you last played in a window or in full screen.\n";
}
