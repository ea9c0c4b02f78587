/*
 * Describes the GUI program's options to a QCommandLineParser and turns a list of arguments into a
 * ProgramOptions value. The help text is filled in before parsing, so callers can print it even
 * when parsing fails. A parse failure is never thrown: it is returned in the error field, and
 * every field set after the failing check keeps its default. asksForHelp is a plain pass over the
 * raw argv, for use before any Qt application exists.
 */
#include "app/options.h"

#include <QCommandLineParser>
#include <cstring>

#include "link/port_names.h"

namespace kelvane {

ProgramOptions parseOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    // Shown at the top of the help text, above the option list.
    parser.setApplicationDescription(
        "Kelvane configures a 4-20 mA temperature transmitter (QTR-H, QTR-D, QTN-H)\n"
        "connected through a USB-to-serial adapter. It lists the serial ports, picks the\n"
        "USB-to-serial adapter, probes it for a transmitter and opens the transmitter\n"
        "screen. Without options it looks only at the adapters the system has.");
    // One option answers to both -h and --help.
    const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
    const QCommandLineOption version("version", "Show the version and exit.");
#ifdef _WIN32
    // The Windows help speaks of COM names, because each --port value is checked against COM1 to
    // COM255 below.
    const QCommandLineOption port(
        "port",
        "List the COM port DEVICE (COM1 to COM255) as a USB-to-serial adapter, e.g. an "
        "RS-485 converter whose driver names it otherwise. May be given more than once; "
        "the scan chooses the last adapter listed.",
        "DEVICE");
    const QCommandLineOption simulate(
        "simulate",
        "Start a simulated transmitter inside the program and list it as a USB-to-serial "
        "adapter on a free COM number, so that the program finds a device with no "
        "hardware.");
#else
    const QCommandLineOption port(
        "port",
        "List DEVICE as a USB-to-serial adapter (e.g. an RS-485 converter on /dev/ttyS1, "
        "or a pseudo-terminal of kelvane-sim). May be given more than once; the scan "
        "chooses the last adapter listed.",
        "DEVICE");
    const QCommandLineOption simulate(
        "simulate",
        "Start a simulated transmitter inside the program on a pseudo-terminal and list it "
        "as a USB-to-serial adapter, so that the program finds a device with no hardware.");
#endif
    const QCommandLineOption simulateModel(
        "simulate-model",
        "Model of the simulated transmitter: QTR-H (default), QTR-D, QTN-H or a model code "
        "0-255. Implies --simulate.",
        "MODEL");
    const QCommandLineOption reportWindows(
        "report-windows",
        "Print a line on standard output each time a window is shown or hidden "
        "(\"shown TForm2\" when the transmitter screen opens), followed by the place of each "
        "edit field it shows (\"field Edi3 264 556 115 21\": x, y, width and height in the "
        "screen's pixels), for scripts and tests.");
    const QCommandLineOption autoStart(
        "auto-start",
        "Press Start on the Scan screen when the splash hands over to it, as a user would.");
    const QCommandLineOption service(
        "service",
        "For service staff: show the transmitter screen's calibration page (sensor "
        "calibration, output trim, measured value) and its serial number loader, which are "
        "hidden otherwise. The screen still opens on its Configuration page.");
    const QCommandLineOption log(
        "log",
        "Write every request sent to the device and every reply collected, in hex with the "
        "line setting and the time, to FILE (appended), or to standard error for -. For a bug "
        "report; without it nothing is written.",
        "FILE");
    // Options appear in the help text in the order they are added here.
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(autoStart);
    parser.addOption(port);
    parser.addOption(simulate);
    parser.addOption(simulateModel);
    parser.addOption(reportWindows);
    parser.addOption(service);
    parser.addOption(log);

    ProgramOptions options;
    // When no QCoreApplication exists yet, as on the help path in main, the parser writes the
    // "<executable_name>" placeholder, which is replaced with the program name.
    options.helpText = parser.helpText().replace("<executable_name>", "kelvane").toStdString();
    // An unknown option such as "--bogus" or a value-taking option without its value stops parsing
    // here, with the parser's message as the error.
    if (!parser.parse(arguments)) {
        options.error = parser.errorText().toStdString();
        return options;
    }
    // No positional arguments are accepted; only the first is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        options.error =
            "Unexpected argument: " + parser.positionalArguments().first().toStdString();
        return options;
    }
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    // Values keep their command-line order, so the last --port given is the last entry of ports.
    for (const QString& device : parser.values(port)) {
        options.ports.push_back(device.toStdString());
#ifdef _WIN32
        // Each value is kept in ports before it is checked. A name such as "COM256" or
        // "/dev/ttyS1" stops parsing with an error, leaving later options at their defaults.
        if (!portIndexOfName(options.ports.back())) {
            options.error =
                "--port takes a COM port from COM1 to COM255, not " + options.ports.back();
            return options;
        }
#endif
    }
    // The model stays empty when --simulate-model is not given, and giving it alone turns
    // simulation on.
    options.simulateModel = parser.value(simulateModel).toStdString();
    options.simulate = parser.isSet(simulate) || parser.isSet(simulateModel);
    options.reportWindows = parser.isSet(reportWindows);
    options.autoStart = parser.isSet(autoStart);
    options.service = parser.isSet(service);
    // Empty when --log is absent; main treats "-" as standard error.
    options.logPath = parser.value(log).toStdString();
    return options;
}

bool asksForHelp(int argc, char** argv) {
    // Starts at 1 to skip the program name. Only exact matches count, so a form such as "--help=x"
    // is left to the full parser.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
            std::strcmp(argv[i], "--version") == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace kelvane
