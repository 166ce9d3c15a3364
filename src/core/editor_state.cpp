#include "core/editor_state.h"

#include <cstring>
#include <new>

namespace kelvor {

EditorState editor;

bool AllocateWorkMemory() {
  auto* lines = new (std::nothrow) char[kMapTextLineCount][kMapTextLineLength];
  auto* first = new (std::nothrow) SectorBuffer;
  auto* second = new (std::nothrow) SectorBuffer;
  if (lines == nullptr || first == nullptr || second == nullptr) {
    delete[] lines;
    delete first;
    delete second;
    return false;
  }
  std::memset(lines, 0, sizeof(char[kMapTextLineCount][kMapTextLineLength]));
  // Bytes 512-1024 are room for larger sectors; they start as zeros here.
  std::memset(first->bytes, 0, sizeof first->bytes);
  std::memset(first->bytes, 0xF6, 512);
  std::memset(second->bytes, 0, sizeof second->bytes);
  for (unsigned i = 0; i < 512; ++i) second->bytes[i] = static_cast<unsigned char>(i % 256);
  editor.mapTextLines = lines;
  editor.firstBuffer = first;
  editor.secondBuffer = second;
  return true;
}

void FreeWorkMemory() {
  if (editor.activeBuffer == editor.firstBuffer || editor.activeBuffer == editor.secondBuffer) {
    editor.activeBuffer = nullptr;
  }
  delete[] editor.mapTextLines;
  delete editor.firstBuffer;
  delete editor.secondBuffer;
  editor.mapTextLines = nullptr;
  editor.firstBuffer = nullptr;
  editor.secondBuffer = nullptr;
}

void ResetEditorState() {
  FreeWorkMemory();
  FreeTrackLayout(editor.transferPacket);
  editor = EditorState{};
}

}  // namespace kelvor
