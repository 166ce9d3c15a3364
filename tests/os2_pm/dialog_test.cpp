// Dialogs from templates answered from the dialog handler with ordinary Win*
// calls on their controls, as the automation answers them; message boxes
// (template 0) and the file dialog the same way; without a dialog handler the
// file dialog is Qt's, and its names are the ones DosOpen opens.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "os2/dos/drive_paths.h"
#include "os2/internal/layer_options.h"
#include "pm_test_support.h"
#include "test_resources.h"

namespace {

// Runs dialogs, message boxes and file dialogs to their end and checks their results. Each test
// builds an Owner and, in most cases, installs a handler that acts on the dialog while the opening
// call is still in progress. The handlers find controls by class name and button text, and end the
// dialog by a click, a key or a dismissal. What the handlers and TestDialogProc observe comes back
// through namespace variables and statics, which the test checks once the call has returned.
struct Answer {
  std::string field;
  ULONG check = 0;
  LONG selection = LIT_NONE;
};
// Written by TestDialogProc when OK is pressed and read after WinDlgBox returns. It outlives a
// single test, so a test that checks it has to reset it first.
Answer answer;

MRESULT EXPENTRY TestDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      // The lines are inserted out of order on purpose: C, A, B end up as A, B, C, which makes
      // index 1 "Drive B" and shows that LIT_SORTASCENDING took effect.
      for (const char* line : {"Drive C", "Drive A", "Drive B"})
        WinSendDlgItemMsg(hwnd, pmtest::kListId, LM_INSERTITEM, MPFROMLONG(LIT_SORTASCENDING), MPFROMP(line));
      // FALSE tells the dialog manager that the procedure has not moved the focus itself, so the
      // default focus is set.
      return MRFROMLONG(FALSE);
    case WM_COMMAND:
      // The controls are read here, before the message goes on to WinDefDlgProc, because that call
      // dismisses the dialog. Any other command, such as DID_CANCEL, leaves the answer untouched.
      if (SHORT1FROMMP(mp1) == DID_OK) {
        char text[64];
        WinQueryDlgItemText(hwnd, pmtest::kFieldId, sizeof text, text);
        answer.field = text;
        answer.check = WinQueryButtonCheckstate(hwnd, pmtest::kCheckId);
        answer.selection = WinQueryLboxSelectedItem(WinWindowFromID(hwnd, pmtest::kListId));
      }
      // Leaving the switch instead of returning lets WM_COMMAND reach the default procedure,
      // without which OK would not end the dialog.
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Predefined window classes report their name as a number sign and a digit; the tests rely on "#3"
// for buttons, "#6" for entry fields and "#7" for list boxes.
std::string ClassOf(HWND hwnd) {
  char name[16];
  WinQueryClassName(hwnd, sizeof name, name);
  return name;
}

// The buffer holds 127 characters and the terminating null, so a longer text would come back cut.
std::string TextOf(HWND hwnd) {
  char text[128];
  WinQueryWindowText(hwnd, sizeof text, text);
  return text;
}

// The push button whose text, without its tilde, is the given one.
HWND ButtonByText(HWND dialog, const std::string& wanted) {
  HENUM henum = WinBeginEnumWindows(dialog);
  HWND found = NULLHANDLE;
  // The loop stops at the first match, and the enumeration is closed on either way out. NULLHANDLE
  // is returned when no button fits.
  for (HWND child = WinGetNextWindow(henum); child && !found; child = WinGetNextWindow(henum)) {
    // "#3" covers check boxes as well as push buttons, so it is the text that tells them apart.
    if (ClassOf(child) != "#3") continue;
    std::string text = TextOf(child);
    // The tilde marks the mnemonic letter and is part of the window text: "~Yes" has to become
    // "Yes" before the comparison.
    text.erase(std::remove(text.begin(), text.end(), '~'), text.end());
    if (text == wanted) found = child;
  }
  WinEndEnumWindows(henum);
  return found;
}

// Sets up the main thread, the test resources and an owner frame for one test. The destructor
// removes the dialog handler before it destroys the frame, so a handler does not carry over into
// the next test.
struct Owner {
  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  Owner() {
    pmtest::Main();
    pmtest::BindTestResources();
    WinRegisterClass(pmtest::Main().hab, "OWNERCLIENT", WinDefWindowProc, 0, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU;
    frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "OWNERCLIENT", "Owner", 0, NULLHANDLE, 1, &client);
  }
  ~Owner() {
    os2::pm::SetDialogHandler(nullptr);
    WinDestroyWindow(frame);
  }
};

TEST(Dialog, ModalDialogIsAnsweredFromTheDialogHandler) {
  Owner owner;
  // The handler lambda captures nothing, so it exchanges values with the test through statics.
  // They keep their values between runs and are therefore set again below, each to a value the
  // test would reject.
  static ULONG templateSeen;
  static BOOL ownerEnabledDuringLoop;
  static HWND ownerFrame;
  ownerFrame = owner.frame;
  templateSeen = 0;
  ownerEnabledDuringLoop = TRUE;
  answer = {};
  os2::pm::SetDialogHandler([](HWND dialog, ULONG templateId) {
    templateSeen = templateId;
    ownerEnabledDuringLoop = WinIsWindowEnabled(ownerFrame);
    int entryFields = 0;
    for (HWND child = WinQueryWindow(dialog, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT)) {
      std::string name = ClassOf(child);
      // The counter rises only for entry fields, because the class is compared first; so only the
      // first entry field in the sibling order gets the text.
      if (name == "#6" && entryFields++ == 0) WinSetWindowText(child, "hello");
      if (name == "#3" && WinQueryWindowUShort(child, QWS_ID) == pmtest::kCheckId)
        WinSendMsg(child, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
      // Selects by zero-based index, after WM_INITDLG has filled the list.
      if (name == "#7") WinSendMsg(child, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    }
    // The click leads to WM_COMMAND with DID_OK, on which TestDialogProc collects the answer and
    // the dialog ends.
    WinSendMsg(ButtonByText(dialog, "OK"), BM_CLICK, MPFROMSHORT(TRUE), nullptr);
  });
  ULONG result = WinDlgBox(HWND_DESKTOP, owner.frame, TestDialogProc, NULLHANDLE, pmtest::kDialogId, nullptr);
  EXPECT_EQ(result, static_cast<ULONG>(DID_OK));
  EXPECT_EQ(templateSeen, pmtest::kDialogId);
  // A modal dialog disables its owner while it runs and must enable it again on the way out; the
  // two checks cover both halves.
  EXPECT_FALSE(ownerEnabledDuringLoop);
  EXPECT_TRUE(WinIsWindowEnabled(owner.frame));
  EXPECT_EQ(answer.field, "hello");
  EXPECT_EQ(answer.check, 1u);
  EXPECT_EQ(answer.selection, 1);  // "Drive B" after the sorted insertion of A, B, C
}

// Neither key goes to a button directly: it is sent to whichever control has the focus, and the
// dialog has to turn Escape into DID_CANCEL and Return into DID_OK.
TEST(Dialog, EscapeCancelsAndEnterPressesTheDefaultButton) {
  Owner owner;
  struct Case {
    int key;
    ULONG expected;
  };
  for (const Case& test : {Case{Qt::Key_Escape, DID_CANCEL}, Case{Qt::Key_Return, DID_OK}}) {
    static int key;
    key = test.key;
    os2::pm::SetDialogHandler([](HWND dialog, ULONG) {
      HWND focus = WinQueryFocus(HWND_DESKTOP);
      // An ASSERT inside the lambda returns from the lambda only, not from the test.
      ASSERT_TRUE(WinIsChild(focus, dialog));
      pmtest::SendKey(focus, QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Escape ? "\x1b" : "\r");
    });
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner.frame, TestDialogProc, NULLHANDLE, pmtest::kDialogId, nullptr),
              test.expected);
  }
}

// Dismisses itself on a key press, which comes straight from Qt's key event:
// no message follows it. A timer only records that the loop had to wait for one.
bool neededAnotherMessage;
MRESULT EXPENTRY KeyClosedDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_CHAR:
      // Only the press dismisses the dialog; a release carries KC_KEYUP and is swallowed. The 7 is
      // an arbitrary result that the test looks for.
      if (!(SHORT1FROMMP(mp1) & KC_KEYUP)) WinDismissDlg(hwnd, 7);
      return MRFROMLONG(TRUE);
    case WM_TIMER: neededAnotherMessage = true; return nullptr;
    default: return WinDefDlgProc(hwnd, msg, mp1, mp2);
  }
}

