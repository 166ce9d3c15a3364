// WinFileDlg: the standard file dialog on Qt's QFileDialog. While the
// automation answers dialogs it is a PM dialog of its own (template
// DID_FILE_DIALOG: a "File name:" entry field DID_FILENAME_ED, OK and Cancel)
// so that a script can fill it in like any other.
#include <QFileDialog>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>

#include "os2/dos/dos_seams.h"
#include "os2/pm/dialogs.h"
#include "os2/pm/pm_seams.h"
#include "os2/pm/queues.h"
#include "os2/pm/window_table.h"

namespace os2::pm {
namespace {

// Asks the user for file names and writes the answer into the caller's FILEDLG. WinFileDlg checks
// the structure, clears its results and runs one of two dialogs on the main thread: Qt's own, or a
// PM dialog when a dialog handler is present. Both put the chosen names in place through Store.
// The PM dialog does so from its window procedure, which finds the caller's structure by window
// handle in a table guarded by a mutex.
const ULONG kOs2FileDlgSize = 328;
const ULONG kFileNameLabel = 257;
// Ties the template to WinDefFileDlgProc, which reads the typed name back by this id.
const ULONG kFileNameField = 258;
const ULONG kHelpButton = 267;

std::mutex recordsMutex;
// Holds an entry just while the dialog's modal loop runs. The structures belong to the callers of
// WinFileDlg.
std::map<HWND, PFILEDLG> records;

PFILEDLG RecordOf(HWND hwnd) {
  std::lock_guard lock(recordsMutex);
  auto found = records.find(hwnd);
  return found == records.end() ? nullptr : found->second;
}

// Writes the first name to szFullFile, cut to the buffer and still terminated because the buffer
// is zeroed and its last byte is left alone. The list of names is built just for FDS_MULTIPLESEL;
// otherwise its pointer stays null even when the count is 1.
void Store(PFILEDLG fild, const std::vector<std::string>& names) {
  std::memset(fild->szFullFile, 0, sizeof fild->szFullFile);
  if (!names.empty()) std::strncpy(fild->szFullFile, names.front().c_str(), sizeof fild->szFullFile - 1);
  fild->ulFQFCount = static_cast<ULONG>(names.size());
  fild->papszFQFilename = nullptr;
  if ((fild->fl & FDS_MULTIPLESEL) && !names.empty()) {
    // One extra zeroed slot ends the list with a null pointer, which is how WinFreeFileDlgList
    // finds the end. The memory comes from calloc and must go back through free.
    auto** list = static_cast<PSZ*>(std::calloc(names.size() + 1, sizeof(PSZ)));
    if (list) {
      for (std::size_t index = 0; index < names.size(); ++index) {
        list[index] = static_cast<PSZ>(std::calloc(names[index].size() + 1, 1));
        if (list[index]) std::memcpy(list[index], names[index].c_str(), names[index].size());
      }
      fild->papszFQFilename = reinterpret_cast<PAPSZ>(list);
    }
  }
}

void RunQtDialog(HWND hwndOwner, PFILEDLG fild) {
  WindowPtr owner = FrameOf(FindWindow(hwndOwner));
  QWidget* parent = owner ? owner->widget.data() : nullptr;
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  if (fild->pszTitle) dialog.setWindowTitle(ToQt(fild->pszTitle));
  if (fild->pszOKButton) dialog.setLabelText(QFileDialog::Accept, MnemonicToQt(fild->pszOKButton).remove('&'));
  bool save = (fild->fl & FDS_SAVEAS_DIALOG) != 0;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving takes precedence over FDS_MULTIPLESEL: with both flags set one name is chosen, and it
  // need not exist yet.
  dialog.setFileMode(save ? QFileDialog::AnyFile
                          : (fild->fl & FDS_MULTIPLESEL) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // The length is bounded by the buffer, so a field the caller filled without a terminator is not
  // read past its end.
  std::string initial(fild->szFullFile, strnlen(fild->szFullFile, sizeof fild->szFullFile));
  std::string initialHostPath;
  if (!initial.empty() && os2::dos::HostPathOfOs2Name(initial, initialHostPath)) {
    QFileInfo info(QString::fromStdString(initialHostPath));
    if (info.isDir()) {
      dialog.setDirectory(info.absoluteFilePath());
    } else {
      dialog.setDirectory(info.absolutePath());
      // A pattern sets the directory but is not offered as a name: "*.txt" in a folder opens that
      // folder with nothing selected.
      if (!info.fileName().contains('*') && !info.fileName().contains('?')) dialog.selectFile(info.fileName());
    }
  }
  if (fild->pszIType && *fild->pszIType) dialog.setNameFilter(ToQt(fild->pszIType));
  if (dialog.exec() != QDialog::Accepted) {
    // A cancelled dialog returns before Store, so szFullFile keeps the caller's initial name.
    fild->lReturn = DID_CANCEL;
    return;
  }
  std::vector<std::string> names;
  for (const QString& file : dialog.selectedFiles()) names.push_back(os2::dos::Os2NameOfHostPath(file.toStdString()));
  fild->lReturn = DID_OK;
  Store(fild, names);
}

void RunPmDialog(HWND hwndParent, HWND hwndOwner, PFILEDLG fild) {
  const LONG line = 12;
  // These strings must outlive the dialog's creation, since the template holds only their c_str()
  // pointers.
  std::string title = fild->pszTitle ? fild->pszTitle : ((fild->fl & FDS_SAVEAS_DIALOG) ? "Save as" : "Open");
  std::string ok = fild->pszOKButton ? fild->pszOKButton : "OK";
  std::string initial(fild->szFullFile, strnlen(fild->szFullFile, sizeof fild->szFullFile));
  std::vector<KVRCONTROL> controls = {
      {WC_STATIC, kFileNameLabel, "File ~name:", SS_TEXT | DT_LEFT | DT_MNEMONIC | WS_VISIBLE, 6, 40, 60, 8},
      {WC_ENTRYFIELD, kFileNameField, initial.c_str(), ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_VISIBLE, 8, 28,
       220, 9},
      {WC_BUTTON, DID_OK, ok.c_str(), BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 6, 6, 50, line},
      {WC_BUTTON, DID_CANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 60, 6, 50, line},
  };
  // Continues the button row: Cancel starts at 60 and is 50 wide, so with a gap of 4 Help starts
  // at 114.
  if (fild->fl & FDS_HELPBUTTON)
    controls.push_back({WC_BUTTON, kHelpButton, "Help", BS_PUSHBUTTON | BS_HELP | WS_TABSTOP | WS_VISIBLE, 114, 6,
                        50, line});
  KVRDLGTEMPLATE dialogTemplate{DID_FILE_DIALOG, title.c_str(), FS_DLGBORDER | FS_SCREENALIGN,
                                FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, 40, 60, 236, 56,
                                controls.data(), static_cast<ULONG>(controls.size())};
  PFNWP proc = fild->pfnDlgProc ? fild->pfnDlgProc : WinDefFileDlgProc;
  HWND dialog = CreateDialogFromTemplate(hwndParent, hwndOwner, proc, dialogTemplate, fild, false);
  if (!dialog) {
    fild->lReturn = 0;
    fild->lSRC = FDS_ERR_DIALOG_LOAD_ERROR;
    return;
  }
  {
    // The lock ends before the modal loop starts. WinDefFileDlgProc takes the same mutex in
    // RecordOf during that loop, and a std::mutex held across it would block there forever.
    std::lock_guard lock(recordsMutex);
    records[dialog] = fild;
  }
  WinSetWindowPtr(dialog, QWL_USER, fild);
  ULONG result = WinProcessDlg(dialog);
  {
    std::lock_guard lock(recordsMutex);
    records.erase(dialog);
  }
  WinDestroyWindow(dialog);
  // A custom procedure may dismiss the dialog with another id; whatever is not DID_OK is reported
  // as a cancel.
  fild->lReturn = result == DID_OK ? DID_OK : DID_CANCEL;
}

}  // namespace
}  // namespace os2::pm

using namespace os2::pm;

HWND APIENTRY WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild) {
  if (!pfild) {
    RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  // Both the OS/2 size and the size of the structure in this build are accepted.
  if (pfild->cbSize != kOs2FileDlgSize && pfild->cbSize != sizeof(FILEDLG)) {
    pfild->lReturn = 0;
    pfild->lSRC = FDS_ERR_INVALID_VERSION;
    RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return NULLHANDLE;
  }
  pfild->lSRC = FDS_SUCCESSFUL;
  pfild->lReturn = 0;
  pfild->papszFQFilename = nullptr;
  pfild->ulFQFCount = 0;
  RunOnMainThread([&] {
    if (HaveDialogHandler())
      RunPmDialog(hwndParent, hwndOwner, pfild);
    else
      RunQtDialog(hwndOwner, pfild);
  });
  // A cancelled dialog also returns TRUE; the caller tells OK from Cancel by lReturn.
  return pfild->lSRC == FDS_SUCCESSFUL ? static_cast<HWND>(TRUE) : NULLHANDLE;
}

MRESULT APIENTRY WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND && ParamLow(mp1) == DID_OK) {
    if (PFILEDLG fild = RecordOf(hwnd)) {
      char buffer[260] = {};
      WinQueryDlgItemText(hwnd, kFileNameField, sizeof buffer, buffer);
      std::string name = buffer;
      // An empty name leaves the dialog open, with the structure untouched.
      if (name.empty()) return nullptr;
      // A bare name is taken in the directory of the initial name; a name
      // with a folder (an OS/2 name or a host path) is taken as it is.
      if (name.find_first_of("\\/:") == std::string::npos) {
        // With the initial name C:\DOCS\OLD.TXT the last backslash is at index 7, so the first 8
        // characters are kept and NEW.TXT becomes C:\DOCS\NEW.TXT. This must come before Store,
        // which overwrites szFullFile.
        std::string initial(fild->szFullFile, strnlen(fild->szFullFile, sizeof fild->szFullFile));
        std::size_t slash = initial.find_last_of('\\');
        if (slash != std::string::npos) name = initial.substr(0, slash + 1) + name;
      }
      Store(fild, {name});
    }
    WinDismissDlg(hwnd, DID_OK);
    return nullptr;
  }
  if (msg == WM_HELP) return nullptr;
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Takes a list made by Store: each name is freed up to the null entry, then the array itself. A
// null list returns FALSE.
BOOL APIENTRY WinFreeFileDlgList(PAPSZ papszFQFilename) {
  if (!papszFQFilename) return FALSE;
  auto** list = reinterpret_cast<PSZ*>(papszFQFilename);
  for (std::size_t index = 0; list[index]; ++index) std::free(list[index]);
  std::free(list);
  return TRUE;
}
