/*
 * Feeds short script texts to ParseScript and key names to ParseKeyName, then compares the
 * statements, steps, key strokes and error texts that come back. Tests of valid scripts go through
 * Parse and check the number of statements with ASSERT before they index into them. Tests of
 * errors call the parser directly and compare the whole message, so its wording and line number
 * are fixed here too. No script is run; only the parsed result is looked at.
 */
#include <gtest/gtest.h>

#include <Qt>

#include <string>

#include "os2/automation/script.h"

namespace {

using os2::automation::KeyStroke;
using os2::automation::ParseKeyName;
using os2::automation::ParseScript;
using os2::automation::ResponderStep;
using os2::automation::Script;
using os2::automation::Statement;

// EXPECT_TRUE is used because a fatal ASSERT cannot stand in a function that returns a value.
// After a failure the caller still gets the script as ParseScript left it.
Script Parse(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript(text, script, error)) << error;
  return script;
}

TEST(ScriptParser, EveryStatementOfTheTable) {
  Script script = Parse(
      "# a comment line\n"
      "\n"
      "   cmd 301   # trailing comment\n"
      "cmd 0x12D\n"
      "key Ctrl+x\n"
      "type Hello, \"world\" # not a comment\n"
      "click 3 10\n"
      "click 31 75 double\n"
      "wait 250\r\n"
      "dump\n"
      "quit\n");
  ASSERT_EQ(script.statements.size(), 9u);
  const auto& s = script.statements;
  EXPECT_EQ(s[0].kind, Statement::Kind::Command);
  EXPECT_EQ(s[0].number, 301u);
  EXPECT_EQ(s[0].line, 3);
  // The hexadecimal form names the same command as above: 0x12D is 256 + 45 = 301.
  EXPECT_EQ(s[1].number, 0x12Du);
  EXPECT_EQ(s[2].kind, Statement::Kind::Key);
  EXPECT_TRUE(s[2].key.ctrl);
  EXPECT_EQ(s[2].key.qtKey, Qt::Key_X);
  EXPECT_EQ(s[3].kind, Statement::Kind::Type);
  // After cmd a '#' starts a comment, but type takes it and the quotes as text.
  EXPECT_EQ(s[3].text, "Hello, \"world\" # not a comment");
  EXPECT_EQ(s[4].kind, Statement::Kind::Click);
  EXPECT_EQ(s[4].row, 3);
  EXPECT_EQ(s[4].column, 10);
  EXPECT_FALSE(s[4].doubleClick);
  EXPECT_TRUE(s[5].doubleClick);
  EXPECT_EQ(s[6].kind, Statement::Kind::Wait);
  // This line ends in \r\n in the script, so the carriage return must not be taken for part of the
  // number.
  EXPECT_EQ(s[6].number, 250u);
  EXPECT_EQ(s[7].kind, Statement::Kind::Dump);
  EXPECT_EQ(s[8].kind, Statement::Kind::Quit);
  EXPECT_EQ(s[8].line, 11);
}

TEST(ScriptParser, TypeTakesTheRestOfTheLineAsItStandsInCp850) {
  // One blank after the word separates it from the text, so the second of the two blanks and the
  // trailing one are kept. The literal is split before ber because b and e are hexadecimal digits
  // and would otherwise be read as part of the \xBC escape.
  Script script = Parse("type  two blanks \ntype\ntype \xC3\xBC" "ber\n");
  ASSERT_EQ(script.statements.size(), 3u);
  EXPECT_EQ(script.statements[0].text, " two blanks ");
  EXPECT_EQ(script.statements[1].text, "");
  EXPECT_EQ(script.statements[2].text, "\x81" "ber");  // u-umlaut is 0x81 in CP850
}

