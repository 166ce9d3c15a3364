// Pointers and icons: the system's (arrow, wait, the message-box icons) and
// the program's own from its resource tables.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>

#include "os2/pm/painting.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Keeps a table of pointer handles, each with a picture, a cursor or both, which the functions
// here share. System pointers are made on first request and then remembered by number; the
// program's own are drawn from rows of text in its resources. WinSetPointer shows an entry as the
// application-wide override cursor, and WinDestroyPointer removes entries that are not the
// system's.
struct Pointer {
  QPixmap pixmap;
  QCursor cursor;
  bool system = false;
};

std::map<HPOINTER, Pointer> pointers;
// Only ever counted up, so the handle of a destroyed pointer is not handed to the next one.
HPOINTER nextPointer = 0x5000;
HPOINTER currentPointer = NULLHANDLE;

// Indexed by the hexadecimal digit in a resource row, as opaque ARGB values: 'c' is entry 12,
// 0xffff5555.
const QRgb kPalette[16] = {0xff000000, 0xff0000aa, 0xff00aa00, 0xff00aaaa, 0xffaa0000, 0xffaa00aa,
                           0xffaa5500, 0xffaaaaaa, 0xff555555, 0xff5555ff, 0xff55ff55, 0xff55ffff,
                           0xffff5555, 0xffff55ff, 0xffffff55, 0xffffffff};

// Accepts sizes from 1 to 256 each way; otherwise the pixmap is null, which LoadPointerResource
// reports as a resource not found.
QPixmap PixmapOfResource(const KVRPOINTER& resource) {
  if (resource.cx == 0 || resource.cy == 0 || resource.cx > 256 || resource.cy > 256 || !resource.papszRows)
    return {};
  QImage image(static_cast<int>(resource.cx), static_cast<int>(resource.cy), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (ULONG row = 0; row < resource.cy; ++row) {
    PCSZ text = resource.papszRows[row];
    if (!text) continue;
    // A row may be shorter than the image: reading stops at its terminating zero and the remaining
    // pixels stay transparent.
    for (ULONG column = 0; column < resource.cx && text[column]; ++column) {
      char c = text[column];
      // Stays -1 for a character that is no hexadecimal digit, which leaves that pixel
      // transparent.
      int colour = -1;
      if (c >= '0' && c <= '9') colour = c - '0';
      if (c >= 'A' && c <= 'F') colour = c - 'A' + 10;
      if (c >= 'a' && c <= 'f') colour = c - 'a' + 10;
      if (colour >= 0) image.setPixel(static_cast<int>(column), static_cast<int>(row), kPalette[colour]);
    }
  }
  return QPixmap::fromImage(image);
}

HPOINTER AddPointer(Pointer pointer) {
  HPOINTER handle = nextPointer++;
  pointers[handle] = std::move(pointer);
  return handle;
}

}  // namespace

// The result is null for an unknown handle and also for system pointers that have only a cursor
// shape, such as SPTR_ARROW.
QPixmap PointerPixmap(HPOINTER pointer) {
  auto found = pointers.find(pointer);
  return found == pointers.end() ? QPixmap() : found->second.pixmap;
}

