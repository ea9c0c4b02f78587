// kelvane-cli: the transmitter from scripts and production lines. It finds the
// USB-to-serial adapter as the Scan screen does (or takes --port, or --simulate), and
// identifies, reads, writes, compares, measures and trims one transmitter, or several
// at once, one per --port.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "cli/many_ports.h"
#include "cli/port_listing.h"
#include "cli/transmitter_session.h"
#include "device/config_file.h"
#include "device/file_paths.h"
#include "device/number_text.h"
#include "device/port_name_rules.h"
#include "device/probe.h"
#include "device/register_map.h"
#include "kelvane_version.h"
#include "link/link.h"
#include "link/link_traffic_log.h"
#include "link/port_names.h"
#ifdef _WIN32
#include "platform/windows/running_instance.h"
#include "platform/windows/utf8_arguments.h"
#include "platform/windows/win_serial_port.h"
#include "platform/windows/wmi_port_names.h"
#include "sim/in_process_adapter.h"
#else
#include "platform/linux/linux_ports.h"
#include "platform/linux/posix_serial_port.h"
#include "sim/pty_adapter.h"
#endif

namespace {

using namespace kelvane;
using cli::portFileName;
using cli::PortResult;
using cli::SharedLines;
using cli::SharedLineStream;

// Set by the signal handler and read by every waiting loop and by the measuring commands, on any
// thread.
std::atomic<bool> stopRequested{false};

// The signal number is ignored. The handler is installed only once a port is open, or just before
// the run on several ports, so an earlier Ctrl+C ends the program at once.
void requestStop(int) {
    stopRequested = true;
}

#ifdef _WIN32
using SystemSerialPort = WinSerialPort;
using SimulatedAdapter = sim::InProcessAdapter;
#else
using SystemSerialPort = PosixSerialPort;
#endif

// The system's ports, listed as the Scan screen lists them.
struct SystemPortNames {
#ifdef _WIN32
    WmiPortNames source;
#else
    SysfsDeviceSource devices;
    // Declared after devices, because members are built in declaration order and this source takes
    // devices by reference.
    LinuxPortNames source{devices};
#endif
};

// The USB-to-serial adapter the Scan screen would choose: the last one listed, opened
// by its COM number.
std::optional<std::string> findAdapter(std::string& problem) {
    // Lists the ports, picks the adapter with the Scan screen's rules, and turns its port number
    // into a device name; each failure fills problem and returns nothing.
    SystemPortNames system;
    PortNameSource& source = system.source;
    const PortNameListing listing = source.listNames();
    if (listing.error) {
        problem = *listing.error;
        return std::nullopt;
    }
    // The adapter the Scan screen chooses, by the same reading of the same list.
    const AdapterScan scan = scanPortEntries(listing.names);
    // The message names the last listed line, taken as the adapter without a number.
    if (scan.numberError) {
        problem = "the adapter \"" + scan.lines.back() + "\" has no port number";
        return std::nullopt;
    }
    // A driver problem is reported only when no adapter was chosen, so a working adapter wins over
    // a broken one.
    if (scan.selectedLine < 0 && scan.driverProblem) {
        problem =
            "the USB-to-serial adapter's driver is not working (Windows device problem code " +
            std::to_string(*scan.driverProblem) +
            "); reinstall the adapter's driver, or try another adapter";
        return std::nullopt;
    }
    if (scan.selectedLine < 0) {
        problem = "no USB-to-serial adapter found; name the device with --port DEVICE";
        return std::nullopt;
    }
    // The port number counts from 1 and portDeviceName takes an index from 0, e.g. COM3 gives
    // index 2. A number past kHighestPortNumber gives no name.
    const std::optional<std::string> device = portDeviceName(scan.portNumber - 1);
    if (!device) {
        problem = "the adapter \"" + scan.lines[static_cast<std::size_t>(scan.selectedLine)] +
                  "\" has no port number from 1 to " + std::to_string(kHighestPortNumber);
        return std::nullopt;
    }
    // The source's resolve result is returned as is.
    return source.resolve(*device);
}

// The device a --port names. On Windows "COM10" … "COM255" (any case) open by their
// device-namespace names, "\\.\COM10" …, as the port-name table gives them: only
// COM1 … COM9 open by their plain names.
std::string portDevice(const std::string& port) {
#ifdef _WIN32
    // Matching a name such as "com12" gives index 11, which is dereferenced straight away. Any
    // other text, e.g. "/dev/ttyUSB0", and every name on other systems, is returned unchanged.
    if (const auto index = portIndexOfName(port)) {
        return *portDeviceName(*index);
    }
#endif
    return port;
}

// The port the command talks through: the system's, or the simulated adapter's own.
std::unique_ptr<SerialPort> makePort(SimulatedAdapter* simulated) {
#ifdef _WIN32
    // On Windows the simulated transmitter lives in this process and hands out its own port. On
    // Linux it is reached by its pseudo-terminal path through the normal system port, so the
    // pointer is not used there.
    if (simulated != nullptr) {
        return simulated->makePort();
    }
#else
    (void)simulated;
#endif
    return std::make_unique<SystemSerialPort>();
}

// Waits in short slices, so that Ctrl+C ends a long --interval or store wait at once;
// false when it did (or had already been pressed).
bool sleepUnlessStopped(Micros wait) {
    // The deadline is fixed once, and each slice is at most 50 ms and never past it: a 120 ms wait
    // sleeps 50, 50 and then about 20 ms.
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!stopRequested && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(50), until - std::chrono::steady_clock::now()));
    }
    // False whenever a stop was requested, even if the full wait had already passed.
    return !stopRequested;
}