// The timer is the fallback that would wake a loop still waiting after the dismissal. If it fires
// after its 5000 ms, the flag is set and the test fails instead of hanging.
TEST(Dialog, DismissalFromAnInputEventEndsTheLoopWithoutAFurtherMessage) {
  Owner owner;
  neededAnotherMessage = false;
  os2::pm::SetDialogHandler([](HWND dialog, ULONG) {
    WinStartTimer(pmtest::Main().hab, dialog, 1, 5000);
    // Posted rather than sent, so the key arrives from the event queue after the handler has
    // queued it. Qt takes ownership of the event and deletes it.
    QCoreApplication::postEvent(os2::pm::BackingWidget(dialog),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner.frame, KeyClosedDialogProc, NULLHANDLE, pmtest::kDialogId, nullptr), 7u);
  EXPECT_FALSE(neededAnotherMessage);
  EXPECT_TRUE(WinIsWindowEnabled(owner.frame));
}

TEST(Dialog, DismissalFromAnotherThreadEndsTheLoopWithoutAFurtherMessage) {
  Owner owner;
  neededAnotherMessage = false;
  // Static so that the handler can start the thread and the test can join it after WinDlgBox
  // returns. It must be joined before the test ends, since a thread object may not be assigned
  // over or destroyed while joinable.
  static std::thread worker;
  os2::pm::SetDialogHandler([](HWND dialog, ULONG) {
    WinStartTimer(pmtest::Main().hab, dialog, 1, 5000);
    // The handle is captured by value because the handler's parameter may be gone when the thread
    // runs.
    worker = std::thread([dialog] { WinDismissDlg(dialog, 5); });
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner.frame, KeyClosedDialogProc, NULLHANDLE, pmtest::kDialogId, nullptr), 5u);
  worker.join();
  EXPECT_FALSE(neededAnotherMessage);
}

TEST(Dialog, ModelessDialogIsOwnedByTheDesktopAndStaysUntilDestroyed) {
  Owner owner;
  HWND dialog = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestDialogProc, NULLHANDLE, pmtest::kDialogId, nullptr);
  ASSERT_NE(dialog, NULLHANDLE);
  // The desktop is passed as owner, yet the query reports no owner, and no frame is disabled for
  // the dialog.
  EXPECT_EQ(WinQueryWindow(dialog, QW_OWNER), NULLHANDLE);
  EXPECT_TRUE(WinIsWindowVisible(dialog));
  EXPECT_TRUE(WinIsWindowEnabled(owner.frame));
  EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dialog, pmtest::kListId, LM_QUERYITEMCOUNT, nullptr, nullptr)), 3u);
  SHORT value = 0;
  // Blanks around the number are accepted, while a letter after the digits, as in "12a" below,
  // makes the whole conversion fail.
  WinSetDlgItemText(dialog, pmtest::kFieldId, " 1234 ");
  EXPECT_TRUE(WinQueryDlgItemShort(dialog, pmtest::kFieldId, &value, FALSE));
  EXPECT_EQ(value, 1234);
  WinSetDlgItemText(dialog, pmtest::kFieldId, "12a");
  EXPECT_FALSE(WinQueryDlgItemShort(dialog, pmtest::kFieldId, &value, FALSE));
  EXPECT_TRUE(WinDestroyWindow(dialog));
  EXPECT_FALSE(WinIsWindow(pmtest::Main().hab, dialog));
}