HPOINTER LoadPointerResource(ULONG id) {
  const KVRPOINTER* resource = FindPointerResource(id);
  if (!resource) {
    RecordError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  Pointer pointer;
  pointer.pixmap = PixmapOfResource(*resource);
  if (pointer.pixmap.isNull()) {
    RecordError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  // Without an explicit hot spot, Qt puts it at the centre of the pixmap.
  pointer.cursor = QCursor(pointer.pixmap);
  return AddPointer(std::move(pointer));
}

}  // namespace os2::pm

using namespace os2::pm;

HPOINTER APIENTRY WinQuerySysPointer(HWND, LONG iptr, BOOL) {
  // Repeated requests for a number give the same handle. The entries stay valid because
  // WinDestroyPointer refuses system pointers; a number out of range is not remembered and records
  // its error each time.
  static std::map<LONG, HPOINTER> system;
  auto known = system.find(iptr);
  if (known != system.end()) return known->second;
  Pointer pointer;
  pointer.system = true;
  QStyle* style = QApplication::style();
  auto icon = [&](QStyle::StandardPixmap which) { pointer.pixmap = style->standardIcon(which).pixmap(32, 32); };
  switch (iptr) {
    case SPTR_ARROW: pointer.cursor = QCursor(Qt::ArrowCursor); break;
    case SPTR_TEXT: pointer.cursor = QCursor(Qt::IBeamCursor); break;
    case SPTR_WAIT: pointer.cursor = QCursor(Qt::WaitCursor); break;
    case SPTR_SIZE:
    case SPTR_MOVE: pointer.cursor = QCursor(Qt::SizeAllCursor); break;
    case SPTR_SIZENWSE: pointer.cursor = QCursor(Qt::SizeFDiagCursor); break;
    case SPTR_SIZENESW: pointer.cursor = QCursor(Qt::SizeBDiagCursor); break;
    case SPTR_SIZEWE: pointer.cursor = QCursor(Qt::SizeHorCursor); break;
    case SPTR_SIZENS: pointer.cursor = QCursor(Qt::SizeVerCursor); break;
    case SPTR_ILLEGAL: pointer.cursor = QCursor(Qt::ForbiddenCursor); break;
    case SPTR_APPICON: icon(QStyle::SP_ComputerIcon); break;
    case SPTR_ICONINFORMATION: icon(QStyle::SP_MessageBoxInformation); break;
    case SPTR_ICONQUESTION: icon(QStyle::SP_MessageBoxQuestion); break;
    case SPTR_ICONERROR: icon(QStyle::SP_MessageBoxCritical); break;
    case SPTR_ICONWARNING: icon(QStyle::SP_MessageBoxWarning); break;
    case SPTR_FILE:
    case SPTR_MULTFILE: icon(QStyle::SP_FileIcon); break;
    case SPTR_FOLDER: icon(QStyle::SP_DirIcon); break;
    case SPTR_PROGRAM: icon(QStyle::SP_DesktopIcon); break;
    default: RecordError(PMERR_PARAMETER_OUT_OF_RANGE); return NULLHANDLE;
  }
  // The icon cases set only a pixmap and get their cursor here; the shape cases have a null pixmap
  // and keep the cursor they chose.
  if (!pointer.pixmap.isNull()) pointer.cursor = QCursor(pointer.pixmap);
  HPOINTER handle = AddPointer(std::move(pointer));
  system[iptr] = handle;
  return handle;
}

BOOL APIENTRY WinSetPointer(HWND, HPOINTER hptrNew) {
  auto found = pointers.find(hptrNew);
  if (hptrNew != NULLHANDLE && found == pointers.end()) {
    RecordError(PMERR_INVALID_HPTR);
    return FALSE;
  }
  currentPointer = hptrNew;
  // For a handle other than NULLHANDLE, found is valid here because the check above has returned
  // otherwise. A cursor made from a pixmap has a bitmap shape, so it does not count as the arrow.
  bool arrow = hptrNew == NULLHANDLE || found->second.cursor.shape() == Qt::ArrowCursor;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  // The loop above has emptied Qt's stack of override cursors, so at most this one is on it. For
  // the arrow none is set, and widgets show their own cursors again.
  if (!arrow) QGuiApplication::setOverrideCursor(found->second.cursor);
  return TRUE;
}

HPOINTER APIENTRY WinQueryPointer(HWND) { return currentPointer; }

HPOINTER APIENTRY WinLoadPointer(HWND, HMODULE hmod, ULONG idres) {
  // Only the program's own resource tables are searched, so a module handle is refused.
  if (hmod != NULLHANDLE) {
    RecordError(PMERR_RESOURCE_NOT_FOUND);
    return NULLHANDLE;
  }
  return LoadPointerResource(idres);
}

BOOL APIENTRY WinDestroyPointer(HPOINTER hptr) {
  auto found = pointers.find(hptr);
  if (found == pointers.end() || found->second.system) {
    RecordError(PMERR_INVALID_HPTR);
    return FALSE;
  }
  // Done before the erase, so that neither currentPointer nor the override cursor goes on using
  // the removed entry.
  if (currentPointer == hptr) WinSetPointer(HWND_DESKTOP, NULLHANDLE);
  pointers.erase(found);
  return TRUE;
}
