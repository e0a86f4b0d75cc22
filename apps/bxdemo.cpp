// bxdemo: the tutorial slide show of the menu system.
#include "core/config.h"
#include "core/shared.h"
#include "desk/tutorial.h"
#include "native/mouse.h"
#include "native/sysinfo.h"
#include "platform/hostfile.h"
#include "runtime/app.h"

namespace {

constexpr const char* kHelp =
    "Usage: bxdemo [-h | --help | --version]\n"
    "\n"
    "The Braxolin tutorial: a short slide show about the main screen, hot\n"
    "keys, maintenance with F10, passwords, the file handler and the\n"
    "utilities. PgDn and PgUp page through it, Escape ends it. It uses the\n"
    "colours of BRAXOLIN.CFG in the current folder.\n";

}  // namespace

int main(int argc, char** argv) {
  bx::size_limit_as_full_disk();
  bx::AppInfo info{"bxdemo", kHelp, "bxdemo " BX_VERSION};
  return bx::run_app(argc, argv, info, [](const std::vector<std::string>&) {
    bx::G.VD = bx::ADAPTER() != 0;
    bx::READCFG();
    bx::G.MOUSE = bx::MS_ON();
    bx::TUTORIAL();
    if (bx::G.MOUSE) bx::MS_OFF();
  });
}