TEST(Dialog, MessageBoxIsTemplateZeroWithTextButtons) {
  Owner owner;
  static ULONG templateSeen;
  static std::string title;
  // 99 is not the expected id, so the zero checked later must have come from the handler.
  templateSeen = 99;
  os2::pm::SetDialogHandler([](HWND dialog, ULONG templateId) {
    templateSeen = templateId;
    title = TextOf(dialog);
    EXPECT_NE(ButtonByText(dialog, "Yes"), NULLHANDLE);
    WinSendMsg(ButtonByText(dialog, "No"), BM_CLICK, nullptr, nullptr);
  });
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner.frame, "Do you want to quit now ?", "KELVOR", 0,
                          MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE),
            static_cast<ULONG>(MBID_NO));
  EXPECT_EQ(templateSeen, 0u);
  EXPECT_EQ(title, "KELVOR");
  // Escape on a box with one button answers that button.
  os2::pm::SetDialogHandler([](HWND dialog, ULONG) {
    // The box has only an OK button, so the posted DID_CANCEL must come back as MBID_OK. Posting
    // leaves the command to the box's own loop.
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  });
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner.frame, "Notice", "KELVOR", 0, MB_OK), static_cast<ULONG>(MBID_OK));
}

TEST(Dialog, MessageBoxFromAWorkerThreadRunsOnTheMainThread) {
  Owner owner;
  static std::thread::id handlerThread;
  os2::pm::SetDialogHandler([](HWND dialog, ULONG) {
    handlerThread = std::this_thread::get_id();
    WinSendMsg(ButtonByText(dialog, "OK"), BM_CLICK, nullptr, nullptr);
  });
  // Atomic because the worker writes it while the main thread polls it. Zero means "not answered
  // yet", which works because MBID_OK is not zero.
  std::atomic<ULONG> result{0};
  std::thread worker([&] {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    result = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "From the worker", "Worker", 0, MB_OK);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
  });
  // The main thread has to process events until the answer is there. Joining first would block the
  // thread that runs the box, and neither side could go on.
  EXPECT_TRUE(pmtest::PumpUntil([&] { return result != 0; }));
  worker.join();
  EXPECT_EQ(result, static_cast<ULONG>(MBID_OK));
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

