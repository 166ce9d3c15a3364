/*
 * Writes a captured screen state or dialog as UTF-8 lines for the automation's output. FormatDump
 * and FormatDialog only read the struct they are given, and they pass titles and control texts
 * through DumpText, so that a line feed in a text can't begin a new output line. Screen cells go
 * through the CP437 glyph table one by one instead.
 */
#include "os2/automation/dump_block.h"

#include <cstdio>

#include "os2/internal/code_pages.h"

namespace os2::automation {
namespace {

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

std::string DumpText(const std::string& cp850) {
  std::string out;
  // Escaping bytes after the conversion works because the bytes of a multi-byte UTF-8 character
  // are all 0x80 or above and can't be taken for a line feed or a quote.
  for (char c : os2::text::Cp850ToUtf8(cp850)) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"') {
      out += "\\\"";
    } else {
      out += c;
    }
  }
  return out;
}

std::string FormatDump(const DumpState& state) {
  std::string out = "--- dump\n";
  out += "title: " + DumpText(state.title) + "\n";
  out += "status: " + DumpText(state.status) + "\n";
  out += "mode: " + std::to_string(state.mode) + "\n";
  out += "cursor: " + std::to_string(state.cursorRow) + " " + std::to_string(state.cursorColumn) + "\n";
  for (int row = 0; row < kDumpRows; ++row) {
    out += "row " + TwoDigits(row) + ": ";
    // Stands in for a row that was not captured, so the block keeps its fixed number of rows and
    // columns.
    const std::string empty;
    const std::string& cells = row < static_cast<int>(state.rows.size()) ? state.rows[row] : empty;
    for (int column = 0; column < kDumpColumns; ++column) {
      // The cast comes before the glyph lookup because a plain char above 127 may be negative.
      unsigned char byte = column < static_cast<int>(cells.size()) ? static_cast<unsigned char>(cells[column]) : ' ';
      os2::text::AppendUtf8(out, os2::text::Cp437Glyph(byte));
    }
    out += "\n";
  }
  out += "beeps:";
  for (const auto& [frequency, duration] : state.beeps) {
    out += " " + std::to_string(frequency) + "/" + std::to_string(duration);
  }
  out += "\nboxes:";
  for (const BoxRecord& box : state.boxes) {
    out += " " + std::to_string(box.templateId) + " \"" + DumpText(box.upper) + "\" \"" +
           DumpText(box.lower) + "\";";
  }
  out += "\n";
  return out;
}

std::string FormatDialog(const DialogBlock& block) {
  std::string out = "--- dialog " + std::to_string(block.templateId) + " \"" + DumpText(block.title) + "\"\n";
  for (const ControlRecord& control : block.controls) {
    out += std::to_string(control.id) + " " + control.kind;
    if (control.kind == "list") {
      for (const std::string& line : control.lines) out += " \"" + DumpText(line) + "\";";
      if (control.selected >= 0) out += " selected " + std::to_string(control.selected);
    } else {
      out += " \"" + DumpText(control.text) + "\"";
    }
    if (control.checked) out += " checked";
    if (control.disabled) out += " disabled";
    out += "\n";
  }
  return out;
}

}  // namespace os2::automation
