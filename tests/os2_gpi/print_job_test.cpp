// A queued device context prints one raw job on a local IPP printer: the job
// is named after STARTDOC, holds exactly the RAWDATA bytes, and nothing at all
// reaches the printer for a queue that does not exist or a job that is aborted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "local_ipp_printer.h"
#include "os2.h"

namespace {

constexpr char kQueue[] = "kelvortest";

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// libcups keeps HOME and the server per thread: each print runs on a new
// thread, as the program's print thread does.
void OnFreshThread(const std::function<void()>& work) { std::thread(work).join(); }

std::string ScreenImage() {
  std::string image;
  for (int byte = 0; byte < 256; ++byte) {
    image += static_cast<char>(byte);
  }
  image += "\r\n";
  for (int row = 0; row < 31; ++row) {
    image += std::string(76, static_cast<char>('A' + row % 26)) + "\r\n";
  }
  return image;
}

struct Spooled {
  HDC dc = DEV_ERROR;
  LONG start = DEV_ERROR;
  LONG data = DEV_ERROR;
  LONG end = DEV_ERROR;
  USHORT jobNumber = 0;
};

// The program's print sequence: open the queue, STARTDOC "AvioDoc", RAWDATA,
// ENDDOC, close.
Spooled PrintImage(PCSZ queue, LONG fields, const std::string& image) {
  Spooled result;
  OnFreshThread([&] {
    DEVOPENSTRUC open{};
    open.pszLogAddress = queue;
    open.pszDriverName = "IBMNULL";
    open.pszDataType = "PM_Q_RAW";
    result.dc = DevOpenDC(NULLHANDLE, OD_QUEUED, "*", fields, reinterpret_cast<PDEVOPENDATA>(&open),
                          NULLHANDLE);
    if (result.dc == DEV_ERROR) {
      return;
    }
    char name[] = "AvioDoc";
    result.start = DevEscape(result.dc, DEVESC_STARTDOC, 7, reinterpret_cast<PBYTE>(name), nullptr,
                             nullptr);
    if (result.start != DEV_ERROR) {
      std::string bytes = image;
      result.data = DevEscape(result.dc, DEVESC_RAWDATA, static_cast<LONG>(bytes.size()),
                              reinterpret_cast<PBYTE>(bytes.data()), nullptr, nullptr);
      LONG outLength = sizeof result.jobNumber;
      result.end = DevEscape(result.dc, DEVESC_ENDDOC, 0, nullptr, &outLength,
                             reinterpret_cast<PBYTE>(&result.jobNumber));
    }
    DevCloseDC(result.dc);
  });
  return result;
}

class PrintJob : public ::testing::Test {
 protected:
  void SetUp() override {
    printer_ = std::make_unique<LocalIppPrinter>(kQueue);
    if (printer_->missingProgram()) {
      GTEST_SKIP() << printer_->problem() << "; scripts/setup installs it";
    }
    ASSERT_TRUE(printer_->problem().empty()) << printer_->problem();
    // The default destination and the printer's address, as a user would set
    // them: PRINTER names the queue, ~/.cups/lpoptions says where it is. The
    // CUPS server is a socket that does not exist, so no other printer answers.
    home_ = printer_->folder() + "/home";
    std::filesystem::create_directories(home_ + "/.cups");
    std::ofstream(home_ + "/.cups/lpoptions")
        << "Dest " << kQueue << " printer-uri-supported=" << printer_->uri() << "\n";
    setenv("HOME", home_.c_str(), 1);
    setenv("PRINTER", kQueue, 1);
    unsetenv("LPDEST");
    setenv("CUPS_SERVER", (printer_->folder() + "/no-scheduler.sock").c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + printer_->folder() + "/bus").c_str(), 1);
  }

  std::unique_ptr<LocalIppPrinter> printer_;
  std::string home_;
};