TEST(Dialog, FileDialogIsAnsweredLikeADialog) {
  Owner owner;
  os2::pm::SetDialogHandler([](HWND dialog, ULONG templateId) {
    ASSERT_EQ(templateId, static_cast<ULONG>(DID_FILE_DIALOG));
    for (HWND child = WinQueryWindow(dialog, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT))
      if (ClassOf(child) == "#6") WinSetWindowText(child, "BUFFER.BIN");
    WinSendMsg(ButtonByText(dialog, "OK"), BM_CLICK, nullptr, nullptr);
  });
  FILEDLG fild;
  std::memset(&fild, 0, sizeof fild);
  fild.cbSize = sizeof fild;
  // With FDS_MULTIPLESEL the choice is returned both in szFullFile and in the allocated list,
  // which WinFreeFileDlgList must release.
  fild.fl = FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG | FDS_MULTIPLESEL;
  std::strcpy(fild.szFullFile, "C:\\TMP\\*.*");
  ASSERT_TRUE(WinFileDlg(HWND_DESKTOP, owner.frame, &fild));
  EXPECT_EQ(fild.lReturn, DID_OK);
  // The typed name replaces the pattern but keeps the directory: "C:\TMP\*.*" and "BUFFER.BIN"
  // give "C:\TMP\BUFFER.BIN".
  EXPECT_STREQ(fild.szFullFile, "C:\\TMP\\BUFFER.BIN");
  ASSERT_EQ(fild.ulFQFCount, 1u);
  ASSERT_NE(fild.papszFQFilename, nullptr);
  EXPECT_STREQ((*fild.papszFQFilename)[0], "C:\\TMP\\BUFFER.BIN");
  EXPECT_TRUE(WinFreeFileDlgList(fild.papszFQFilename));
  // A record of the wrong size is refused.
  fild.cbSize = 12;
  EXPECT_FALSE(WinFileDlg(HWND_DESKTOP, owner.frame, &fild));
  EXPECT_EQ(fild.lSRC, FDS_ERR_INVALID_VERSION);
}

