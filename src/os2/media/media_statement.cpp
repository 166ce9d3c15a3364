/*
 * Turns media text into statements: SplitMediaText cuts a list into single statements, and
 * ParseMediaStatement reads one into its target, path and options. Parsing works on views into the
 * caller's text, and strings are copied out only for results and messages. The commas need care,
 * since they separate options but may also occur in a path and inside a bad= list.
 */
#include "os2/media/media_statement.h"

#include <cctype>
#include <charconv>

namespace os2::media {

namespace {

// The casts to unsigned char are needed because isspace is undefined for negative char values,
// which bytes above 127 can be.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Accepts a decimal number with blanks around it and nothing else. "12x" fails because the end is
// not reached, "-5" because the type is unsigned, and a value beyond 64 bits because from_chars
// reports it.
bool ParseNumber(std::string_view text, std::uint64_t& value) {
  text = Trim(text);
  if (text.empty()) return false;
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  return status == std::errc() && end == text.data() + text.size();
}

// "100" or "100-117".
bool ParseRange(std::string_view text, SectorRange& range) {
  std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    if (!ParseNumber(text, range.first)) return false;
    // A single sector is a range whose ends are equal, so last is included in the range. "117-100"
    // is refused below.
    range.last = range.first;
    return true;
  }
  return ParseNumber(text.substr(0, dash), range.first) &&
         ParseNumber(text.substr(dash + 1), range.last) && range.first <= range.last;
}

// Reads exactly three numbers and writes geometry only on success. The third takes all the
// remaining text, so "80/2/18/1" fails on "18/1".
bool ParseChs(std::string_view text, Geometry& geometry) {
  std::uint64_t values[3];
  for (int index = 0; index < 3; ++index) {
    std::size_t slash = index < 2 ? text.find('/') : text.size();
    if (slash == std::string_view::npos) return false;
    if (!ParseNumber(text.substr(0, slash), values[index])) return false;
    if (values[index] < 1 || values[index] > 65535) return false;
    text.remove_prefix(index < 2 ? slash + 1 : slash);
  }
  geometry = Geometry{static_cast<std::uint32_t>(values[0]), static_cast<std::uint32_t>(values[1]),
                      static_cast<std::uint32_t>(values[2])};
  return true;
}

constexpr const char* kKnownOptions = "(the options are chs=C/H/S, bad=LIST and ro)";

// "ro", or a NAME= word: what ends the path.
bool LooksLikeOption(std::string_view raw) {
  std::string_view word = Trim(raw);
  if (word == "ro") return true;
  std::size_t equals = word.find('=');
  if (equals == std::string_view::npos || equals == 0) return false;
  // Any purely alphabetic name counts, known or not, so a mistyped "chz=1/2/3" is reported as an
  // unknown option instead of becoming part of the path. "a1=x" does not count and can belong to a
  // path.
  for (std::size_t at = 0; at < equals; ++at) {
    if (!std::isalpha(static_cast<unsigned char>(word[at]))) return false;
  }
  return true;
}

// Parses the option words; a bare range continues the bad list before it.
// On a word that is not a valid option, says which and why.
bool ParseOptions(const std::vector<std::string_view>& words, MediaOptions& options, std::string& error) {
  // The caller splits at commas, so "bad=100-117,2000" arrives as two words. This flag lets the
  // bare "2000" join the list; after ro or chs= it would be an error.
  bool inBadList = false;
  for (std::string_view raw : words) {
    std::string_view word = Trim(raw);
    const std::string quoted = "\"" + std::string(word) + "\"";
    if (word == "ro") {
      options.readOnly = true;
      inBadList = false;
    } else if (word.substr(0, 4) == "chs=") {
      Geometry geometry;
      if (!ParseChs(word.substr(4), geometry)) {
        error = "media option " + quoted + " is not a geometry: chs=C/H/S takes three numbers from 1 to 65535";
        return false;
      }
      // Only heads x sectors per track can still break the rule: with that product and the
      // cylinders both at most 65535, the total is at most 4294836225, below 2^32.
      if (!FollowsGeometryRule(geometry)) {
        error = "media option " + quoted +
                " breaks the geometry rule: heads x sectors per track may be at most 65535";
        return false;
      }
      options.chs = geometry;
      inBadList = false;
    } else if (word.substr(0, 4) == "bad=") {
      SectorRange range;
      if (!ParseRange(word.substr(4), range)) {
        error = "media option " + quoted + " is not a sector list: bad=LIST takes sectors and ranges, "
                "as in bad=100-117,2000";
        return false;
      }
      // Ranges are added in the order written, neither sorted nor merged, and a second bad=
      // extends the list.
      options.bad.push_back(range);
      inBadList = true;
    } else {
      SectorRange range;
      if (!inBadList || !ParseRange(word, range)) {
        error = "unknown media option " + quoted + " " + kKnownOptions;
        return false;
      }
      options.bad.push_back(range);
    }
  }
  return true;
}

}  // namespace