TEST_F(PrintJob, RawJobHoldsExactlyTheBytesSent) {
  const std::string image = ScreenImage();
  const Spooled spooled = PrintImage(kQueue, 4, image);
  ASSERT_NE(spooled.dc, DEV_ERROR);
  EXPECT_EQ(spooled.start, DEV_OK);
  EXPECT_EQ(spooled.data, DEV_OK);
  EXPECT_EQ(spooled.end, DEV_OK);
  EXPECT_NE(spooled.jobNumber, 0);

  ASSERT_TRUE(printer_->waitForSpoolFiles(1, 20000));
  const auto files = printer_->spoolFiles();
  ASSERT_EQ(files.size(), 1u);
  // ippeveprinter names the file after the job: number and name.
  const std::string file = std::filesystem::path(files[0]).filename().string();
  EXPECT_NE(file.find("aviodoc"), std::string::npos) << file;
  EXPECT_EQ(file.rfind(std::to_string(spooled.jobNumber) + "-", 0), 0u) << file;
  EXPECT_EQ(ReadFile(files[0]), image);
  EXPECT_EQ(printer_->jobCount(), 1);
}

HDC OpenQueue(PCSZ queue, LONG fields) {
  HDC dc = DEV_ERROR;
  OnFreshThread([&] {
    DEVOPENSTRUC open{queue, "IBMNULL", nullptr, "PM_Q_RAW", nullptr, nullptr, nullptr, nullptr, nullptr};
    dc = DevOpenDC(NULLHANDLE, OD_QUEUED, "*", fields, reinterpret_cast<PDEVOPENDATA>(&open), NULLHANDLE);
  });
  return dc;
}

TEST_F(PrintJob, NoQueueNameMeansCupsOwnDefaultDestination) {
  // The default is the one CUPS itself gives (the spooler's profile keys name
  // the same): a printer that only ~/.cups/lpoptions knows the address of is
  // reached by its name, but no server knows it, so it is no default.
  EXPECT_EQ(PrintImage("", 4, "never\r\n").dc, DEV_ERROR);
  EXPECT_EQ(OpenQueue(nullptr, 0), DEV_ERROR);
  std::ofstream(home_ + "/.cups/lpoptions", std::ios::app) << "Default " << kQueue << "\n";
  unsetenv("PRINTER");
  EXPECT_EQ(OpenQueue("", 4), DEV_ERROR);
  EXPECT_EQ(printer_->jobCount(), 0);
  // By its name it prints.
  EXPECT_EQ(PrintImage(kQueue, 4, "by name\r\n").end, DEV_OK);
  ASSERT_TRUE(printer_->waitForSpoolFiles(1, 20000));
  const auto files = printer_->spoolFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReadFile(files[0]), "by name\r\n");
}

TEST_F(PrintJob, AJobWaitsWhileThePrinterIsStillPrintingTheLastOne) {
  // The printer refuses new jobs as busy while it prints: the second job is
  // held until it may be created, then arrives whole.
  EXPECT_EQ(PrintImage(kQueue, 4, "one\r\n").end, DEV_OK);
  EXPECT_EQ(PrintImage(kQueue, 4, "two\r\n").end, DEV_OK);
  ASSERT_TRUE(printer_->waitForSpoolFiles(2, 30000));
  const auto files = printer_->spoolFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(ReadFile(files[0]) + ReadFile(files[1]), "one\r\ntwo\r\n");
}

TEST_F(PrintJob, MissingQueueOpensNothingAndSendsNothing) {
  const Spooled spooled = PrintImage("nosuchqueue", 4, "never\r\n");
  EXPECT_EQ(spooled.dc, DEV_ERROR);
  EXPECT_EQ(printer_->jobCount(), 0);
  EXPECT_TRUE(printer_->spoolFiles().empty());
}

