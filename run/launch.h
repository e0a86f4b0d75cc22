#pragma once
// Launching the chosen program button of the main screen: the internal
// utilities run in this process; every other entry becomes BX_RUN.BAT,
// after the "$PROMPT" and "$FILE" prompts, and the run ends so that the
// batch chain runs it and brings the menu back on the same button.
namespace bx {

// Launches button G.CHOICE of the lists of the main screen. Returns when
// the main loop is to make a new pass (an internal utility ended, a prompt
// was left with Esc, BX_RUN.BAT could not be written); otherwise the run
// ends (ProgramExit).
void LAUNCH();

}  // namespace bx
