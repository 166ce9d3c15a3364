/*
 * Checks that the spooler keys are answered from CUPS destinations and not from the profile file.
 * The suite shares one private scheduler and one home folder, and each test starts from a reset
 * environment. A test changes that environment first and then queries on a new thread. When no
 * scheduler can be started the tests are skipped. The last test needs no server and checks only
 * how a definition is put together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "os2.h"
#include "os2/internal/layer_options.h"
#include "os2/prf/spooler_keys.h"
#include "private_cups_server.h"
#include "temporary_folder.h"

namespace {

// CUPS reads HOME and CUPS_SERVER once per thread: each lookup runs on a new one,
// so that it sees the environment the test has just set.
template <typename Result>
Result OnFreshThread(const std::function<Result()>& work) {
  Result result{};
  // The join comes before the return, so result is complete and the references captured by the
  // lambda are still valid while the thread runs.
  std::thread([&] { result = work(); }).join();
  return result;
}

struct Lookup {
  ULONG length = 0;
  std::string text;
};

Lookup QuerySpooler(HINI hini, PCSZ app, const std::string& key, ULONG bufferSize) {
  return OnFreshThread<Lookup>([&] {
    // Filled with a byte that is not NUL, so that an answer without its terminator shows up as
    // trailing 0x7F bytes in the text.
    std::string buffer(bufferSize, '\x7F');
    Lookup lookup;
    lookup.length = PrfQueryProfileString(hini, app, key.c_str(), nullptr, buffer.data(), bufferSize);
    if (lookup.length != 0) lookup.text = buffer.c_str();
    return lookup;
  });
}

class SpoolerKeys : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<PrivateCupsServer>();
    home_ = std::make_unique<TemporaryFolder>();
  }
  static void TearDownTestSuite() {
    server_.reset();
    home_.reset();
  }
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running at all.
    if (!server_->ready()) GTEST_SKIP() << "no CUPS scheduler could be started here";
    setenv("CUPS_SERVER", server_->socketPath().c_str(), 1);
    setenv("HOME", home_->path().c_str(), 1);
    // Both variables can choose the default destination, so values from the developer's own shell
    // would change the answers.
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    // Removes the lpoptions file one test writes, which would otherwise go on choosing the default
    // in later tests.
    std::filesystem::remove_all(home_->path() + "/.cups");
    os2::config::CurrentOptions().profilePath = home_->path() + "/os2.ini";
  }
  void TearDown() override { os2::config::CurrentOptions().profilePath.clear(); }

  static std::unique_ptr<PrivateCupsServer> server_;
  static std::unique_ptr<TemporaryFolder> home_;
};
std::unique_ptr<PrivateCupsServer> SpoolerKeys::server_;
std::unique_ptr<TemporaryFolder> SpoolerKeys::home_;

// What the print thread does with the answers: the name before the final ";",
// then the queue and driver names out of the definition.
struct PrinterTarget {
  std::string name, queue, driver;
};
PrinterTarget LookUpTheWayTheProgramDoes() {
  PrinterTarget target;
  Lookup printer = QuerySpooler(HINI_PROFILE, "PM_SPOOLER", "PRINTER", 81);
  if (printer.length == 0) return target;
  // The length counts the final ";" and the NUL, so two come off: "kvrtest;" has length 9 and
  // leaves the 7 characters of the name. The check for 0 above keeps this subtraction from
  // wrapping round.
  target.name = printer.text.substr(0, printer.length - 2);
  Lookup definition = QuerySpooler(HINI_PROFILE, "PM_SPOOLER_PRINTER", target.name, 256);
  if (definition.length == 0) return target;
  std::string text = definition.text;
  std::size_t first = text.find(';');
  std::size_t second = text.find(';', first + 1);
  if (first == std::string::npos || second == std::string::npos) return target;
  std::string driverField = text.substr(first + 1);
  // Cuts at the first '.', ',' or ';', so "CUPS.Local Raw Printer" gives "CUPS". The queue is cut
  // from the third field in the same way.
  target.driver = driverField.substr(0, driverField.find_first_of(".,;"));
  std::string queueField = text.substr(second + 1);
  target.queue = queueField.substr(0, queueField.find_first_of(".,;"));
  return target;
}

TEST_F(SpoolerKeys, TheServersDefaultDestination) {
  Lookup printer = QuerySpooler(HINI_PROFILE, "PM_SPOOLER", "PRINTER", 81);
  EXPECT_EQ(printer.text, "kvrtest;");
  EXPECT_EQ(printer.length, 9u);  // with the terminating NUL
  Lookup definition = QuerySpooler(HINI_SYSTEMPROFILE, "PM_SPOOLER_PRINTER", "kvrtest", 256);
  // Three fields, each closed by ";": the device address, the driver with its description, and the
  // queue.
  EXPECT_EQ(definition.text, "ipp://localhost/printers/kvrtest;CUPS.Local Raw Printer;kvrtest;");
  EXPECT_EQ(definition.length, definition.text.size() + 1);

  PrinterTarget target = LookUpTheWayTheProgramDoes();
  EXPECT_EQ(target.name, "kvrtest");
  EXPECT_EQ(target.queue, "kvrtest");
  EXPECT_EQ(target.driver, "CUPS");
}

TEST_F(SpoolerKeys, PrinterVariableChoosesTheDefault) {
  setenv("PRINTER", "kvrother", 1);
  PrinterTarget target = LookUpTheWayTheProgramDoes();
  EXPECT_EQ(target.name, "kvrother");
  EXPECT_EQ(target.queue, "kvrother");
}

TEST_F(SpoolerKeys, UserLpoptionsChoosesTheDefault) {
  std::filesystem::create_directories(home_->path() + "/.cups");
  std::ofstream(home_->path() + "/.cups/lpoptions") << "Default kvrother\n";
  EXPECT_EQ(QuerySpooler(HINI_PROFILE, "PM_SPOOLER", "PRINTER", 81).text, "kvrother;");
}

TEST_F(SpoolerKeys, UnknownDestinationsAreAbsent) {
  EXPECT_EQ(QuerySpooler(HINI_PROFILE, "PM_SPOOLER_PRINTER", "nosuchqueue", 256).length, 0u);
  // A default that names no known queue makes the key absent; it does not fall back to the
  // server's own default.
  setenv("PRINTER", "nosuchqueue", 1);
  EXPECT_EQ(QuerySpooler(HINI_PROFILE, "PM_SPOOLER", "PRINTER", 81).length, 0u);
  EXPECT_EQ(LookUpTheWayTheProgramDoes().name, "");
}

TEST_F(SpoolerKeys, WithoutAServerThereIsNoDestination) {
  std::string nowhere = home_->path() + "/no-such-socket";
  // No socket exists at this path, so the lookup cannot connect and has to end as an absent key,
  // for the size query as well.
  setenv("CUPS_SERVER", nowhere.c_str(), 1);
  EXPECT_EQ(QuerySpooler(HINI_PROFILE, "PM_SPOOLER", "PRINTER", 81).length, 0u);
  ULONG size = 0;
  EXPECT_FALSE(OnFreshThread<bool>([&] {
    return PrfQueryProfileSize(HINI_PROFILE, "PM_SPOOLER", "PRINTER", &size) != FALSE;
  }));
}

TEST_F(SpoolerKeys, TheKeysAreNotStoredAndNotInTheUserProfile) {
  // The user's file is not the system profile: its spooler keys are CUPS's alone.
  EXPECT_EQ(QuerySpooler(HINI_USERPROFILE, "PM_SPOOLER", "PRINTER", 81).length, 0u);
  EXPECT_FALSE(PrfWriteProfileString(HINI_PROFILE, "PM_SPOOLER", "PRINTER", "LPT1Q;"));
  // The refused write must not even create the user's file.
  EXPECT_FALSE(std::filesystem::exists(home_->path() + "/os2.ini"));
  // Listing shows the printer key and every queue.
  std::string keys = OnFreshThread<std::string>([] {
    char buffer[256];
    ULONG length = sizeof buffer;
    if (!PrfQueryProfileData(HINI_SYSTEMPROFILE, "PM_SPOOLER_PRINTER", nullptr, buffer, &length)) return std::string();
    return std::string(buffer, length);
  });
  // Each queue name ends in a NUL and one more closes the list: 8+1+7+1+1 makes 18 bytes.
  EXPECT_EQ(keys, std::string("kvrother\0kvrtest\0\0", 18));
}

TEST(PrinterDefinition, FieldsNeverContainTheSeparator) {
  os2::prf::SpoolerDestination destination{"queue", "ipp://host/a;b", "Maker; Model\n"};
  // The ";" inside the address and the model and the line feed are dropped, because a reader
  // splitting on ";" would otherwise find the queue in the wrong field.
  EXPECT_EQ(os2::prf::PrinterDefinition(destination), "ipp://host/ab;CUPS.Maker Model;queue;");
  // An empty address or model is replaced by the queue name, so no field is left empty.
  EXPECT_EQ(os2::prf::PrinterDefinition({"q", "", ""}), "q;CUPS.q;q;");
}

}  // namespace