// The names Qt's file dialog works with are host paths: the OS/2 name the
// program gives is mapped to the directory the dialog opens in, and the file
// picked comes back under the OS/2 name that DosOpen opens.
TEST(Dialog, QtFileDialogNamesAreTheNamesDosOpenOpens) {
  Owner owner;
  std::string root = std::filesystem::temp_directory_path().string() + "/kelvor-filedlg-XXXXXX";
  // mkdtemp overwrites the six X characters in place, so root holds the real directory name from
  // here on.
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  // The drive's directory is given in a roundabout way; the mapping must still hold.
  std::filesystem::create_directory(root + "/aside");
  os2::config::CurrentOptions().pathDrives = {{'t', root + "/aside/../"}};
  // Has to follow the change of pathDrives, so that the new mapping for T: is the one in use.
  os2::dos::ResetDrivePaths();
  // The literal is split because "f" is a hexadecimal digit and would otherwise be read as part of
  // the \xbc escape.
  const std::string hostName = "Pr\xc3\xbc" "fung.bin";  // "Prüfung" in UTF-8
  std::ofstream(root + "/" + hostName, std::ios::binary) << "sector data";

  QString shownDirectory;
  QTimer picker;
  QObject::connect(&picker, &QTimer::timeout, [&] {
    // WinFileDlg blocks this function, so the timer, running in the dialog's event loop, does the
    // picking. Until the dialog is up it returns and tries again 10 ms later.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    picker.stop();
    shownDirectory = dialog->directory().absolutePath();
    dialog->selectFile(QString::fromStdString(hostName));
    // The cast is needed because accept is protected in QFileDialog but public in QDialog; the
    // virtual call still ends in QFileDialog.
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the choice
  });
  picker.start(10);
  FILEDLG fild;
  std::memset(&fild, 0, sizeof fild);
  fild.cbSize = sizeof fild;
  fild.fl = FDS_CENTER | FDS_OPEN_DIALOG;
  std::strcpy(fild.szFullFile, "T:\\*.BIN");
  ASSERT_TRUE(WinFileDlg(HWND_DESKTOP, owner.frame, &fild));
  picker.stop();
  EXPECT_EQ(shownDirectory.toStdString(), root);
  ASSERT_EQ(fild.lReturn, DID_OK);
  // The name changes length on the way: the two UTF-8 bytes C3 BC of the host name become the
  // single CP850 byte 81.
  EXPECT_STREQ(fild.szFullFile, "T:\\Pr\x81" "fung.bin");  // CP850, as the program keeps names

  HFILE file = NULLHANDLE;
  ULONG action = 0;
  // The returned name is passed on unchanged; opening it and reading the file's content proves
  // that it leads back to the same host file.
  ASSERT_EQ(DosOpen(fild.szFullFile, &file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                    OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, nullptr),
            NO_ERROR);
  char data[32] = {};
  ULONG read = 0;
  EXPECT_EQ(DosRead(file, data, sizeof data, &read), NO_ERROR);
  EXPECT_EQ(std::string(data, read), "sector data");
  DosClose(file);

  // The drive options are shared by the whole process, so the T: mapping is dropped and the paths
  // reset before its directory is removed.
  os2::config::CurrentOptions().pathDrives.clear();
  os2::dos::ResetDrivePaths();
  std::filesystem::remove_all(root);
}

}  // namespace
