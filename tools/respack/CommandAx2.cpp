// korvalen-res ax2 FILE.DLL NAME.AX2
// Loads an animation description the way the game does and prints what it
// holds. The sheet is not needed: the pictures' rectangles are read, not drawn.
#include <cstdio>
#include <string>

#include "soccer/animation/MatchAnimations.h"
#include "soccer/graphics/Library.h"
#include "tools/respack/Subcommand.h"

int Command_ax2(const respack::SubcommandArgs& args) {
  if (args.size() != 2) return respack::UsageError("ax2", "ax2 takes a library file and a resource name");
  const CLibrary library(args[0].c_str());
  if (!library.IsLoaded()) return respack::Fail(args[0] + ": " + library.LoadError());
  CAnimation animation;
  const char* why = "";
  if (!LoadAnimation(animation, library, args[1].c_str(), nullptr, &why))
    return respack::Fail(args[1] + ": " + why);
  // Flags as stored in the file, without the loader's valid bit.
  std::printf("animation %s %s flags=0x%X directions=%u frames=%u layers=%u duration=%u\n",
              args[1].c_str(), animation.IsValid() ? "valid" : "invalid",
              unsigned(animation.GetFlags() & ~kValidBit), unsigned(animation.GetDirectionCount()),
              unsigned(animation.GetFrameCount()), unsigned(animation.GetLayerCount()),
              unsigned(animation.GetDefaultDuration()));
  for (std::uint32_t i = 0; i < animation.GetDirectionCount(); ++i) {
    const CView* view = animation.GetDirection(i);
    std::printf("direction %u %g %g\n", unsigned(i), view->m_direction[0], view->m_direction[1]);
  }
  for (std::uint32_t i = 0; i < animation.GetFrameCount(); ++i) {
    const CFrame* frame = animation.GetFrame(i);
    std::printf("frame %u flags=0x%X %g %g %g %u\n", unsigned(i), unsigned(frame->m_flags & ~kValidBit),
                frame->m_displacement[0], frame->m_displacement[1], frame->m_displacement[2],
                unsigned(frame->m_duration));
  }
  return std::fflush(stdout) == 0 ? respack::kExitOk : respack::Fail("cannot write the listing");
}
