// Program entry: the command line, the windows in their creation order, the splash
// shown when the message loop starts, and the loop that ends when the main window
// (the splash, shown or hidden) is closed.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/options.h"
#include "app/program_windows.h"
#include "app/system_ports.h"
#include "app/window_report.h"
#include "device/file_paths.h"
#include "kelvane_version.h"
#include "link/link.h"
#include "link/link_traffic_log.h"
#include "link/program_state.h"
#include "ui/plain_face.h"
#include "ui/qt_dialogs.h"
#ifdef _WIN32
#include "platform/windows/console.h"
#include "platform/windows/running_instance.h"
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
    kelvane::attachParentConsole();
    kelvane::holdRunningInstanceMutex();
#endif
    if (kelvane::asksForHelp(argc, argv)) {
        // Before any window system is needed.
        QStringList arguments;
        for (int i = 0; i < argc; ++i) {
            arguments << QString::fromLocal8Bit(argv[i]);
        }
        const kelvane::ProgramOptions asked = kelvane::parseOptions(arguments);
        if (asked.version) {
            std::printf("kelvane %s\n", KELVANE_VERSION_TEXT);
        } else {
            std::fputs(asked.helpText.c_str(), stdout);
        }
        return 0;
    }
    // Built only after the help path, so that printing help or the version needs no window system.
    QApplication application(argc, argv);
    QApplication::setApplicationName("Kelvane");
    kelvane::usePlainFaceForSystemFont();
    // Every window's title bar and task-bar button: the program's icon in each size.
    QIcon icon;
    // Six sizes are added to one icon from the resources, e.g. ":/kelvane/icons/kelvane-48.png",
    // and Qt picks the size each place needs.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QString(":/kelvane/icons/kelvane-%1.png").arg(size));
    }
    QApplication::setWindowIcon(icon);
    // Hiding the last visible window (the splash hides itself) must not end the run;
    // only closing the main window does.
    QApplication::setQuitOnLastWindowClosed(false);

    const kelvane::ProgramOptions options = kelvane::parseOptions(QApplication::arguments());
    // Bad usage exits with status 2, the error line followed by a blank line and the full help.
    if (options.error) {
        std::fprintf(stderr, "kelvane: %s\n\n%s", options.error->c_str(), options.helpText.c_str());
        return 2;
    }
    // Reached only when the parser sees help in a form that the exact-string scan in asksForHelp
    // did not match.
    if (options.help) {
        std::fputs(options.helpText.c_str(), stdout);
        return 0;
    }

    try {
        kelvane::SystemPorts system;
        std::string error;
        // Any failure to set up the ports ends the run with status 1 before a window exists.
        if (!system.start(options, error)) {
            std::fprintf(stderr, "kelvane: %s\n", error.c_str());
            return 1;
        }
        if (options.simulate) {
            std::printf("simulated transmitter on %s\n", system.simulatedDevice().c_str());
            // Flushed so that a script reading standard output gets the device name before the
            // message loop starts.
            std::fflush(stdout);
        }

        kelvane::QtDialogs dialogs;
        kelvane::Link link(system.port(), dialogs);
        std::ofstream logFile;
        std::unique_ptr<kelvane::LinkTrafficLog> trafficLog;
        // An empty path means no log, "-" means standard error, and any other path is a file
        // opened for appending; a file that cannot be opened ends the run with status 2.
        if (!options.logPath.empty()) {
            if (options.logPath != "-") {
                logFile.open(kelvane::pathFromUtf8(options.logPath), std::ios::app);
                if (!logFile) {
                    std::fprintf(stderr, "kelvane: cannot write the log %s\n",
                                 options.logPath.c_str());
                    return 2;
                }
            }
            trafficLog = std::make_unique<kelvane::LinkTrafficLog>(
                options.logPath == "-" ? std::cerr : logFile);
            link.setObserver(trafficLog.get());
        }
        kelvane::ProgramState state;
        // The meter callback captures system by reference, so it is only valid inside this try
        // block. The windows and the report are declared after the link and the log, so they are
        // destroyed before them.
        kelvane::ProgramWindows windows({link, state, dialogs, system.names(),
                                         [] { QCoreApplication::quit(); }, options.autoStart,
                                         [&system] { return system.simulatedMeter(); }});
        // The service pages are switched on or off before any window is shown.
        windows.form2().setServiceAccess(options.service);
        std::unique_ptr<kelvane::WindowReport> report;
        if (options.reportWindows) {
            // Created before the first show, so that the splash's own show is reported as well.
            report = std::make_unique<kelvane::WindowReport>(windows.all(), stdout);
        }
        // Quitting on the last closed window is off, so exec returns only when the quit callback
        // given to the windows runs. Its result is not used, and main returns 0.
        windows.form8().show();
        application.exec();
    } catch (const std::exception& error) {
        // An exception from setup or from the loop is shown in a message box, and the run still
        // ends with status 0.
        QMessageBox::critical(nullptr, QApplication::applicationName(), error.what());
    }
    return 0;
}