// The command on every port at once (--port given more than once).
int runOnEveryPort(cli::ManyPortsRun run, const std::string& command, const std::string& logPath,
                   const std::string& outputFolder) {
    // Every port's messages go through this one stream to standard error.
    SharedLines sharedErr(std::cerr);
    // These containers own each port's streams and logs until the run returns, and logOf finds a
    // port's log by its name.
    std::vector<std::unique_ptr<std::ofstream>> logFiles;
    std::vector<std::unique_ptr<std::ostream>> logStreams;
    std::vector<std::unique_ptr<LinkTrafficLog>> logs;
    std::map<std::string, LinkTrafficLog*> logOf;
    // With no --log the loop stops at once. With "-" every port writes to the shared standard
    // error, each line led by "PORT: ". Otherwise each port appends to its own file, the log path
    // plus "." plus portFileName(port).
    for (const std::string& port : run.ports) {
        if (logPath.empty()) {
            break;
        }
        std::ostream* stream = nullptr;
        if (logPath == "-") {
            logStreams.push_back(std::make_unique<SharedLineStream>(sharedErr, port + ": "));
            stream = logStreams.back().get();
        } else {
            const std::string path = logPath + "." + portFileName(port);
            logFiles.push_back(std::make_unique<std::ofstream>(pathFromUtf8(path), std::ios::app));
            if (!*logFiles.back()) {
                std::cerr << "kelvane-cli: cannot write the log " << path << "\n";
                // A log that cannot be opened stops everything before any port is opened.
                return cli::kBadInput;
            }
            stream = logFiles.back().get();
        }
        logs.push_back(std::make_unique<LinkTrafficLog>(*stream));
        logOf[port] = logs.back().get();
    }
    // The lambda captures logOf by reference, which holds because runOnManyPorts returns before
    // this function does. Each port gets a new system port, never the simulated one, since
    // --simulate excludes --port. It also gets the waiting function, that port's clock, and its
    // log or null.
    run.open = [&logOf](const std::string& port) {
        std::shared_ptr<SerialPort> serial = makePort(nullptr);
        const auto log = logOf.find(port);
        return cli::OpenedPort{serial, sleepUnlessStopped, [serial] { return serial->now(); },
                               log == logOf.end() ? nullptr : log->second};
    };
    run.sharedErr = &sharedErr;
    SharedLines sharedOut(std::cout);
    // Measuring prints one CSV header with a port column, and every port's rows then go through
    // one shared stream as they arrive.
    if (command == "measure") {
        std::cout << "port,time,raw,value,unit" << std::endl;
        run.sharedOut = &sharedOut;
    }
    std::vector<cli::PortResult> results = cli::runOnManyPorts(run);
    // Without -o, the reads become one JSON array on standard output. With -o, each read goes into
    // the folder and a summary line follows per port. A successful port with no output prints
    // "ok", and measure prints no summary.
    if (command == "read" && outputFolder.empty()) {
        // The messages went to standard error as they happened.
        std::cout << cli::readArrayJson(results);
    } else if (command != "measure") {
        if (command == "read") {
            cli::saveEachRead(results, outputFolder);
        }
        for (cli::PortResult& result : results) {
            if (result.status == cli::kSuccess && result.out.empty()) {
                result.out = "ok";
            }
            std::cout << cli::summaryLine(result) << "\n";
        }
    }
    // One exit status for the whole run, combined from every port's result.
    return cli::overallStatus(results);
}