TEST(ScriptParser, AnswerSteps) {
  Script script = Parse(
      "answer 4763 press ~Yes\n"
      "answer 0 press OK\n"
      "answer 2100 field 0 C:\\dump.bin field 1 \"two words \\\"quoted\\\"\" check 2105 "
      "check \"~Save label\" select 3 select 2110 4 press 1\n");
  ASSERT_EQ(script.statements.size(), 3u);
  const Statement& yes = script.statements[0];
  EXPECT_EQ(yes.kind, Statement::Kind::Answer);
  EXPECT_FALSE(yes.pattern.byTitle);
  EXPECT_EQ(yes.pattern.templateId, 4763u);
  ASSERT_EQ(yes.steps.size(), 1u);
  EXPECT_EQ(yes.steps[0].kind, ResponderStep::Kind::Press);
  EXPECT_EQ(yes.steps[0].target, "~Yes");
  EXPECT_EQ(script.statements[1].pattern.templateId, 0u);

  const auto& steps = script.statements[2].steps;
  // field takes two operands, check and press take one, and select takes one or two, which makes
  // seven steps from this one line.
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, ResponderStep::Kind::Field);
  EXPECT_EQ(steps[0].index, 0u);
  // In an unquoted word a backslash stands for itself; in the quoted text of the next step \"
  // becomes a plain quote.
  EXPECT_EQ(steps[0].target, "C:\\dump.bin");
  EXPECT_EQ(steps[1].index, 1u);
  EXPECT_EQ(steps[1].target, "two words \"quoted\"");
  EXPECT_EQ(steps[2].kind, ResponderStep::Kind::Check);
  EXPECT_EQ(steps[2].target, "2105");
  EXPECT_EQ(steps[3].target, "~Save label");
  EXPECT_EQ(steps[4].kind, ResponderStep::Kind::Select);
  // select with one number means a line, so index is 3 and no control id is set. With two numbers
  // the first is the control: select 2110 4 gives controlId 2110 and index 4.
  EXPECT_FALSE(steps[4].hasControlId);
  EXPECT_EQ(steps[4].index, 3u);
  EXPECT_TRUE(steps[5].hasControlId);
  EXPECT_EQ(steps[5].controlId, 2110u);
  EXPECT_EQ(steps[5].index, 4u);
  EXPECT_EQ(steps[6].kind, ResponderStep::Kind::Press);
  EXPECT_EQ(steps[6].target, "1");
}

TEST(ScriptParser, DialogExtensions) {
  Script script = Parse(
      "answer \"Cluster listing for*\" press ~Sectors show press ~Next press Close\n"
      "answer 4297 show wait 0x10\n"
      "in \"Surface \\\"A\\\"*\" show press Stop\n"
      "dialog 4297\n"
      "dialog \"R\xC3\xA9sum\xC3\xA9\"\n");
  ASSERT_EQ(script.statements.size(), 5u);
  const auto& s = script.statements;
  EXPECT_EQ(s[0].kind, Statement::Kind::Answer);
  EXPECT_TRUE(s[0].pattern.byTitle);
  EXPECT_EQ(s[0].pattern.title, "Cluster listing for*");
  // title holds the pattern with quotes and escapes resolved, while written keeps the spelling of
  // the script. The Surface pattern below shows the difference: its title has plain quotes, its
  // written form still has the backslashes.
  EXPECT_EQ(s[0].pattern.written, "\"Cluster listing for*\"");
  ASSERT_EQ(s[0].steps.size(), 4u);
  EXPECT_EQ(s[0].steps[1].kind, ResponderStep::Kind::Show);
  EXPECT_EQ(s[0].steps[3].target, "Close");
  EXPECT_EQ(s[1].pattern.templateId, 4297u);
  EXPECT_EQ(s[1].pattern.written, "4297");
  ASSERT_EQ(s[1].steps.size(), 2u);
  EXPECT_EQ(s[1].steps[1].kind, ResponderStep::Kind::Wait);
  // The milliseconds of a wait step are stored in index, and hexadecimal works there too: 0x10 is
  // 16.
  EXPECT_EQ(s[1].steps[1].index, 16u);
  EXPECT_EQ(s[2].kind, Statement::Kind::In);
  EXPECT_EQ(s[2].pattern.title, "Surface \"A\"*");
  EXPECT_EQ(s[2].pattern.written, "\"Surface \\\"A\\\"*\"");
  EXPECT_EQ(s[3].kind, Statement::Kind::Dialog);
  EXPECT_FALSE(s[3].pattern.byTitle);
  EXPECT_EQ(s[4].pattern.title, "R\x82sum\x82");  // CP850 for the program's titles
  // A title pattern looks at the title whatever the template id, here 9; a template pattern looks
  // at the id whatever the title, so 4297 matches with title x and 9 does not.
  EXPECT_TRUE(s[4].pattern.Matches(9, "R\x82sum\x82"));
  EXPECT_FALSE(s[3].pattern.Matches(9, "x"));
  EXPECT_TRUE(s[3].pattern.Matches(4297, "x"));
}

