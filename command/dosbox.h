#pragma once
// DOSBox, the way out for the DOS programs the DOS engine does not run
// (graphics, DOS extenders): only in a window of its own, with the mapped
// drives mounted under their own letters and the same current directory;
// DOSBox ends when the program ends. Its scratch folder (its settings and
// log, the run's configuration) goes away with it, whatever ends the run.
#include <optional>
#include <string>
#include <string_view>

#include "platform/child.h"

namespace bx::dos {

// Whether DOSBox can open a window: a display (DISPLAY, WAYLAND_DISPLAY),
// or a video driver chosen for SDL (SDL_VIDEODRIVER, as tests run it).
bool dosbox_has_window();

// The DOSBox configuration that runs the program once: [autoexec] mounts
// the drives, changes to the current drive and directory, runs the program
// with its command tail and exits. nullopt, with the reason, when the run
// cannot be put into a configuration (a folder or a tail DOSBox cannot be
// given).
std::optional<std::string> dosbox_config(const std::string& host_path, std::string_view tail,
                                         std::string* why);

// Runs the program in DOSBox and waits for it. Returns 0 (DOSBox gives no
// exit status of the program), or -1 with the reason in *why. DOSBox's
// own output goes to its log in the scratch folder, not to the terminal.
int run_in_dosbox(const std::string& host_path, std::string_view tail, ChildFds fds,
                  std::string* why);

// Removes the scratch folders of DOSBox runs whose process is gone (a run
// killed outright), in folder; run at the start of every DOSBox run.
void sweep_dosbox_scratch(const std::string& folder);

}  // namespace bx::dos
