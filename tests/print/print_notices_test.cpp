// Print to Printer in the real program where the queue's name holds a ".",
// where no job can be made (no scheduler, no default queue, a refused job),
// and at Exit while the print server never answers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "os2_prf/private_cups_server.h"
#include "program_support/script_run.h"
#include "program_support/test_folder.h"
#include "program_support/test_printer.h"

namespace {

using namespace harness;

// Print Buffer, and the screen once the request is done with (printed, or told why not).
constexpr char kPrintScript[] = "cmd 4225\ncmd 4198\nwait for idle within 60000\ndump\nquit\n";
constexpr char kPositionLine[] = "Sector:0000000000 Disk:0 Sector:01 Head:000 Cylinder:0000 Cursor at 000";
// The queue the program asks for when no default queue was ever found.
constexpr char kFirstQueue[] = "LPT1Q";

// Sets the variables that choose CUPS's default destination for the programs
// started here, and puts the earlier values back at the end.
class CupsEnvironment {
 public:
  CupsEnvironment(const std::string& server, const std::string& home) {
    for (const char* name : {"CUPS_SERVER", "HOME", "PRINTER", "LPDEST"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
      unsetenv(name);
    }
    setenv("CUPS_SERVER", server.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
  }
  ~CupsEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  CupsEnvironment(const CupsEnvironment&) = delete;
  CupsEnvironment& operator=(const CupsEnvironment&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A print server that never answers: it accepts every connection on
// 127.0.0.1 and reads nothing, writes nothing.
class SilentServer {
 public:
  SilentServer() {
    socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(socket_, 16) != 0 || getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] {
      while (!stop_) {
        pollfd waiting{socket_, POLLIN, 0};
        if (poll(&waiting, 1, 100) == 1) {
          const int connection = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
          if (connection >= 0) {
            connections_.push_back(connection);
            ++accepted_;
          }
        }
      }
    });
  }
  ~SilentServer() {
    stop_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    for (int connection : connections_) close(connection);
    if (socket_ >= 0) close(socket_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int port() const { return port_; }
  std::size_t connections() const { return accepted_; }

 private:
  int socket_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> accepted_{0};
  std::vector<int> connections_;  // the acceptor's alone until it is joined
  std::thread acceptor_;
};

class PrintNotices : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("kelvor-print-notices");
    home_ = folder_ + "/home";
    std::filesystem::create_directories(home_);
    disk_ = Environment("KELVOR_FIXTURES") + "/disk.img";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Run(const std::string& program, const std::string& script, int seconds = 120) {
    return RunProgramScriptWithin(seconds, program, folder_, script, "--disk " + Quoted("0=" + disk_ + ",ro"),
                                  exitCode_);
  }

  std::string folder_;
  std::string home_;
  std::string disk_;
  int exitCode_ = -1;
};

// The entry of the boxes line that says nothing was printed ("" when none).
std::string NothingPrintedBox(const std::string& boxes) {
  const std::size_t at = boxes.find("\"Nothing was printed");
  if (at == std::string::npos) return "";
  const std::size_t start = boxes.rfind("; ", at);
  const std::size_t end = boxes.find(';', at);
  return boxes.substr(start == std::string::npos ? 0 : start + 2, end - (start == std::string::npos ? 0 : start + 2));
}

TEST_F(PrintNotices, AQueueWhoseNameHoldsADotGetsTheJob) {
  TestPrinter printer("H.Q");
  if (printer.missingProgram()) GTEST_SKIP() << printer.problem() << "; scripts/setup installs it";
  ASSERT_TRUE(printer.problem().empty()) << printer.problem();
  const std::string output = Run("kelvor", kPrintScript);
  EXPECT_EQ(exitCode_, 0);
  ASSERT_TRUE(printer.WaitForJobs(1, 30000)) << Field(DumpBlock(output, 0), "boxes");
  const auto files = printer.SpoolFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::vector<unsigned char> sector = ImageSector(disk_, 0);
  std::string image;
  for (int row = 0; row < 32; ++row) image += ExpectedDumpRow(sector, row) + "\r\n";
  EXPECT_EQ(TestPrinter::Contents(files[0]), image);
  EXPECT_EQ(NothingPrintedBox(Field(DumpBlock(output, 0), "boxes")), "");
}

TEST_F(PrintNotices, APrintThatMakesNoJobSaysSoAndNamesTheQueue) {
  struct Case {
    const char* what;
    // The scheduler's queues; none: no scheduler at all.
    std::optional<std::string> printers;
    const char* queue;
  };
  const Case cases[] = {
      {"no scheduler", std::nullopt, kFirstQueue},
      {"no default queue",
       "<Printer kvrnodefault>\nInfo Not the default\nDeviceURI file:/dev/null\nState Stopped\n"
       "Accepting No\nShared No\n</Printer>\n",
       kFirstQueue},
      {"a refused job",
       "<DefaultPrinter kvrrefuses>\nInfo Refuses every job\nMakeModel Local Raw Printer\nDeviceURI "
       "file:/dev/null\nState Stopped\nAccepting No\nShared No\n</DefaultPrinter>\n",
       "kvrrefuses"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<PrivateCupsServer> server;
    std::string socketPath = folder_ + "/no-scheduler.sock";
    if (c.printers) {
      server = std::make_unique<PrivateCupsServer>(*c.printers);
      if (!server->ready()) GTEST_SKIP() << "no CUPS scheduler could be started here";
      socketPath = server->socketPath();
    }
    CupsEnvironment environment(socketPath, home_);
    const std::string output = Run("kelvor", kPrintScript);
    EXPECT_EQ(exitCode_, 0);
    const std::vector<std::string> block = DumpBlock(output, 0);
    const std::string notice = NothingPrintedBox(Field(block, "boxes"));
    EXPECT_NE(notice.find(std::string(" ") + c.queue + " "), std::string::npos) << Field(block, "boxes");
    EXPECT_EQ(notice.rfind("4756 \"KELVOR", 0), 0u) << notice;
    // The job's end is not shown as a success: the notice goes with it.
    EXPECT_EQ(Field(block, "status"), kPositionLine);
  }
}

TEST_F(PrintNotices, ExitAbandonsAJobTheServerNeverAnswersAndSaysSo) {
  SilentServer server;
  ASSERT_NE(server.port(), 0);
  CupsEnvironment environment("127.0.0.1:" + std::to_string(server.port()), home_);
  // Exit while the job waits for the server: Yes to the question, then the
  // notice at the end of the wait is shown and answered.
  const std::string script =
      "cmd 4225\n"
      "cmd 4198\n"
      "wait for status \"*Printing-On*\" within 30000\n"
      "answer 4763 press 6\n"
      "answer 4756 show press 1\n"
      "cmd 4200\n"
      "wait 100000\n";
  for (const char* program : {"kelvor", "kelvor16"}) {
    SCOPED_TRACE(program);
    // Far below what the server's silence would cost without the bound.
    const std::string output = Run(program, script, 60);
    EXPECT_EQ(exitCode_, 0) << RunErrors(folder_);
    const std::vector<std::string> notice = DialogBlock(output, 0);
    ASSERT_FALSE(notice.empty()) << output;
    EXPECT_EQ(notice[0].rfind("--- dialog 4756 ", 0), 0u) << notice[0];
    const std::string text = ControlLine(notice, 4755);
    EXPECT_NE(text.find(std::string(" ") + kFirstQueue + " "), std::string::npos) << text;
    EXPECT_NE(text.find("abandoned"), std::string::npos) << text;
  }
  EXPECT_GT(server.connections(), 0u) << "the job never reached the server";
}

}  // namespace