TEST_F(PrintJob, AbortedAndAbandonedJobsPrintNothing) {
  OnFreshThread([&] {
    DEVOPENSTRUC open{kQueue, "IBMNULL", nullptr, "PM_Q_RAW", nullptr, nullptr, nullptr, nullptr, nullptr};
    const HDC dc = DevOpenDC(NULLHANDLE, OD_QUEUED, "*", 4, reinterpret_cast<PDEVOPENDATA>(&open),
                             NULLHANDLE);
    ASSERT_NE(dc, DEV_ERROR);
    char name[] = "AvioDoc";
    char data[] = "discarded\r\n";
    ASSERT_EQ(DevEscape(dc, DEVESC_STARTDOC, 7, reinterpret_cast<PBYTE>(name), nullptr, nullptr), DEV_OK);
    ASSERT_EQ(DevEscape(dc, DEVESC_RAWDATA, 11, reinterpret_cast<PBYTE>(data), nullptr, nullptr), DEV_OK);
    EXPECT_EQ(DevEscape(dc, DEVESC_ABORTDOC, 0, nullptr, nullptr, nullptr), DEV_OK);
    // A job left open when the device context closes is cancelled too.
    ASSERT_EQ(DevEscape(dc, DEVESC_STARTDOC, 7, reinterpret_cast<PBYTE>(name), nullptr, nullptr), DEV_OK);
    ASSERT_EQ(DevEscape(dc, DEVESC_RAWDATA, 11, reinterpret_cast<PBYTE>(data), nullptr, nullptr), DEV_OK);
    EXPECT_EQ(DevCloseDC(dc), DEV_OK);
  });
  EXPECT_TRUE(printer_->spoolFiles().empty());
  // The printer is not left waiting: the next job prints.
  const Spooled next = PrintImage(kQueue, 4, "after\r\n");
  EXPECT_EQ(next.end, DEV_OK);
  ASSERT_TRUE(printer_->waitForSpoolFiles(1, 20000));
  const auto files = printer_->spoolFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReadFile(files[0]), "after\r\n");
}

TEST_F(PrintJob, EscapesOutOfOrderFail) {
  OnFreshThread([&] {
    const std::string uri = printer_->uri();
    DEVOPENSTRUC open{uri.c_str(), nullptr, nullptr, "PM_Q_RAW", nullptr, nullptr,
                      nullptr, nullptr, nullptr};
    const HDC dc = DevOpenDC(NULLHANDLE, OD_QUEUED, "*", 4, reinterpret_cast<PDEVOPENDATA>(&open),
                             NULLHANDLE);
    ASSERT_NE(dc, DEV_ERROR);  // a printer's URI names it too
    char data[] = "x";
    EXPECT_EQ(DevEscape(dc, DEVESC_RAWDATA, 1, reinterpret_cast<PBYTE>(data), nullptr, nullptr), DEV_ERROR);
    EXPECT_EQ(DevEscape(dc, DEVESC_ENDDOC, 0, nullptr, nullptr, nullptr), DEV_ERROR);
    EXPECT_EQ(DevEscape(dc, DEVESC_ABORTDOC, 0, nullptr, nullptr, nullptr), DEV_ERROR);
    LONG asked = DEVESC_RAWDATA;
    EXPECT_EQ(DevEscape(dc, DEVESC_QUERYESCSUPPORT, sizeof asked, reinterpret_cast<PBYTE>(&asked),
                        nullptr, nullptr),
              DEV_OK);
    asked = DEVESC_NEWFRAME;
    EXPECT_EQ(DevEscape(dc, DEVESC_QUERYESCSUPPORT, sizeof asked, reinterpret_cast<PBYTE>(&asked),
                        nullptr, nullptr),
              DEVESC_NOTIMPLEMENTED);
    EXPECT_EQ(DevCloseDC(dc), DEV_OK);
    EXPECT_EQ(DevEscape(dc, DEVESC_STARTDOC, 0, nullptr, nullptr, nullptr), DEVESC_ERROR);
  });
  EXPECT_EQ(printer_->jobCount(), 0);
}

TEST(MemoryDeviceContext, HasNoSpoolerEscapes) {
  const HDC dc = DevOpenDC(NULLHANDLE, OD_MEMORY, "*", 0, nullptr, NULLHANDLE);
  ASSERT_NE(dc, DEV_ERROR);
  char name[] = "AvioDoc";
  EXPECT_EQ(DevEscape(dc, DEVESC_STARTDOC, 7, reinterpret_cast<PBYTE>(name), nullptr, nullptr),
            DEVESC_NOTIMPLEMENTED);
  EXPECT_EQ(DevCloseDC(dc), DEV_OK);
  EXPECT_EQ(DevCloseDC(dc), DEV_ERROR);
}

}  // namespace
