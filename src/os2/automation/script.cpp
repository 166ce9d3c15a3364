/*
 * Turns the text of an automation script into a list of Statements and runs nothing itself.
 * ParseScript cuts the text into lines, and ParseLine looks at the first word and leaves the
 * arguments to ParseSteps, ParsePattern or ParseWaitFor. A helper that fails returns false with a
 * message, parsing stops there, and ParseScript puts the line number in front. Texts meant for the
 * program are converted from UTF-8 to its code page while parsing, so patterns are ready for
 * comparison when TitleMatches gets them.
 */
#include "os2/automation/script.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "os2/internal/code_pages.h"

namespace os2::automation {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words of a line; a '#' that starts a word ends the line.
bool SplitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted,
                std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    // After a successful split quoted has one entry per word. Callers need it to tell the title
    // "123" from the template id 123, since the quotes themselves are not kept in the word.
    quoted.push_back(line[i] == '"');
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Only a quote and a backslash can be escaped; before any other character the backslash
        // stays in the text. A text that ends in backslash and quote is therefore still open.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        word += c;
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      // Without this test, text directly after the closing quote would quietly become a word of
      // its own.
      if (i < line.size() && !IsBlank(line[i])) {
        error = "a blank must follow a quoted text";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

std::optional<ULONG> Number(const std::string& word) {
  // Signs are refused here because strtoull accepts a minus and wraps the result to a large
  // number.
  if (word.empty() || word[0] == '-' || word[0] == '+') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  // The base is chosen by hand so that a leading zero does not mean octal: 010 is 10 and 0x1F is
  // 31. A bare 0x is read as decimal and fails at the x.
  int base = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X') ? 16 : 10;
  unsigned long long value = std::strtoull(word.c_str(), &end, base);
  // errno catches a number beyond 64 bits, the end pointer catches trailing characters, and the
  // last test keeps the value within 32 bits.
  if (errno != 0 || end == nullptr || *end != '\0' || value > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<ULONG>(value);
}

std::string ToProgramText(const std::string& utf8) { return os2::text::Utf8ToCp850(utf8); }

bool ParseSteps(const std::vector<std::string>& words, std::size_t at, Statement& statement,
                std::string& error) {
  // Steps follow each other without separators. Each one takes the arguments it needs from the
  // word list, and the next word is then read as a step name.
  while (at < words.size()) {
    const std::string& name = words[at++];
    ResponderStep step;
    // Gives the next word and moves past it, or sets the error and gives null. The branches return
    // false on null, so the message reaches ParseScript.
    auto argument = [&](const char* what) -> const std::string* {
      if (at >= words.size()) {
        error = "'" + name + "' needs " + what;
        return nullptr;
      }
      return &words[at++];
    };
    if (name == "show") {
      step.kind = ResponderStep::Kind::Show;
    } else if (name == "wait") {
      step.kind = ResponderStep::Kind::Wait;
      const std::string* milliseconds = argument("a number of milliseconds");
      if (milliseconds == nullptr) return false;
      std::optional<ULONG> number = Number(*milliseconds);
      if (!number) {
        error = "'wait' needs a number of milliseconds, not '" + *milliseconds + "'";
        return false;
      }
      // index serves several kinds: milliseconds for wait, the entry-field number for field and
      // the line number for select.
      step.index = *number;
    } else if (name == "field") {
      step.kind = ResponderStep::Kind::Field;
      const std::string* ordinal = argument("an entry-field number and a text");
      if (ordinal == nullptr) return false;
      std::optional<ULONG> index = Number(*ordinal);
      if (!index) {
        error = "'field' needs an entry-field number, not '" + *ordinal + "'";
        return false;
      }
      step.index = *index;
      const std::string* text = argument("a text");
      if (text == nullptr) return false;
      step.target = ToProgramText(*text);
    } else if (name == "check" || name == "press") {
      step.kind = name == "check" ? ResponderStep::Kind::Check : ResponderStep::Kind::Press;
      const std::string* target = argument("a control's text or id");
      if (target == nullptr) return false;
      // Whether the target is a control's text or its id is not decided while parsing; the word is
      // stored as text in both cases.
      step.target = ToProgramText(*target);
    } else if (name == "select") {
      step.kind = ResponderStep::Kind::Select;
      const std::string* first = argument("a line number");
      if (first == nullptr) return false;
      std::optional<ULONG> firstNumber = Number(*first);
      if (!firstNumber) {
        error = "'select' needs a line number, not '" + *first + "'";
        return false;
      }
      std::optional<ULONG> second = at < words.size() ? Number(words[at]) : std::nullopt;
      if (second) {
        ++at;
        step.hasControlId = true;
        step.controlId = *firstNumber;
        step.index = *second;
      } else {
        step.index = *firstNumber;
      }
    } else {
      error = "unknown answer step '" + name + "'";
      return false;
    }
    statement.steps.push_back(std::move(step));
  }
  if (statement.steps.empty()) {
    error = "'" + words[0] + "' needs at least one step";
    return false;
  }
  return true;
}

// A template id (0 to 65535) or a quoted title pattern.
bool ParsePattern(const std::string& word, bool quoted, DialogPattern& pattern, std::string& error) {
  // The quotes alone decide: a quoted number is a title pattern, not a template id.
  if (quoted) {
    pattern.byTitle = true;
    pattern.title = ToProgramText(word);
    // written rebuilds the pattern as it would stand in a script, with quotes and escapes, and
    // stays UTF-8 while title is converted.
    pattern.written = "\"";
    for (char c : word) {
      if (c == '"' || c == '\\') pattern.written += '\\';
      pattern.written += c;
    }
    pattern.written += '"';
    return true;
  }
  std::optional<ULONG> id = Number(word);
  if (!id || *id > 0xFFFF) {
    error = "a dialog is named by a template id (0 to 65535) or a quoted title, not '" + word + "'";
    return false;
  }
  pattern.templateId = *id;
  pattern.written = std::to_string(*id);
  return true;
}

// wait for dialog PATTERN | jobs N | printing | idle, then within MS.
bool ParseWaitFor(const std::vector<std::string>& words, const std::vector<bool>& quoted, Statement& statement,
                  std::string& error) {
  const char* usage = "usage: wait for dialog TEMPLATE | jobs N | beeps N | text TEMPLATE ID \"PATTERN\" | status \"PATTERN\" | idle, then within MS";
  // Index where the word within is expected. 3 is right for idle, which has no argument; the other
  // conditions move it past theirs.
  std::size_t at = 3;
  const std::string condition = words.size() > 2 ? words[2] : "";
  if (condition == "dialog") {
    statement.condition = WaitCondition::Dialog;
    if (words.size() < 4) {
      error = usage;
      return false;
    }
    if (!ParsePattern(words[3], quoted[3], statement.pattern, error)) return false;
    at = 4;
  } else if (condition == "jobs" || condition == "beeps") {
    statement.condition = condition == "jobs" ? WaitCondition::Jobs : WaitCondition::Beeps;
    std::optional<ULONG> count = words.size() > 3 ? Number(words[3]) : std::nullopt;
    if (!count) {
      error = "'wait for " + condition + "' needs a number of " + (condition == "jobs" ? "print jobs" : "beeps");
      return false;
    }
    statement.count = *count;
    at = 4;
  } else if (condition == "text") {
    statement.condition = WaitCondition::Text;
    std::optional<ULONG> id = words.size() > 4 ? Number(words[4]) : std::nullopt;
    if (words.size() < 6 || !id || !quoted[5]) {
      error = "usage: wait for text TEMPLATE ID \"PATTERN\" within MS";
      return false;
    }
    if (!ParsePattern(words[3], quoted[3], statement.pattern, error)) return false;
    // For this condition count holds the control id, while the template or title goes into
    // pattern.
    statement.count = *id;
    statement.text = ToProgramText(words[5]);
    at = 6;
  } else if (condition == "status") {
    statement.condition = WaitCondition::Status;
    if (words.size() < 4 || !quoted[3]) {
      error = "'wait for status' needs a quoted pattern of the status line";
      return false;
    }
    // The result can be ignored because ParsePattern does not fail for a quoted word.
    ParsePattern(words[3], true, statement.pattern, error);
    at = 4;
  } else if (condition == "idle") {
    statement.condition = WaitCondition::Idle;
  } else {
    error = condition.empty() ? usage : "unknown condition '" + condition + "' (" + usage + ")";
    return false;
  }
  // The exact count refuses extra words and also makes words[at + 1] valid below. For wait for
  // idle within 500, at is 3 and there must be 5 words.
  if (words.size() != at + 2 || words[at] != "within") {
    error = "'wait for " + condition + "' needs its time limit: within MS";
    return false;
  }
  std::optional<ULONG> limit = Number(words[at + 1]);
  if (!limit) {
    error = "'within' needs a number of milliseconds, not '" + words[at + 1] + "'";
    return false;
  }
  statement.number = *limit;
  return true;
}

bool ParseLine(std::string_view line, Statement& statement, bool& empty, std::string& error) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  // Blank and comment lines succeed with empty set, and ParseScript then stores no statement for
  // them.
  empty = start >= line.size() || line[start] == '#';
  if (empty) return true;

  std::string_view rest = line.substr(start);
  std::size_t wordEnd = 0;
  while (wordEnd < rest.size() && !IsBlank(rest[wordEnd])) ++wordEnd;
  const std::string verb(rest.substr(0, wordEnd));
  // Handled before the line is split, so quotes, a # and further blanks are typed as they stand.
  // With two blanks after the word, the text begins with one.
  if (verb == "type") {
    statement.kind = Statement::Kind::Type;
    // The rest of the line after the one blank that ends the word, as it stands.
    std::string_view text = wordEnd < rest.size() ? rest.substr(wordEnd + 1) : std::string_view();
    statement.text = ToProgramText(std::string(text));
    return true;
  }

  std::vector<std::string> words;
  std::vector<bool> quoted;
  if (!SplitWords(rest, words, quoted, error)) return false;
  // Has to be called before number, which indexes words without a check of its own; the callers
  // join the two with || or && in that order.
  auto expectCount = [&](std::size_t count, const char* usage) {
    if (words.size() == count) return true;
    error = std::string("usage: ") + usage;
    return false;
  };
  auto number = [&](std::size_t index, ULONG& value, const char* usage) {
    std::optional<ULONG> parsed = Number(words[index]);
    if (!parsed) {
      error = std::string("usage: ") + usage + " ('" + words[index] + "' is not a number)";
      return false;
    }
    value = *parsed;
    return true;
  };

  if (verb == "cmd") {
    statement.kind = Statement::Kind::Command;
    if (!expectCount(2, "cmd ID") || !number(1, statement.number, "cmd ID")) return false;
    // A command id is 16 bits wide in WM_COMMAND: a larger one would be cut.
    if (statement.number > 0xFFFF) {
      error = "a command id is 0 to 65535, not " + words[1];
      return false;
    }
    return true;
  }
  if (verb == "key") {
    statement.kind = Statement::Kind::Key;
    if (!expectCount(2, "key NAME")) return false;
    if (!ParseKeyName(words[1], statement.key)) {
      error = "unknown key '" + words[1] + "'";
      return false;
    }
    return true;
  }
  if (verb == "click") {
    statement.kind = Statement::Kind::Click;
    const char* usage = "click ROW COL [double]";
    // A fourth word is accepted only if it is double. After this test there are three or four
    // words, so both numbers can be read.
    if (words.size() == 4) {
      if (words[3] != "double") {
        error = std::string("usage: ") + usage;
        return false;
      }
      statement.doubleClick = true;
    } else if (!expectCount(3, usage)) {
      return false;
    }
    ULONG row = 0, column = 0;
    if (!number(1, row, usage) || !number(2, column, usage)) return false;
    // The limit keeps row and column within a positive signed 16-bit number, so the casts to LONG
    // can't change them.
    if (row > 0x7FFF || column > 0x7FFF) {
      error = "a cell row or column is out of range";
      return false;
    }
    statement.row = static_cast<LONG>(row);
    statement.column = static_cast<LONG>(column);
    return true;
  }
  if (verb == "answer" || verb == "in") {
    statement.kind = verb == "answer" ? Statement::Kind::Answer : Statement::Kind::In;
    if (words.size() < 2) {
      error = "usage: " + verb + " TEMPLATE STEP...";
      return false;
    }
    return ParsePattern(words[1], quoted[1], statement.pattern, error) && ParseSteps(words, 2, statement, error);
  }
  if (verb == "dialog") {
    statement.kind = Statement::Kind::Dialog;
    return expectCount(2, "dialog TEMPLATE") && ParsePattern(words[1], quoted[1], statement.pattern, error);
  }
  // Has to come before the plain wait, which would refuse for as a number. A quoted "for" is not
  // taken as the keyword.
  if (verb == "wait" && words.size() >= 2 && words[1] == "for" && !quoted[1]) {
    statement.kind = Statement::Kind::WaitFor;
    return ParseWaitFor(words, quoted, statement, error);
  }
  if (verb == "wait") {
    statement.kind = Statement::Kind::Wait;
    return expectCount(2, "wait MS") && number(1, statement.number, "wait MS");
  }
  if (verb == "dump") {
    statement.kind = Statement::Kind::Dump;
    return expectCount(1, "dump");
  }
  if (verb == "quit") {
    statement.kind = Statement::Kind::Quit;
    return expectCount(1, "quit");
  }
  error = "unknown statement '" + verb + "'";
  return false;
}

}  // namespace

bool TitleMatches(std::string_view pattern, std::string_view title) {
  // Greedy matching with one point to come back to: the last '*' seen.
  std::size_t p = 0, t = 0, starAt = std::string_view::npos, resumeAt = 0;
  // Each star first takes as little as possible, and a mismatch goes back to the last star.
  // Earlier stars need no second try, because a longer stretch there would gain nothing. For *ab
  // against aab the first try fails at the second a; the star then takes one character and ab
  // matches. Case counts, and the whole title has to match.
  while (t < title.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = t;
    } else if (p < pattern.size() && pattern[p] == title[t]) {
      ++p;
      ++t;
    } else if (starAt != std::string_view::npos) {
      // Lets the last star take one more character and starts again with the pattern right after
      // it.
      p = starAt + 1;
      t = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left at the end match nothing, but any other character left over means that the title
  // was too short.
  return p == pattern.size();
}

bool DialogPattern::Matches(ULONG id, const std::string& dialogTitle) const {
  return byTitle ? TitleMatches(title, dialogTitle) : templateId == id;
}

bool ParseScript(std::string_view text, Script& script, std::string& error) {
  // Old statements are dropped first. After a failure the list holds the statements before the bad
  // line, so the result counts only when true is returned.
  script.statements.clear();
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a line feed. npos + 1 would be 0, nothing would be removed and the
    // loop would not end, so that case removes the whole rest.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counts blank and comment lines too, so that numbers in messages match the script as an
    // editor shows it.
    ++lineNumber;
    // Drops the carriage return of a CR LF line end, which a type statement would otherwise
    // include in its text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Statement statement;
    statement.line = lineNumber;
    bool empty = false;
    std::string message;
    if (!ParseLine(line, statement, empty, message)) {
      error = "line " + std::to_string(lineNumber) + ": " + message;
      return false;
    }
    if (!empty) script.statements.push_back(std::move(statement));
  }
  return true;
}

}  // namespace os2::automation
