// Several transmitters at once on the in-memory link: every port gets its own whole
// exchange whatever another port does, and the summary says what each one did.
#include "cli/many_ports.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "device/config_file.h"
#include "tests/support/scripted_peer.h"
#include "tests/support/simulated_line.h"

namespace kelvane::cli {
namespace {

using testing::collected;
using testing::echoed;
using testing::exchange;
using testing::sent;

// One table of ports; the rows of one command run at once. A row shows its summary
// line (write, read -o), its entry of read's array, or the end of each of its CSV
// lines (measure, after "PORT,"). A port whose run fails says why on the shared error
// stream as it happens, after its port; a file that cannot be written after the run
// (kBadInput) is in its summary only.
TEST(ManyPorts, EachPortRunsItsOwnExchangeAndAFailureStaysOnItsPort) {
    // The configuration every Write row sends; its values determine the register values in the
    // written exchange below.
    const Configuration wanted = parseConfigurationJson(R"j({"input": "PT-100",
        "unit": "deg C", "lower": -100, "upper": 500, "offset": 0.5, "output": "4mA ~ 20mA",
        "break": "UpScale(>20mA)"})j")
                                     .configuration;
    // The full traffic of one successful write, compared step by step with the log of each Write
    // row that uses a working simulator.
    const std::vector<std::string> written =
        exchange({{collected(0), sent(4, 0x1F00, 4), collected(13)},
                  echoed(5, 2, 0xFF9C),
                  echoed(5, 3, 500),
                  echoed(5, 4, 5),
                  echoed(5, 1, 0),
                  echoed(5, 5, 0),
                  echoed(5, 6, 1),
                  echoed(6, 0, 10),
                  {collected(0), sent(4, 0x1006, 1), collected(7)}});
    // A folder under a plain file cannot be made.
    const std::filesystem::path plainFile =
        std::filesystem::temp_directory_path() / ("kelvane-many-ports-" + std::to_string(getpid()));
    // A plain file at this path makes any folder below it impossible to create, so the
    // ReadIntoFolder run cannot write its files.
    std::ofstream(plainFile) << "x";
    // A shared_ptr with a null pointer and a deleter acts as a scope guard, removing the file when
    // the test ends even if an ASSERT returns early.
    const std::shared_ptr<void> removed(
        nullptr, [&plainFile](void*) { std::filesystem::remove(plainFile); });
    const std::string blocked = plainFile.generic_string() + "/out";
    enum class Command { Write, Read, ReadIntoFolder, Measure };
    // How a port's device behaves besides its simulator fault.
    enum class Peer { Simulator, Exceptions, Absent, Throws, CtrlC };
    // Each row gives its command, port, simulator fault, expected status, expected text and peer
    // behaviour; ports must be unique because rowOf maps each to a single line.
    const struct {
        Command command;
        const char* port;
        std::optional<sim::Fault> fault;
        int status;
        std::string shows;
        Peer peer = Peer::Simulator;
    } rows[] = {
        {Command::Write, "/dev/ttyUSB0", std::nullopt, kSuccess,
         "/dev/ttyUSB0\tQTR-H\t200001\tWrite Success"},
        {Command::Write, "/dev/ttyUSB1", sim::Fault::NoReply, kDeviceFailed,
         "/dev/ttyUSB1\t-\t-\tFAILED: no reply from the device on /dev/ttyUSB1"},
        {Command::Write, "/dev/ttyUSB2", sim::Fault::StoreFails, kDeviceFailed,
         "/dev/ttyUSB2\tQTR-H\t200001\tFAILED: the device on /dev/ttyUSB2 reported that it did "
         "not store the configuration (Write Memory Fail)"},
        {Command::Write, "/dev/ttyUSB3", std::nullopt, kSuccess,
         "/dev/ttyUSB3\tQTR-H\t200001\tWrite Success"},
        {Command::Write, "/dev/ttyUSB4", std::nullopt, kDeviceFailed,
         "/dev/ttyUSB4\t-\t-\tFAILED: the device on /dev/ttyUSB4 answered with Modbus "
         "exception 4 (slave device failure)",
         Peer::Exceptions},
        {Command::Write, "/dev/ttyUSB5", std::nullopt, kDeviceFailed,
         "/dev/ttyUSB5\t-\t-\tFAILED: cannot open /dev/ttyUSB5: no such serial device",
         Peer::Absent},
        {Command::Write, "/dev/ttyUSB6", std::nullopt, kDeviceFailed,
         "/dev/ttyUSB6\t-\t-\tFAILED: the worker of /dev/ttyUSB6 failed", Peer::Throws},
        {Command::Write, "/dev/ttyUSB7", std::nullopt, kInterrupted,
         "/dev/ttyUSB7\tQTR-H\t200001\tFAILED: the write to the device on /dev/ttyUSB7 was "
         "interrupted during the store wait: the store was not checked, so whether the device "
         "stored the configuration is not known",
         Peer::CtrlC},
        {Command::Read, "/dev/ttyUSB8", std::nullopt, kSuccess,
         "{\n  \"format\": 2,\n  \"port\": \"/dev/ttyUSB8\",\n  \"model\": \"QTR-H\""},
        {Command::Read, "/dev/ttyUSB9", sim::Fault::NoReply, kDeviceFailed,
         "{\n  \"format\": 2,\n  \"port\": \"/dev/ttyUSB9\",\n  \"error\": \"no reply from the "
         "device on /dev/ttyUSB9\"\n}"},
        {Command::Read, "/dev/ttyUSB10", std::nullopt, kDeviceFailed,
         "{\n  \"format\": 2,\n  \"port\": \"/dev/ttyUSB10\",\n  \"error\": \"cannot open "
         "/dev/ttyUSB10: no such serial device\"\n}",
         Peer::Absent},
        {Command::ReadIntoFolder, "/dev/ttyUSB11", std::nullopt, kBadInput,
         "/dev/ttyUSB11\tQTR-H\t200001\tFAILED: cannot write " + blocked + "/ttyUSB11.json"},
        {Command::ReadIntoFolder, "/dev/ttyUSB12", sim::Fault::NoReply, kDeviceFailed,
         "/dev/ttyUSB12\t-\t-\tFAILED: no reply from the device on /dev/ttyUSB12"},
        {Command::Measure, "/dev/ttyUSB13", sim::Fault::SensorOpen, kSuccess, ",32767,OPEN,deg C"},
        {Command::Measure, "/dev/ttyUSB14", sim::Fault::SensorOpen, kSuccess, ",32767,OPEN,deg C"},
    };
    // Lines are held by pointer so the references handed to the open callback stay valid as the
    // vector grows.
    std::vector<std::unique_ptr<testing::SimulatedLine>> lines;
    // One peer shared by the Exceptions row, refusing every request.
    testing::ScriptedPeer refusing;
    refusing.setResponder([](const std::vector<std::uint8_t>& request, const LineSettings& line) {
        // The reply echoes the address, sets the function code's top bit and gives exception code
        // 4; for example, a function 0x06 request is answered with 0x86 and 4.
        return testing::ScriptedPeer::paced(
            testing::withCrc({request[0], static_cast<std::uint8_t>(request[1] | 0x80), 4}), line);
    });
    std::map<std::string, std::size_t> rowOf;
    for (const auto& row : rows) {
        // rowOf gives a port's index in both rows and lines, since the two grow together.
        rowOf[row.port] = lines.size();
        lines.push_back(std::make_unique<testing::SimulatedLine>());
        testing::SimulatedLine& line = *lines.back();
        // Absent rows attach nothing, so opening them fails with "no such serial device".
        if (row.peer == Peer::Exceptions) {
            line.port.attach(row.port, refusing);
        } else if (row.peer != Peer::Absent) {
            line.port.attach(row.port, line.peer);
        }
        if (row.fault) {
            line.device.setFault(*row.fault);
        }
    }