// Stands in for the program's dialogs: both messages and errors from the Link go to standard error
// with the program prefix.
class PrintedDialogs final : public DialogService {
  public:
    void showMessage(const std::string& text) override {
        std::cerr << "kelvane-cli: " << text << "\n";
    }
    void showError(const std::string& text) override { showMessage(text); }
};

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    kelvane::holdRunningInstanceMutex();
#endif
    // The exit statuses in this text are the cli constants returned below.
    CLI::App app{
        "kelvane-cli: identify, read, write, compare, measure and trim a 4-20 mA temperature\n"
        "transmitter (QTR-H, QTR-D, QTN-H) over a USB-to-serial adapter.\n"
        "Exit status: 0 success, 1 the device failed or differs, 2 bad usage or a bad file,\n"
        "130 a write stopped by Ctrl+C before its store was checked.",
        "kelvane-cli"};
    // "/path/file.json" is a file on every system, never a Windows-style option.
    app.allow_windows_style_options(false);
    std::vector<std::string> ports;
    std::string logPath;
    std::string simulateModel;
    auto* portOption = app.add_option(
        "--port", ports,
        "The serial device of the adapter (default: the adapter found); given more than "
        "once, the command runs on every port at once");
    // --simulate may stand alone or take a model, and cannot be combined with --port.
    auto* simulate = app.add_option("--simulate", simulateModel,
                                    "Talk to a simulated transmitter of MODEL (QTR-H when none)")
                         ->expected(0, 1)
                         ->excludes(portOption);
    app.add_option("--log", logPath,
                   "Write every request and reply in hex to FILE, or - for stderr");
    std::string pace = "line";
    // Only "line" and "screen" pass the check; any other value is a parse error.
    app.add_option("--pace", pace,
                   "line (default): take each reply as soon as it is whole and wait only the "
                   "Modbus gap before a request; screen: wait 100 ms of silence as the "
                   "program's screens do, for a device that needs it")
        ->check(CLI::IsMember({"line", "screen"}));
    bool version = false;
    app.add_flag("--version", version, "Print the version and exit");

    // Bound to identify's --recover, and checked again below to reject it on several ports.
    bool recover = false;
    auto* portsCommand = app.add_subcommand(
        "ports", "Every serial port: its device, USB ids, and whether it is the adapter and why");
    bool portsJson = false;
    portsCommand->add_flag("--json", portsJson, "As a JSON array");
    auto* identify = app.add_subcommand("identify", "Model, firmware and serial number");
    identify->add_flag("--recover", recover,
                       "Run the probe's recovery passes when no transmitter answers at 4800 baud");
    std::string outputPath;
    auto* read = app.add_subcommand(
        "read", "The configuration as JSON (with several --port, a JSON array of them)");
    read->add_option("-o,--output", outputPath,
                     "Write it to FILE instead of standard output (with several --port, one "
                     "file per port into the folder FILE)");
    std::string inputPath;
    bool dryRun = false;
    auto* write = app.add_subcommand("write", "Validate FILE, write it, check that it was stored");
    write->add_option("FILE", inputPath, "A configuration file, as read writes it")->required();
    write->add_flag("--dry-run", dryRun, "Validate and print the frames without sending them");
    auto* diff =
        app.add_subcommand("diff", "One line per field where the device differs from FILE");
    diff->add_option("FILE", inputPath, "A configuration file")->required();
    int count = 0;
    // The default is turned into milliseconds by dividing its count by 1000, the inverse of the
    // Micros(intervalMs * 1000LL) used when measuring.
    auto intervalMs = static_cast<int>(cli::kDefaultMeasureInterval.count() / 1000);
    auto* measure = app.add_subcommand("measure", "Process values as CSV: time,raw,value,unit");
    measure->add_option("--count", count, "Stop after N values (default: until Ctrl+C)")
        ->check(CLI::NonNegativeNumber);
    // The interval is 100 ms to 3600000 ms, that is 0.1 s to one hour.
    measure->add_option("--interval", intervalMs, "Milliseconds between values (default 500)")
        ->check(CLI::Range(100, 3600000));
    std::string point;
    std::optional<int> trimCount;
    auto* trim =
        app.add_subcommand("trim", "Drive the output at the 4 mA or 20 mA point, or normal");
    trim->add_option("POINT", point, "4mA, 20mA or normal")
        ->required()
        ->check(CLI::IsMember({"4mA", "20mA", "normal"}));
    // Left empty when --count is absent; --meter excludes it, since the meter loop finds the count
    // itself.
    auto* countOption =
        trim->add_option("--count", trimCount, "The trim count, 0-32767 (default: the device's)")
            ->check(CLI::Range(0, 32767));
    bool meter = false;
    // The meter settings start at the library's constants and are used only with --meter.
    double tolerance = kMeterTolerance;
    int maxReadings = kMaxMeterReadings;
    trim->add_flag("--meter", meter,
                   "Trim against a current meter: ask for its reading (mA, one a line on "
                   "standard input) until it is within the tolerance")
        ->excludes(countOption);
    trim->add_option("--tolerance", tolerance, "With --meter: the tolerance in mA (default 0.002)")
        ->check(CLI::PositiveNumber);
    trim->add_option("--max-readings", maxReadings,
                     "With --meter: the readings at most (default 8)")
        ->check(CLI::Range(1, 100));
    // Zero subcommands are allowed, so that --version works alone; a missing command is caught
    // after parsing.
    app.require_subcommand(0, 1);

