// How the file dialogs of the 16-bit build read their name field: the drive,
// the path relative to that drive's current directory, the split into a
// directory and a name, and the shortened directory line. Pure functions
// over strings; the dialogs supply the current directories.
#pragma once

#include <functional>
#include <string>

namespace kelvor {

// The full path a name field stands for. `currentDrive` is 'A'-'Z';
// `currentDirectory` gives a drive's current directory without drive and
// leading backslash ("" for the root). False when a ":" stands anywhere but
// in the second character.
bool ComposeFieldPath(const std::string& field, char currentDrive,
                      const std::function<std::string(char drive)>& currentDirectory, std::string& path);

// Splits at the last backslash: "C:\DIR\NAME" -> "C:\DIR" and "NAME";
// "C:\NAME" -> "C:" and "NAME".
void SplitDirectoryAndName(const std::string& path, std::string& directory, std::string& name);

// The name in its directory: the directory, a backslash unless the directory
// is a drive's root ("C:" or "C:\"), and the name.
std::string JoinDirectoryAndName(const std::string& directory, const std::string& name);

// Whether a search entry goes into a directory list: in the Open dialog
// every entry with the directory bit (0x10), in Save As only an entry whose
// attribute is exactly "directory" (read-only 0x01, hidden 0x02, system 0x04
// or archived 0x20 keep it out). "." is never listed.
bool ListedAsDirectory(bool openDialog, const std::string& name, unsigned long attributes);

// True when the name holds "*" or "?".
bool HasWildcards(const std::string& name);

// The directory line for a static `room` wide, as `width` measures texts:
// the path as it is when it fits; otherwise the part before the last
// backslash is shortened from its end and joined to the tail by "...", so
// that the drive, "..." and the last directory remain; a tail too wide loses
// leading characters until it fits with room for "...W".
std::string ShortenDirectoryLine(const std::string& path, long room,
                                 const std::function<long(const std::string& text)>& width);

}  // namespace kelvor
