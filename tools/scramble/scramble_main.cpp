// scramble: writes the enciphered message-text table that the program carries.
//
//   scramble TEXT-FILE OUTPUT.cpp [NAMES.h]
//
// Reads the maintainer's text file (see text_scrambler.h for its form),
// enciphers every entry with the program's key and checks that the program's
// own deciphering gives each text back before it writes the source. With
// NAMES.h it also writes the header of the entries' names.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "text_scrambler.h"

namespace {

// Writes through a temporary file, so that a stopped build leaves no half file.
bool WriteFile(const std::string& output, const std::string& content) {
  const std::string temporary = output + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
      std::cerr << "scramble: cannot write " << temporary << "\n";
      return false;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::cerr << "scramble: cannot write " << output << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: scramble TEXT-FILE OUTPUT.cpp [NAMES.h]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "scramble: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<scramble::TextEntry> entries;
  std::string error;
  if (!scramble::ParseTextTable(in, entries, error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::vector<std::string> stored;
  if (!scramble::ScrambleTable(entries, stored, error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  // Decipher what was written, exactly as the program will.
  unsigned char key = kelvor::kTextKeyStart;
  for (std::size_t n = 0; n < stored.size(); ++n) {
    std::vector<unsigned char> copy(stored[n].begin(), stored[n].end());
    kelvor::UnscrambleText(copy.data(), key);
    if (std::strcmp(reinterpret_cast<const char*>(copy.data()), entries[n].plain.c_str()) != 0) {
      std::cerr << argv[1] << ": entry " << n << " does not decipher to its text\n";
      return 1;
    }
  }
  if (!WriteFile(argv[2], scramble::TableSource(entries, stored))) return 1;
  // The names header is rewritten only when a name changes, so that a change of
  // wording does not compile again every file that uses the names.
  if (argc == 4) {
    const std::string names = scramble::NamesHeader(entries);
    std::ifstream old(argv[3], std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if ((!old || before != names) && !WriteFile(argv[3], names)) return 1;
  }
  return 0;
}