#ifdef _WIN32
    // Paths and names in any script: the UTF-16 command line, not the ANSI argv.
    std::vector<std::string> utf8 = utf8Arguments();
    // The pointers point into the strings of utf8, which outlive the parse below. If that list is
    // empty, the original argv is kept.
    std::vector<char*> utf8Argv;
    for (std::string& argument : utf8) {
        utf8Argv.push_back(argument.data());
    }
    if (!utf8Argv.empty()) {
        argc = static_cast<int>(utf8Argv.size());
        argv = utf8Argv.data();
    }
#endif
    try {
        // A request for help also arrives as a ParseError; app.exit prints it and gives 0, which
        // maps to success, and any other parse error maps to bad input.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? cli::kSuccess : cli::kBadInput;
    }
    // Checked before the missing-command test, so "--version" alone succeeds.
    if (version) {
        std::cout << "kelvane-cli " << KELVANE_VERSION_TEXT << "\n";
        return cli::kSuccess;
    }
    // Help goes to standard error here, because running without a command is bad usage.
    if (app.get_subcommands().empty()) {
        std::cerr << app.help();
        return cli::kBadInput;
    }

    // Listing ports opens no Link and returns before any file or --port is looked at.
    if (portsCommand->parsed()) {
        SystemPortNames system;
        SystemSerialPort port;
        return cli::listPorts(system.source, port, portsJson, std::cout, std::cerr);
    }

    // A file is read, and checked, before anything is sent.
    std::optional<ConfigurationFile> file;
    // Only write validates the file, so diff can still compare the device against a file that
    // write would refuse.
    if (write->parsed() || diff->parsed()) {
        try {
            file = readConfigurationFile(inputPath);
        } catch (const BadFile& error) {
            std::cerr << "kelvane-cli: " << error.what() << "\n";
            return cli::kBadInput;
        }
        if (write->parsed()) {
            if (const auto problem = validationProblem(file->configuration)) {
                std::cerr << "kelvane-cli: " << inputPath << ": " << describe(*problem) << "\n";
                return cli::kBadInput;
            }
        }
    }

    if (ports.size() > 1) {
        // Names are turned into devices before the duplicate check, so "COM12" and "com12" count
        // as the same port.
        std::transform(ports.begin(), ports.end(), ports.begin(), portDevice);
        for (std::size_t i = 0; i < ports.size(); ++i) {
            // Each port is looked for among the ports before it; the first repeat found stops the
            // run.
            if (std::find(ports.begin(), ports.begin() + static_cast<std::ptrdiff_t>(i),
                          ports[i]) != ports.begin() + static_cast<std::ptrdiff_t>(i)) {
                std::cerr << "kelvane-cli: --port " << ports[i] << " is given twice\n";
                return cli::kBadInput;
            }
        }
        // Recovery, dry runs and the meter's readings on standard input are only offered for a
        // single port.
        if (recover) {
            std::cerr << "kelvane-cli: --recover takes one --port\n";
            return cli::kBadInput;
        }
        if (write->parsed() && dryRun) {
            std::cerr << "kelvane-cli: --dry-run takes one --port\n";
            return cli::kBadInput;
        }
        if (meter) {
            std::cerr << "kelvane-cli: --meter takes one --port\n";
            return cli::kBadInput;
        }
        cli::ManyPortsRun run;
        run.ports = ports;
        run.pace = pace == "screen" ? Pace::Screen : Pace::Line;
        std::string command;
        if (identify->parsed()) {
            command = "identify";
            run.command = [](cli::TransmitterSession& session) {
                return session.identify() ? cli::kSuccess : cli::kDeviceFailed;
            };
        } else if (read->parsed()) {
            command = "read";
            run.command = [](cli::TransmitterSession& session) {
                auto configuration = session.read();
                if (!configuration) {
                    return cli::kDeviceFailed;
                }
                // Each JSON entry carries its own device name, so that the array tells the ports
                // apart.
                configuration->port = session.deviceName();
                session.output() << configurationJson(*configuration);
                return cli::kSuccess;
            };
        } else if (write->parsed() || diff->parsed()) {
            command = write->parsed() ? "write" : "diff";
            // The file is copied into the command, and every port writes or compares the same
            // configuration. The false asks for a real write, not a dry run.
            const ConfigurationFile wanted = *file;
            const bool writing = write->parsed();
            run.command = [wanted, writing](cli::TransmitterSession& session) {
                return writing ? session.write(wanted.configuration, false, wanted.identity)
                               : session.diff(wanted.configuration);
            };
        } else if (measure->parsed()) {
            command = "measure";
            // Count and interval are captured by value, and every port stops on the same global
            // flag.
            run.command = [count, intervalMs](cli::TransmitterSession& session) {
                return session.measure(count, Micros(intervalMs * 1000LL), stopRequested);
            };
        } else {
            command = "trim";
            // "normal" gives no trim point.
            const std::optional<TrimPoint> trimPoint =
                point == "4mA"    ? std::optional<TrimPoint>(TrimPoint::FourMilliamp)
                : point == "20mA" ? std::optional<TrimPoint>(TrimPoint::TwentyMilliamp)
                                  : std::nullopt;
            run.command = [trimPoint, trimCount](cli::TransmitterSession& session) {
                return session.trim(trimPoint, trimCount);
            };
        }
        // Installed just before the ports are opened, so Ctrl+C reaches each port's waits and
        // measuring.
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        return runOnEveryPort(std::move(run), command, logPath, outputPath);
    }

    // Always constructed, but started only when --simulate is given.
    SimulatedAdapter simulated;
    // With one --port, that is the device; with none it stays empty until an adapter is found.
    std::string device = ports.empty() ? std::string() : portDevice(ports.front());
    // count() is also positive for a bare --simulate, and the simulator's path then replaces any
    // device.
    if (simulate->count() > 0) {
        std::string error;
        if (!simulated.start(simulateModel, error)) {
            std::cerr << "kelvane-cli: " << error << "\n";
            return cli::kBadInput;
        }
        device = simulated.devicePath();
    } else if (device.empty() && !(write->parsed() && dryRun)) {
        std::string problem;
        const auto found = findAdapter(problem);
        if (!found) {
            std::cerr << "kelvane-cli: " << problem << "\n";
            return cli::kDeviceFailed;
        }
        device = *found;
    }

    // The simulated adapter is passed only when --simulate was given, so on Windows its own port
    // is used.
    const std::unique_ptr<SerialPort> port = makePort(simulate->count() > 0 ? &simulated : nullptr);
    SerialPort& serialPort = *port;
    PrintedDialogs dialogs;
    Link link(serialPort, dialogs);
    // The pace is set before any request, so every frame of the command uses it.
    link.setPace(pace == "screen" ? Pace::Screen : Pace::Line);
    std::ofstream logFile;
    std::unique_ptr<LinkTrafficLog> log;
    // The log follows the same rules as in the program: "-" for standard error, otherwise a file
    // opened for appending, and status bad input when it cannot be opened.
    if (!logPath.empty()) {
        if (logPath != "-") {
            logFile.open(pathFromUtf8(logPath), std::ios::app);
            if (!logFile) {
                std::cerr << "kelvane-cli: cannot write the log " << logPath << "\n";
                return cli::kBadInput;
            }
        }
        log = std::make_unique<LinkTrafficLog>(logPath == "-" ? std::cerr : logFile);
        link.setObserver(log.get());
    }
    // The session writes results to standard output and messages to standard error. It waits with
    // the stoppable sleep and reads time from the same port it talks through.
    cli::TransmitterSession session(link, device, std::cout, std::cerr, sleepUnlessStopped,
                                    [&serialPort] { return serialPort.now(); });
    // A dry run returns before the port is opened, so it works with an empty device.
    if (write->parsed() && dryRun) {
        return session.write(file->configuration, true);
    }

    link.OpenDevice(device, 0);
    // A port that did not open is reported with the reason from lastOpenFailure, and exits with
    // device-failed status.
    if (!link.portOpen()) {
        std::cerr << "kelvane-cli: cannot open " << device << ": "
                  << cli::openProblem(link.lastOpenFailure()) << "\n";
        return cli::kDeviceFailed;
    }
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    if (identify->parsed()) {
        std::optional<Identity> identity = session.identify();
        // Recovery runs only when the plain identify found nothing and --recover was given. The
        // resolver maps any port name the probe asks for to this device, portNumber 1 gives the
        // probe a port to choose, and the baud-line step does nothing, as there is no screen.
        if (!identity && recover) {
            ProgramState state;
            state.portNumber = 1;
            link.setDeviceResolver([device](const std::string&) { return device; });
            ProbeSteps steps;
            steps.getSerialN = [&](std::int16_t address) { readIdentity(link, state, address); };
            steps.selectBaudLine = [](int) {};
            runProbe(link, state, steps);
            // The passes end with an identity read at 19200 baud: a transmitter that
            // answered it was moved there, and is named with where it now listens.
            if (state.familyCode == static_cast<std::int16_t>(DeviceFamily::Transmitter)) {
                identity =
                    Identity{state.modelCode, state.firmwareVersionIndex, state.serialNumber};
                std::cerr << "kelvane-cli: found after recovery; the device now listens at "
                             "address 1, 19200,N,8,1\n";
            }
        }
        if (!identity) {
            return cli::kDeviceFailed;
        }
        // A model code with no name prints "unnamed", and a firmware index past kLastFirmwareIndex
        // prints "without a caption"; both numbers are printed too.
        const char* model = regmap::modelName(identity->modelCode);
        std::cout << "model " << (model != nullptr ? model : "unnamed") << " (model code "
                  << identity->modelCode << ")\nfirmware "
                  << (identity->firmwareIndex <= regmap::kLastFirmwareIndex
                          ? regmap::firmwareCaption(identity->firmwareIndex)
                          : std::string("without a caption"))
                  << " (index " << identity->firmwareIndex << ")\nserial " << identity->serialNumber
                  << "\n";
        return cli::kSuccess;
    }
    if (read->parsed()) {
        const auto configuration = session.read();
        if (!configuration) {
            return cli::kDeviceFailed;
        }
        const std::string json = configurationJson(*configuration);
        if (outputPath.empty()) {
            std::cout << json;
        } else {
            // The file is replaced, not appended to, and a failed write is caught by checking the
            // stream after the text is written.
            std::ofstream out(pathFromUtf8(outputPath));
            out << json;
            if (!out) {
                std::cerr << "kelvane-cli: cannot write " << outputPath << "\n";
                return cli::kBadInput;
            }
        }
        return cli::kSuccess;
    }
    if (write->parsed()) {
        return session.write(file->configuration, false, file->identity);
    }
    if (diff->parsed()) {
        return session.diff(file->configuration);
    }
    if (measure->parsed()) {
        return session.measure(count, Micros(intervalMs * 1000LL), stopRequested);
    }
    // "normal" leaves trimPoint empty, and trim then treats it as normal output.
    std::optional<TrimPoint> trimPoint;
    if (point == "4mA") {
        trimPoint = TrimPoint::FourMilliamp;
    } else if (point == "20mA") {
        trimPoint = TrimPoint::TwentyMilliamp;
    }
    if (meter) {
        // The meter trims only at 4 mA or 20 mA, so "normal --meter" is bad usage.
        if (!trimPoint) {
            std::cerr << "kelvane-cli: --meter trims 4mA or 20mA\n";
            return cli::kBadInput;
        }
        // The meter readings are read from standard input, one per line.
        return session.trimWithMeter(*trimPoint, tolerance, maxReadings, std::cin);
    }
    return session.trim(trimPoint, trimCount);
}
