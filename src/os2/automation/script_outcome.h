// How the --script run went, for the process's exit code.
#pragma once

namespace os2::automation {

// A `wait for` of the script ran out of time (the program then ended as by `quit`).
bool ScriptFailed();

// The exit code a script that failed gives a program that would have ended with 0.
inline constexpr int kFailedScriptExitCode = 3;

}  // namespace os2::automation
