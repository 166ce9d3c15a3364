// DevOpenDC, DevCloseDC and DevEscape: memory and information device contexts,
// and queued printer device contexts whose spooler escapes make one raw CUPS
// job each.
#include <cstring>
#include <string>

#include "os2/gpi/gpi_objects.h"
#include "os2/gpi/print_job.h"
#include "os2/internal/code_pages.h"
#include "os2/pm/pm_seams.h"

namespace os2::gpi {
namespace {

// The fields of the device-open data the caller gave (lCount of them).
PCSZ OpenDataField(PDEVOPENDATA data, LONG count, int field) {
  // Fields count from 0, so the count must exceed the index: with lCount 1, field 0 can be read
  // and field 1 gives nullptr.
  if (data == nullptr || count <= field) {
    return nullptr;
  }
  return data[field];
}

// Takes the table lock itself, so a caller must not already hold it: std::mutex is not recursive.
// The handle is made and entered under the same lock.
HDC AddDeviceContext(DeviceContext context) {
  std::lock_guard lock(GpiLock());
  const HDC handle = NewGpiHandle();
  Gpi().deviceContexts.emplace(handle, std::move(context));
  return handle;
}

// The text ends at the first NUL or after length bytes, whichever comes first, so the terminator
// may be counted or left out: "Ab" with length 2 and "Ab" plus NUL with length 3 both give "Ab".
// Null or a length of 0 or less gives an empty string.
std::string TextOf(const BYTE* bytes, LONG length) {
  if (bytes == nullptr || length <= 0) {
    return {};
  }
  const auto* text = reinterpret_cast<const char*>(bytes);
  const void* end = std::memchr(text, '\0', static_cast<std::size_t>(length));
  const std::size_t size =
      end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text)
                     : static_cast<std::size_t>(length);
  return std::string(text, size);
}

// Holds the job's lock for the whole escape, so escapes on one job run one after another. A start
// that waits for a busy printer holds up that job's other escapes, but not the handle table.
LONG QueuedEscape(PrintJob& job, LONG code, LONG inLength, const BYTE* in, PLONG outLength,
                  PBYTE out) {
  std::lock_guard lock(job.Mutex());
  switch (code) {
    case DEVESC_QUERYESCSUPPORT: {
      LONG asked = 0;
      if (in == nullptr || inLength < static_cast<LONG>(sizeof(LONG))) {
        os2::pm::RecordError(PMERR_INV_LENGTH_OR_COUNT);
        return DEV_ERROR;
      }
      std::memcpy(&asked, in, sizeof asked);
      const bool supported = asked == DEVESC_QUERYESCSUPPORT || asked == DEVESC_STARTDOC ||
                             asked == DEVESC_ENDDOC || asked == DEVESC_ABORTDOC ||
                             asked == DEVESC_RAWDATA;
      return supported ? DEV_OK : DEVESC_NOTIMPLEMENTED;
    }
    case DEVESC_STARTDOC: {
      if (inLength < 0) {
        os2::pm::RecordError(PMERR_INV_LENGTH_OR_COUNT);
        return DEV_ERROR;
      }
      // A null, empty or NUL-only title ends up as "Untitled"; it is not an error.
      std::string title = os2::text::Cp850ToUtf8(TextOf(in, inLength));
      return job.StartDocument(title.empty() ? std::string("Untitled") : title);
    }
    case DEVESC_RAWDATA:
      // The length is checked before the cast to size_t, where a negative one would become huge.
      // Null with length 0 is accepted and appends nothing.
      if (inLength < 0 || (inLength > 0 && in == nullptr)) {
        os2::pm::RecordError(PMERR_INV_LENGTH_OR_COUNT);
        return DEV_ERROR;
      }
      return job.WriteRaw(in, static_cast<std::size_t>(inLength));
    case DEVESC_ENDDOC: {
      LONG jobNumber = 0;
      const LONG result = job.EndDocument(&jobNumber);
      // The job number is handed back only when the caller's buffer holds a USHORT; the length
      // then becomes 2. With a smaller buffer both stay untouched and the result is still DEV_OK,
      // because the job has been sent.
      if (result == DEV_OK && outLength != nullptr && out != nullptr &&
          *outLength >= static_cast<LONG>(sizeof(USHORT))) {
        const USHORT number = static_cast<USHORT>(jobNumber);
        std::memcpy(out, &number, sizeof number);
        *outLength = sizeof number;
      }
      return result;
    }
    case DEVESC_ABORTDOC:
      return job.AbortDocument();
    default:
      return DEVESC_NOTIMPLEMENTED;
  }
}

}  // namespace
}  // namespace os2::gpi

