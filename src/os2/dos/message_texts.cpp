/*
 * Finds the text for a system message number. A request first asks TakeText for a reason kept for
 * that number; if there is one, it is moved into a per-thread string and handed out from there.
 * Otherwise a binary search looks in a constant table, whose order is checked while compiling. The
 * two sources differ in how long the returned pointer lasts: table texts live as long as the
 * program, a reason only until the same thread is given another one.
 */
#include "os2/dos/message_texts.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "os2/internal/refusal_text.h"

namespace os2::dos {

namespace {

// One row of the table. It holds just a number and a pointer to a literal, so the whole table can
// be constexpr, which the order check below needs, and requires no setup at run time.
struct MessageText {
  // The search key. Numbers may have gaps, such as 6 followed by 8, so a row's position in the
  // table says nothing about its number.
  ULONG number;
  // Points to a string literal, so it can be returned without a copy. Marks such as %1 and %2 in
  // the text of 317 are handed out as they stand; putting in the insertion texts is left to the
  // caller.
  const char* text;
};

// In number order.
constexpr MessageText kTexts[] = {
    {0, "The operation completed successfully."},
    {1, "The function is not supported by the system."},
    {2, "The file cannot be found."},
    {3, "The path cannot be found."},
    {4, "Too many files are open."},
    {5, "Access is denied."},
    {6, "The handle is not valid."},
    {8, "There is not enough memory to complete the operation."},
    {10, "The environment is not valid."},
    {11, "The program has a format the system cannot run."},
    {12, "The access mode is not valid."},
    {13, "The data is not valid."},
    {15, "The drive cannot be found."},
    {16, "The current directory cannot be removed."},
    {17, "The file cannot be moved to a different disk drive."},
    {18, "There are no more files."},
    {19, "The disk is write-protected."},
    {20, "The device cannot be found."},
    {21, "The drive is not ready."},
    {22, "The device does not recognize the command."},
    {23, "A data error occurred (cyclic redundancy check)."},
    {24, "The request has the wrong length."},
    {25, "The drive cannot find the requested area of the disk."},
    {26, "The disk is not formatted for OS/2, or its format is not recognized."},
    {27, "The drive cannot find the requested sector."},
    {28, "The printer is out of paper."},
    {29, "The device cannot be written to."},
    {30, "The device cannot be read from."},
    {31, "A device attached to the system is not working."},
    {32, "The file is in use by another process."},
    {33, "A part of the file is locked by another process."},
    {34, "The wrong diskette is in the drive."},
    {36, "Too many files are open for sharing."},
    {38, "The end of the file was reached."},
    {39, "The disk is full."},
    {50, "The request is not supported."},
    {80, "The file already exists."},
    {82, "The directory or file cannot be created."},
    {87, "A parameter is not valid."},
    {95, "The system call was interrupted."},
    {99, "The device is in use."},
    {100, "No more semaphores can be created."},
    {102, "The semaphore is set and cannot be closed."},
    {103, "The semaphore has been requested too many times."},
    {105, "The owner of the semaphore has ended."},
    {107, "The diskette was changed; insert the right one."},
    {108, "The drive is locked by another process."},
    {109, "The pipe has been ended."},
    {110, "The file or device cannot be opened."},
    {111, "The file name is too long for the buffer."},
    {112, "There is not enough space on the disk."},
    {113, "No more search handles are available."},
    {114, "The target handle is not valid."},
    {115, "The memory area cannot be used: protection violation."},
    {117, "The device control category is not valid."},
    {120, "The function is not available on this system."},
    {121, "The semaphore wait timed out."},
    {122, "The data area passed to the system call is too small."},
    {123, "The file name, directory name or volume label is not valid."},
    {124, "The information level is not valid."},
    {125, "The disk has no volume label."},
    {126, "The module cannot be found."},
    {127, "The procedure cannot be found."},
    {130, "The handle of a direct-access open cannot be used for this."},
    {131, "The file pointer cannot be moved before the start of the file."},
    {132, "The file pointer cannot be moved on a device or a pipe."},
    {158, "The segment is already unlocked."},
    {161, "The path name is not valid."},
    {164, "No more threads can be started in this process."},
    {170, "The resource is in use."},
    {187, "The semaphore name cannot be found."},
    {203, "The environment variable cannot be found."},
    {206, "The file name or extension is too long."},
    {282, "The file system does not support extended attributes."},
    {285, "The name is already in use."},
    {291, "Too many handles are open."},
    {294, "The thread has not ended yet."},
    {298, "The semaphore has been posted too many times."},
    {299, "The event semaphore was already posted."},
    {300, "The event semaphore was already reset."},
    {301, "The semaphore is in use and cannot be closed."},
    {303, "The process identifier is not valid."},
    {304, "The priority change is not valid."},
    {307, "The priority class is not valid."},
    {308, "The priority scope is not valid."},
    {309, "The thread identifier is not valid."},
    {316, "The message is too long for the buffer."},
    {317, "Message %1 cannot be found in the message file %2."},
    {318, "The message file %1 cannot be found or read."},
    {319, "The message file %1 has a format that is not valid."},
    {320, "Too many insertion texts were given for the message."},
    {321, "The message cannot be shown."},
    {349, "The mask of the video call is not valid."},
    {350, "The video buffer address is not valid."},
    {351, "The attribute address is not valid."},
    {352, "The row address is not valid."},
    {353, "The column address is not valid."},
    {354, "The length address is not valid."},
    {355, "The video mode is not valid."},
    {356, "The width is not valid for the presentation space."},
    {357, "The cell attribute is not valid."},
    {358, "The row lies outside the presentation space."},
    {359, "The column lies outside the presentation space."},
    {360, "The top row is not valid."},
    {361, "The bottom row is not valid."},
    {362, "The right column is not valid."},
    {363, "The left column is not valid."},
    {366, "The wait flag of the video call is not valid."},
    {367, "The screen is not locked."},
    {395, "The frequency of the tone is not valid."},
    {421, "A parameter of the video call is not valid: the presentation space, its size or its cell size "
          "cannot be used."},
    {422, "The video function is owned by another process."},
    {436, "The video handle is not valid."},
    {438, "The length given to the video call is not valid."},
    {484, "Critical sections are nested too deeply."},
    {485, "No critical section is active."},
    {487, "The memory address is not valid."},
    {494, "The video call is not allowed in an extended screen group."},
    {495, "The video call needs a Presentation Manager session."},
    {496, "The video shield is owned by another process."},
    {497, "No more video handles are available."},
    {498, "The video system failed; see the error log."},
    {499, "The presentation space is already associated with a device context."},
    {640, "The wait timed out."},
};

// The lookup is a binary search and would miss entries in an unsorted table, so a row added in the
// wrong place stops the build here. Two rows with the same number would still pass, because
// neither is less than the other; the lookup would then return the first of them.
static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const MessageText& a, const MessageText& b) { return a.number < b.number; }),
              "message texts are kept in number order");

}  // namespace