    // Each command's run, with the exit status of its worst port.
    for (const auto& [command, overall] :
         {std::pair{Command::Write, kInterrupted}, std::pair{Command::Read, kDeviceFailed},
          std::pair{Command::ReadIntoFolder, kBadInput}, std::pair{Command::Measure, kSuccess}}) {
        ManyPortsRun run;
        for (const auto& row : rows) {
            if (row.command == command) {
                run.ports.push_back(row.port);
            }
        }
        // The shared streams are new for each command, so a row's checks see only its own run's
        // messages.
        std::ostringstream liveErr;
        SharedLines sharedErr(liveErr);
        std::ostringstream csv;
        SharedLines sharedOut(csv);
        run.sharedErr = &sharedErr;
        // Only measure prints to the shared CSV stream; the other commands keep their output in
        // each result.
        run.sharedOut = command == Command::Measure ? &sharedOut : nullptr;
        run.pace = Pace::Line;
        run.open = [&](const std::string& port) {
            const std::size_t index = rowOf.at(port);
            testing::SimulatedLine& line = *lines[index];
            // Clearing the log makes it record only this run's traffic on the line.
            line.log.clear();
            // A pause returning false is how the CtrlC row's session is stopped, and that row
            // expects kInterrupted.
            const bool stopped = rows[index].peer == Peer::CtrlC;
            // The no-op deleter keeps the run from deleting a port that lines owns.
            return OpenedPort{std::shared_ptr<SerialPort>(&line.port, [](SerialPort*) {}),
                              [&line, stopped](Micros wait) {
                                  // Waiting only advances this line's own clock, so each port
                                  // keeps its own time.
                                  line.clock.advance(wait);
                                  return !stopped;
                              },
                              [&line] { return line.clock.now(); }, &line.log};
        };
        run.command = [&wanted, command](TransmitterSession& session) {
            if (session.deviceName() == "/dev/ttyUSB6") {
                // This exercises runOnManyPorts's catch, whose message becomes the summary's
                // reason.
                throw std::runtime_error("the worker of /dev/ttyUSB6 failed");
            }
            if (command == Command::Measure) {
                std::atomic<bool> stop{false};
                // The count 2 matches the two CSV lines each measure row is checked for.
                return session.measure(2, kDefaultMeasureInterval, stop);
            }
            if (command == Command::Write) {
                return session.write(wanted, false);
            }
            // Read and ReadIntoFolder share this path: a failed read returns kDeviceFailed, and a
            // successful one prints the configuration JSON with its port filled in.
            auto configuration = session.read();
            if (!configuration) {
                return kDeviceFailed;
            }
            configuration->port = session.deviceName();
            session.output() << configurationJson(*configuration);
            return kSuccess;
        };

        std::vector<PortResult> results = runOnManyPorts(run);
        ASSERT_EQ(results.size(), run.ports.size());
        if (command == Command::ReadIntoFolder) {
            // The folder is blocked, so each successful read turns into kBadInput here.
            saveEachRead(results, blocked);
        }
        const std::string array = readArrayJson(results);
        for (std::size_t i = 0; i < results.size(); ++i) {
            // Results follow run.ports order, so index i leads back to its row.
            const std::size_t index = rowOf.at(run.ports[i]);
            const auto& row = rows[index];
            SCOPED_TRACE(row.port);
            EXPECT_EQ(results[i].status, row.status);
            switch (command) {
                case Command::Write:
                case Command::ReadIntoFolder:
                    EXPECT_EQ(summaryLine(results[i]), row.shows);
                    break;
                case Command::Read:
                    // Read rows are matched as substrings of the array; the successful row shows
                    // only the first lines of its entry.
                    EXPECT_NE(array.find(row.shows), std::string::npos) << array;
                    break;
                case Command::Measure: {
                    // Two values a port, each on a line of its own after its port.
                    std::istringstream csvLines(csv.str());
                    int values = 0;
                    for (std::string line; std::getline(csvLines, line);) {
                        // A line belongs to this row when it starts with its port and a comma; the
                        // field after the port is skipped, because the comparison starts at the
                        // next comma.
                        if (line.rfind(std::string(row.port) + ",", 0) == 0) {
                            EXPECT_EQ(line.substr(line.find(',', std::strlen(row.port) + 1)),
                                      row.shows);
                            ++values;
                        }
                    }
                    EXPECT_EQ(values, 2) << csv.str();
                    break;
                }
            }
            // Write rows with a working simulator must show the full exchange, including the
            // StoreFails row.
            if (command == Command::Write && row.peer == Peer::Simulator &&
                row.fault != sim::Fault::NoReply) {
                EXPECT_EQ(lines[index]->log.steps, written);
            }
            if (row.peer == Peer::CtrlC) {  // everything but the store check
                // The last three steps of written are the ones the CtrlC row never reaches.
                EXPECT_EQ(lines[index]->log.steps,
                          std::vector<std::string>(written.begin(), written.end() - 3));
            }
            // said becomes the message after "FAILED: " or after "\"error\": \"", cut at the next
            // quote. For ttyUSB9 that is "no reply from the device on /dev/ttyUSB9". kBadInput
            // rows leave it empty because that failure comes after the run.
            std::string said;
            for (const char* before : {"FAILED: ", "\"error\": \""}) {
                const std::size_t at = row.shows.find(before);
                if (row.status != kBadInput && at != std::string::npos) {
                    said = row.shows.substr(at + std::strlen(before));
                    said = said.substr(0, said.find('"'));
                }
            }
            // A row with a message must find it on the live stream after "PORT: kelvane-cli: ". A
            // row without one must have printed nothing there, since the search is then for the
            // bare prefix.
            EXPECT_EQ(liveErr.str().find(std::string(row.port) + ": kelvane-cli: " + said) !=
                          std::string::npos,
                      !said.empty())
                << liveErr.str();
        }
        // overall is the worst status among the command's rows; for example, Write gets
        // kInterrupted from ttyUSB7.
        EXPECT_EQ(overallStatus(results), overall);
    }
}

}  // namespace
}  // namespace kelvane::cli