// Returns nullopt with error set when the statement is not valid. The keyword must be in lower
// case and followed by a space; further blanks are trimmed.
std::optional<MediaStatement> ParseMediaStatement(std::string_view text, std::string& error) {
  text = Trim(text);
  MediaStatement statement;
  std::string_view rest;
  if (text.substr(0, 5) == "disk ") {
    statement.target = MediaStatement::Target::Disk;
    rest = Trim(text.substr(5));
    // The '=' must directly follow one digit, so "disk 10=x" is refused.
    if (rest.size() < 2 || rest[0] < '0' || rest[0] > '3' || rest[1] != '=') {
      error = "a disk statement reads \"disk N=PATH\" with N from 0 to 3";
      return std::nullopt;
    }
    statement.disk = rest[0] - '0';
  } else if (text.substr(0, 6) == "drive ") {
    statement.target = MediaStatement::Target::Drive;
    rest = Trim(text.substr(6));
    if (rest.size() < 2 || !std::isalpha(static_cast<unsigned char>(rest[0])) || rest[1] != '=') {
      error = "a drive statement reads \"drive L=PATH\" with a letter from A to Z";
      return std::nullopt;
    }
    // Upper case is required by BuildMediaMap, which uses the letter minus 'A' as an index.
    statement.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
  } else {
    error = "a media statement starts with \"disk\" or \"drive\"";
    return std::nullopt;
  }
  rest.remove_prefix(2);

  // There is at least one word, an empty one when nothing follows the '=', so words[0] exists and
  // split may start at 1.
  std::vector<std::string_view> words;
  for (std::size_t start = 0;;) {
    std::size_t comma = rest.find(',', start);
    words.push_back(rest.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                        : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // The path ends before the first word that looks like an option ("ro" or
  // NAME=...); everything after it must then be a valid option.
  std::size_t split = 1;
  while (split < words.size() && !LooksLikeOption(words[split])) ++split;
  std::vector<std::string_view> optionWords(words.begin() + static_cast<std::ptrdiff_t>(split), words.end());
  if (!ParseOptions(optionWords, statement.options, error)) return std::nullopt;
  // Measures from the start of the first word to the end of the last path word, which keeps the
  // commas between them. For "a,b.img,ro" split is 2 and the length is 7, giving "a,b.img".
  std::size_t pathLength =
      static_cast<std::size_t>(words[split - 1].data() + words[split - 1].size() - words[0].data());
  statement.path = std::string(Trim(rest.substr(0, pathLength)));
  // An empty path by itself is valid and means a drive without a medium or an empty disk slot.
  if (statement.path.empty() && split < words.size()) {
    error = "options without a path";
    return std::nullopt;
  }
  return statement;
}

std::vector<std::string> SplitMediaText(std::string_view text) {
  std::vector<std::string> statements;
  std::size_t start = 0;
  // The last piece ends at text.size(), which puts start one past it and ends the loop. Empty text
  // gives one empty piece and no statements.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(";\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    // A '#' at the start or after a blank begins a comment; inside a word it
    // is part of a path.
    for (std::size_t at = 0; at < piece.size(); ++at) {
      // The text is already cut at ';' and newlines, so either one ends a comment. "disk 0=/a#1 #
      // note" becomes "disk 0=/a#1".
      if (piece[at] == '#' && (at == 0 || std::isspace(static_cast<unsigned char>(piece[at - 1])))) {
        piece = piece.substr(0, at);
        break;
      }
    }
    piece = Trim(piece);
    // Blank pieces are dropped, so empty lines and a trailing ';' do no harm.
    if (!piece.empty()) statements.emplace_back(piece);
    start = end + 1;
  }
  return statements;
}

}  // namespace os2::media