namespace {

// One string for each thread, so a reason shown in one thread does not overwrite the text another
// is still reading. It also means that the pointer must not be used after its thread has ended.
thread_local std::string shownText;  // keeps the text handed out alive

}  // namespace

// The caller does not own the result and must not free it. Whoever needs the text beyond the next
// call on this thread should copy it, as that call may replace the string behind the pointer. A
// number with neither a reason nor a row gives nullptr, which has to be checked before use.
const char* SystemMessageText(ULONG number) {
  // Asked before the table, so a specific reason wins over the general text: with a reason present
  // for 29, the caller gets that instead of "The device cannot be written to."
  if (std::optional<std::string> reason = TakeText(number)) {
    // The optional ends with this block, so its string has to be moved out first; a pointer into
    // it would dangle on return.
    shownText = std::move(*reason);
    return shownText.c_str();
  }
  // Gives the first row whose number is not below the wanted one, which need not be a match. For 5
  // it is the row of 5, for 7 the row of 8, and for 641 the end of the table, as the last row is
  // 640.
  auto found = std::lower_bound(std::begin(kTexts), std::end(kTexts), number,
                                [](const MessageText& entry, ULONG wanted) { return entry.number < wanted; });
  // The end test must come first, because the end has no row to read. The comparison then turns
  // away near misses: 7 lands on the row of 8 and yields nullptr, not the memory text.
  return found != std::end(kTexts) && found->number == number ? found->text : nullptr;
}

}  // namespace os2::dos