HDC APIENTRY DevOpenDC(HAB, LONG lType, PCSZ, LONG lCount, PDEVOPENDATA pdopData, HDC) {
  using os2::gpi::DeviceContext;
  using os2::gpi::DeviceKind;
  switch (lType) {
    case OD_MEMORY: {
      DeviceContext context;
      context.kind = DeviceKind::Memory;
      return os2::gpi::AddDeviceContext(std::move(context));
    }
    case OD_INFO: {
      DeviceContext context;
      context.kind = DeviceKind::Information;
      return os2::gpi::AddDeviceContext(std::move(context));
    }
    // Both types get the same kind of context. Opening creates no job at the printer yet;
    // DEVESC_STARTDOC does that. The destination is looked up before AddDeviceContext takes the
    // table lock.
    case OD_QUEUED:
    case OD_DIRECT: {
      // The logical address names the queue; a missing one means the default.
      PCSZ queue = os2::gpi::OpenDataField(pdopData, lCount, 0);
      const std::string queueName = os2::text::Cp850ToUtf8(queue != nullptr ? queue : "");
      os2::gpi::PrintDestination destination = os2::gpi::FindPrintDestination(queueName);
      if (destination.destination == nullptr) {
        os2::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return DEV_ERROR;
      }
      DeviceContext context;
      context.kind = DeviceKind::Queued;
      context.job = std::make_shared<os2::gpi::PrintJob>(std::move(destination));
      return os2::gpi::AddDeviceContext(std::move(context));
    }
    default:
      os2::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
      return DEV_ERROR;  // metafiles are not kept
  }
}

HMF APIENTRY DevCloseDC(HDC hdc) {
  std::shared_ptr<os2::gpi::PrintJob> job;
  {
    std::lock_guard lock(os2::gpi::GpiLock());
    auto& contexts = os2::gpi::Gpi().deviceContexts;
    auto found = contexts.find(hdc);
    if (found == contexts.end() || found->second.kind == os2::gpi::DeviceKind::Window) {
      os2::pm::RecordError(PMERR_INV_HDC);
      return DEV_ERROR;  // a window's device context lives as long as the window
    }
    // The pointer is moved out first, so that erasing the entry cannot run the job's destructor
    // under the table lock. If another thread is inside DevEscape, its own reference keeps the job
    // until that call returns.
    job = std::move(found->second.job);
    contexts.erase(found);
  }
  // The last reference cancels a job left open (outside the table lock: it
  // may talk to the printer).
  job.reset();
  return DEV_OK;
}

LONG APIENTRY DevEscape(HDC hdc, LONG lCode, LONG lInCount, PBYTE pbInData, PLONG plOutCount,
                        PBYTE pbOutData) {
  std::shared_ptr<os2::gpi::PrintJob> job;
  {
    std::lock_guard lock(os2::gpi::GpiLock());
    auto& contexts = os2::gpi::Gpi().deviceContexts;
    auto found = contexts.find(hdc);
    if (found == contexts.end()) {
      os2::pm::RecordError(PMERR_INV_HDC);
      return DEVESC_ERROR;
    }
    // Copying the shared pointer keeps the job alive when the context is closed during the escape,
    // and lets the table lock go before any slow printer call.
    job = found->second.job;
  }
  if (job == nullptr) {
    return DEVESC_NOTIMPLEMENTED;  // no escapes on memory, window and information contexts
  }
  return os2::gpi::QueuedEscape(*job, lCode, lInCount, pbInData, plOutCount, pbOutData);
}
