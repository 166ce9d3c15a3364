// The texts of --help and --version.
#include "os2/internal/layer_options.h"

#ifndef KELVOR_VERSION
// Used when the build defines no KELVOR_VERSION. A value given by the build has to be a string
// literal too, quotes included, because VersionText joins it to its neighbours by literal
// concatenation.
#define KELVOR_VERSION "unknown"
#endif

namespace os2::config {

// Puts `program` into the usage line alone; the folder and variable names further down are fixed
// text and stay "kelvor" for any program name. The journal's figures are written out by hand: 64
// MiB repeats the default in JournalLimit (64 << 20), so a change there needs one here.
std::string HelpText(const std::string& program) {
  // The first + already has a std::string operand, so the chain builds a std::string. From "Edit
  // the sectors" on, the adjacent literals are joined into one by the compiler: each line needs
  // its own \n, or it runs into the next, and a stray comma would break the expression.
  return "Usage: " + program + " [OPTION]... [FILE]\n" +
         "Edit the sectors of disks, drives and files.\n"
         "\n"
         "FILE, a host path or an OS/2 name (C:\\dir\\name), is opened at start-up as\n"
         "Edit, File opens a file, and Edit, File opens it again later; a relative name\n"
         "is taken from the folder the program starts in. One FILE at most; put -- before\n"
         "a name that begins with '-'. The desktop entry opens a file this way.\n"
         "\n"
         "Media:\n"
         "  --disk N=PATH[,chs=C/H/S][,bad=LIST][,ro]   physical disk N (0-3): image or block device\n"
         "  --drive L=PATH[,options]                    drive letter L: diskette/partition image or device\n"
         "  --drive A=                                  a diskette drive without a diskette\n"
         "  --media FILE                                the same statements, one a line, without dashes\n"
         "  --demo                                      demonstration disk and diskette\n"
         "\n"
         "Files, settings and display:\n"
         "  --path-drive L=DIR                          file-system drive letter L maps to DIR (C: is /)\n"
         "  --profile FILE                              the user profile (default $XDG_CONFIG_HOME/kelvor/os2.ini)\n"
         "  --scale N                                   magnify the windows by the whole factor N (1-8; also KELVOR_SCALE)\n"
         "  --script FILE                               replay a script without a visible window\n"
         "  -platform NAME                              the Qt platform plugin to use\n"
         "\n"
         "Journal of writes (every write to a disk, drive or file element is recorded first):\n"
         "  --journal                                   list the records, newest first, and exit\n"
         "  --undo N                                    put back the bytes record N overwrote, and exit\n"
         "  --yes                                       with --undo: do not ask on the terminal\n"
         "  --no-journal                                write without recording (also KELVOR_JOURNAL=off)\n"
         "The journal is $XDG_STATE_HOME/kelvor/journal (or ~/.local/state/kelvor/journal); it keeps\n"
         "its newest records within 64 MiB (KELVOR_JOURNAL_LIMIT bytes): the oldest go first.\n"
         "  --help                                      show this list and exit\n"
         "  --version                                   show the version and exit\n"
         "\n"
         "The environment variable KELVOR_MEDIA carries media statements separated by ';';\n"
         "options on the command line come last and win. chs= takes heads x sectors per\n"
         "track of at most 65535. Writes to a medium with a mounted file system are refused.\n";
}

// The space, the version and the line feed form one literal, which is added to the name: "kelvor"
// without a defined version gives "kelvor unknown" and a line feed.
std::string VersionText(const std::string& program) { return program + " " KELVOR_VERSION "\n"; }

}  // namespace os2::config
