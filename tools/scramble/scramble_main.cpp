// scramble: writes the enciphered message-text table that the program carries.
//
//   scramble TEXT-FILE OUTPUT.cpp
//
// Reads the maintainer's text file (see text_scrambler.h for its form),
// enciphers every entry with the program's key and checks that the program's
// own deciphering gives each text back before it writes the source.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "text_scrambler.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::cerr << "usage: scramble TEXT-FILE OUTPUT.cpp\n";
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
  const std::string output = argv[2];
  const std::string temporary = output + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << scramble::TableSource(entries, stored);
    if (!out) {
      std::cerr << "scramble: cannot write " << temporary << "\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::cerr << "scramble: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