TEST(ScriptParser, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    // The full message, compared for equality. A number past 32 bits, such as 4294967296, is
    // reported as not a number, while 69761 parses and fails on the command id range. Values are
    // quoted as the script writes them: 0x10000, not 65536.
    const char* error;
  } cases[] = {
      {"dance\n", "line 1: unknown statement 'dance'"},
      {"dump\ncmd\n", "line 2: usage: cmd ID"},
      {"cmd 12x\n", "line 1: usage: cmd ID ('12x' is not a number)"},
      {"cmd -1\n", "line 1: usage: cmd ID ('-1' is not a number)"},
      {"cmd 4294967296\n", "line 1: usage: cmd ID ('4294967296' is not a number)"},
      {"dump\n\ncmd 69761\n", "line 3: a command id is 0 to 65535, not 69761"},
      {"cmd 0x10000\n", "line 1: a command id is 0 to 65535, not 0x10000"},
      {"key Hyper\n", "line 1: unknown key 'Hyper'"},
      {"key\n", "line 1: usage: key NAME"},
      {"key F13\n", "line 1: unknown key 'F13'"},
      {"click 1\n", "line 1: usage: click ROW COL [double]"},
      {"click 1 2 triple\n", "line 1: usage: click ROW COL [double]"},
      {"click 1 99999\n", "line 1: a cell row or column is out of range"},
      {"wait\n", "line 1: usage: wait MS"},
      {"dump now\n", "line 1: usage: dump"},
      {"quit 0\n", "line 1: usage: quit"},
      {"answer\n", "line 1: usage: answer TEMPLATE STEP..."},
      {"answer 12\n", "line 1: 'answer' needs at least one step"},
      {"answer 70000 press OK\n",
       "line 1: a dialog is named by a template id (0 to 65535) or a quoted title, not '70000'"},
      {"answer Title press OK\n",
       "line 1: a dialog is named by a template id (0 to 65535) or a quoted title, not 'Title'"},
      {"in\n", "line 1: usage: in TEMPLATE STEP..."},
      {"in 4297\n", "line 1: 'in' needs at least one step"},
      {"in \"Set*\" show tickle\n", "line 1: unknown answer step 'tickle'"},
      {"dialog\n", "line 1: usage: dialog TEMPLATE"},
      {"dialog 1 2\n", "line 1: usage: dialog TEMPLATE"},
      {"dialog -3\n", "line 1: a dialog is named by a template id (0 to 65535) or a quoted title, not '-3'"},
      {"answer 12 field x y press OK\n", "line 1: 'field' needs an entry-field number, not 'x'"},
      {"answer 12 field 0\n", "line 1: 'field' needs a text"},
      {"answer 12 select press OK\n", "line 1: 'select' needs a line number, not 'press'"},
      {"answer 12 press\n", "line 1: 'press' needs a control's text or id"},
      {"answer 12 tickle 3 press OK\n", "line 1: unknown answer step 'tickle'"},
      {"answer 12 press \"OK\n", "line 1: a quoted text is not closed"},
      {"answer 12 wait press OK\n", "line 1: 'wait' needs a number of milliseconds, not 'press'"},
      {"answer 12 wait\n", "line 1: 'wait' needs a number of milliseconds"},
      {"answer 12 press \"OK\"x\n", "line 1: a blank must follow a quoted text"},
  };
  for (const Case& c : cases) {
    Script script;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, script, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(KeyNames, NamedKeysAndTheirTexts) {
  struct Case {
    const char* name;
    int qtKey;
    // The character the key produces, empty for keys without one such as Home or F1. With Ctrl a
    // letter gives its control code: x is the 24th letter, so Ctrl+x gives 0x18, and g is the 7th,
    // so it gives 0x07. Alt leaves the letter as it is.
    const char* text;
    // Shift is also set by the letter itself: A alone gives shift, a does not, though both have
    // Qt::Key_A.
    bool ctrl, shift, alt;
  } cases[] = {
      {"Esc", Qt::Key_Escape, "\x1B", false, false, false},
      {"enter", Qt::Key_Enter, "\r", false, false, false},
      {"Newline", Qt::Key_Return, "\r", false, false, false},
      {"Backspace", Qt::Key_Backspace, "\b", false, false, false},
      {"Tab", Qt::Key_Tab, "\t", false, false, false},
      {"Shift+Tab", Qt::Key_Tab, "\t", false, true, false},
      {"Home", Qt::Key_Home, "", false, false, false},
      {"End", Qt::Key_End, "", false, false, false},
      {"Insert", Qt::Key_Insert, "", false, false, false},
      {"Delete", Qt::Key_Delete, "\x7F", false, false, false},
      {"Left", Qt::Key_Left, "", false, false, false},
      {"Right", Qt::Key_Right, "", false, false, false},
      {"Up", Qt::Key_Up, "", false, false, false},
      {"Down", Qt::Key_Down, "", false, false, false},
      {"PageUp", Qt::Key_PageUp, "", false, false, false},
      {"PageDown", Qt::Key_PageDown, "", false, false, false},
      {"Space", Qt::Key_Space, " ", false, false, false},
      {"F1", Qt::Key_F1, "", false, false, false},
      {"F12", Qt::Key_F12, "", false, false, false},
      {"Ctrl+F3", Qt::Key_F3, "", true, false, false},
      {"Ctrl+x", Qt::Key_X, "\x18", true, false, false},
      {"ctrl+shift+g", Qt::Key_G, "\x07", true, true, false},
      {"Alt+f", Qt::Key_F, "f", false, false, true},
      {"a", Qt::Key_A, "a", false, false, false},
      {"A", Qt::Key_A, "A", false, true, false},
      {"5", Qt::Key_5, "5", false, false, false},
      {"+", Qt::Key_Plus, "+", false, false, false},
  };
  for (const Case& c : cases) {
    KeyStroke key;
    ASSERT_TRUE(ParseKeyName(c.name, key)) << c.name;
    EXPECT_EQ(key.qtKey, c.qtKey) << c.name;
    EXPECT_EQ(key.text, c.text) << c.name;
    EXPECT_EQ(key.ctrl, c.ctrl) << c.name;
    EXPECT_EQ(key.shift, c.shift) << c.name;
    EXPECT_EQ(key.alt, c.alt) << c.name;
  }
  // Function keys run from F1 to F12 without a leading zero, and a modifier needs a key after it:
  // Ctrl+ fails although + alone is a key. The bytes \xC3\xBC are one UTF-8 letter outside ASCII,
  // which is refused as a key name.
  for (const char* bad : {"", "F0", "F13", "F01", "Ctrl+", "Escape2", "\xC3\xBC", "Meta+x", "FF"}) {
    KeyStroke key;
    EXPECT_FALSE(ParseKeyName(bad, key)) << bad;
  }
}

}  // namespace
