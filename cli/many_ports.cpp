/*
 * Runs one command on several serial ports at once, with one thread per port. It then turns the
 * per-port results into summary lines, a JSON array, saved files and an overall exit status.
 * runOnManyPorts starts a worker for each port that calls runOnePort, and each worker builds its
 * own link and session. Workers share only the run description and, when set, the SharedLines
 * streams, whose mutex keeps each line whole. Text a session prints reaches those streams through
 * ForwardingBuffer, which releases only complete lines with a port prefix. After every worker has
 * joined, the remaining functions read the results in port order.
 */
#include "cli/many_ports.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "device/config_file.h"
#include "device/file_paths.h"
#include "device/port_name_rules.h"
#include "device/register_map.h"
#include "link/dialog_service.h"

namespace kelvane::cli {

namespace {

// The link's set-up messages of one port, kept with that port's errors.
class StreamDialogs final : public DialogService {
  public:
    explicit StreamDialogs(std::ostream& err) : err_(err) {}
    // Every message gets the same "kelvane-cli: " prefix as the program's own errors, which
    // oneLine later strips for the summary.
    void showMessage(const std::string& text) override { err_ << "kelvane-cli: " << text << "\n"; }
    // Errors and messages are written alike, so the stream keeps no distinction between them.
    void showError(const std::string& text) override { showMessage(text); }

  private:
    std::ostream& err_;
};

// Collects what a session prints and forwards each whole line, prefixed, to a shared
// stream, keeping a copy of the lines when asked to.
class ForwardingBuffer final : public std::stringbuf {
  public:
    // Appending (ate): a part of a line left for later is written after, not over.
    ForwardingBuffer(SharedLines& shared, std::string prefix, std::string* kept = nullptr)
        : std::stringbuf(std::ios_base::out | std::ios_base::ate),
          shared_(shared),
          prefix_(std::move(prefix)),
          kept_(kept) {}

  protected:
    // Runs on each flush and sends every complete line held so far, leaving the trailing partial
    // line in the buffer. For example, "a\nb\nc" sends prefix+"a" and prefix+"b", then keeps "c"
    // for later writes to finish.
    int sync() override {
        std::string text = str();
        std::size_t end = text.find('\n');
        // With no complete line yet the buffer is left untouched, so the next write appends to it.
        if (end == std::string::npos) {
            return 0;
        }
        for (; end != std::string::npos; end = text.find('\n')) {
            // The newline is dropped because SharedLines::write adds its own.
            shared_.write(prefix_ + text.substr(0, end));
            // The kept copy keeps each newline, so oneLine can split it into lines again.
            if (kept_ != nullptr) {
                *kept_ += text.substr(0, end + 1);
            }
            text.erase(0, end + 1);
        }
        // Putting the remainder back depends on the ate mode, so later writes land after it.
        str(text);
        return 0;
    }

  private:
    SharedLines& shared_;
    std::string prefix_;
    // Receives a copy of every forwarded line; null when the buffer only forwards.
    std::string* kept_;
};

// A port's messages: kept for its summary line and, when the run has a shared error
// stream, written there at once, each line after "PORT: ".
class PortErrors final : public std::ostream {
  public:
    // With a shared stream, text goes through a ForwardingBuffer that also copies each line into
    // kept_; without one, it only accumulates in own_.
    PortErrors(SharedLines* shared, const std::string& port) : std::ostream(nullptr) {
        if (shared != nullptr) {
            forward_ = std::make_unique<ForwardingBuffer>(*shared, port + ": ", &kept_);
            rdbuf(forward_.get());
            setf(std::ios::unitbuf);  // every whole line goes out as it is written
        } else {
            rdbuf(&own_);
        }
    }
    std::string text() {
        // Flushing moves complete lines still buffered into kept_ before it is read.
        flush();
        return forward_ ? kept_ : own_.str();
    }

  private:
    std::string kept_;
    std::stringbuf own_;
    // Declared after kept_ so it is destroyed first, since it holds a pointer to kept_; it is null
    // when the run has no shared error stream.
    std::unique_ptr<ForwardingBuffer> forward_;
};

// Joins the non-empty lines of text with "; ", after removing a leading "kelvane-cli: " from each.
// For example, "kelvane-cli: no reply\n\nretry\n" becomes "no reply; retry".
std::string oneLine(const std::string& text) {
    std::string line;
    std::istringstream lines(text);
    std::string part;
    while (std::getline(lines, part)) {
        if (part.rfind("kelvane-cli: ", 0) == 0) {
            // 13 is the length of "kelvane-cli: ".
            part.erase(0, 13);
        }
        if (!part.empty()) {
            line += (line.empty() ? "" : "; ") + part;
        }
    }
    return line;
}

// Runs the command on one port with its own link and session, then gathers the status, identity
// and what was printed. Output goes to the shared stream after "PORT," when the run has one;
// otherwise it goes to ownOut, which becomes result.out.
PortResult runOnePort(const ManyPortsRun& run, const std::string& device) {
    PortResult result;
    result.port = device;
    PortErrors err(run.sharedErr, device);
    std::ostringstream ownOut;
    std::unique_ptr<SharedLineStream> sharedOut;
    if (run.sharedOut != nullptr) {
        sharedOut = std::make_unique<SharedLineStream>(*run.sharedOut, device + ",");
    }
    std::ostream& out = sharedOut ? static_cast<std::ostream&>(*sharedOut) : ownOut;

    // The run's open callback supplies the port, plus the pause, clock and traffic log that the
    // session uses.
    const OpenedPort opened = run.open(device);
    StreamDialogs dialogs(err);
    Link link(*opened.port, dialogs);
    link.setPace(run.pace);
    link.setObserver(opened.log);
    link.OpenDevice(device, 0);
    // A port that did not open never reaches the command; it fails with kDeviceFailed and
    // openProblem's reason.
    if (!link.portOpen()) {
        err << "kelvane-cli: cannot open " << device << ": "
            << openProblem(opened.port->lastOpenFailure()) << "\n";
        result.status = kDeviceFailed;
    } else {
        TransmitterSession session(link, device, out, err, opened.pause, opened.now);
        // With a shared CSV stream, the session adds the port as its own column.
        if (run.sharedOut != nullptr) {
            session.setCsvPortColumn();
        }
        result.status = run.command(session);
        // The identity is taken even after a failed command, so the summary can still show the
        // model and serial number.
        result.identity = session.identity();
        link.ClosePort();
    }
    // Both streams are flushed before they are read, so complete lines have reached the shared
    // streams and the kept copy.
    out.flush();
    err << std::flush;
    result.out = ownOut.str();
    result.err = err.text();
    return result;
}

}  // namespace

SharedLineStream::SharedLineStream(SharedLines& shared, std::string prefix)
    : std::ostream(nullptr),
      buffer_(std::make_unique<ForwardingBuffer>(shared, std::move(prefix))) {
    // The stored stringbuf pointer is a ForwardingBuffer with no kept copy.
    rdbuf(buffer_.get());
}

SharedLineStream::~SharedLineStream() {
    // std::ostream's destructor does not flush, so complete lines still buffered would otherwise
    // never be forwarded.
    flush();
}

// Strips a leading "/dev/", turns both slash kinds into '-', then drops leading dashes; a name
// with nothing else left becomes "port". For example, "//x" becomes "--x", which becomes "x".
std::string portFileName(const std::string& port) {
    std::string name = port.rfind("/dev/", 0) == 0 ? port.substr(5) : port;
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), '\\', '-');
    const std::size_t first = name.find_first_not_of('-');
    return first == std::string::npos ? "port" : name.substr(first);
}

void SharedLines::write(const std::string& line) {
    // The lock covers both the write and the flush, so each line reaches the stream whole and is
    // never interleaved with another worker's.
    const std::lock_guard<std::mutex> lock(mutex_);
    out_ << line << "\n";
    out_.flush();
}

std::vector<PortResult> runOnManyPorts(const ManyPortsRun& run) {
    // The results are sized up front so each worker writes only its own index without a lock, and
    // the result order follows run.ports whatever order the workers finish in.
    std::vector<PortResult> results(run.ports.size());
    std::vector<std::thread> workers;
    workers.reserve(run.ports.size());
    for (std::size_t i = 0; i < run.ports.size(); ++i) {
        // Capturing by reference holds because every worker is joined before this function
        // returns.
        workers.emplace_back([&run, &results, i] {
            try {
                results[i] = runOnePort(run, run.ports[i]);
            } catch (const std::exception& error) {
                // One port's failure never ends the others.
                const std::string message = std::string("kelvane-cli: ") + error.what();
                // The exception is reported on the shared error stream at once, with the same
                // "PORT: kelvane-cli: " form that runOnePort's messages take.
                if (run.sharedErr != nullptr) {
                    run.sharedErr->write(run.ports[i] + ": " + message);
                }
                // The result has no identity and no output, and its error ends in a newline like
                // runOnePort's.
                results[i] =
                    PortResult{run.ports[i], kDeviceFailed, std::nullopt, "", message + "\n"};
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return results;
}

// A failing port's outcome is "FAILED: " followed by its output and then its errors, joined with
// "; ". For example, no output and err "kelvane-cli: no reply\n" give "FAILED: no reply".
std::string summaryLine(const PortResult& result) {
    // A null model name, like a missing identity, shows as "-".
    const char* model = result.identity ? regmap::modelName(result.identity->modelCode) : nullptr;
    const std::string serial =
        result.identity ? std::to_string(result.identity->serialNumber) : std::string("-");
    std::string outcome = oneLine(result.out);
    if (result.status != kSuccess) {
        const std::string problem = oneLine(result.err);
        outcome = outcome.empty() ? "FAILED: " + problem
                                  : "FAILED: " + outcome + (problem.empty() ? "" : "; " + problem);
    }
    return result.port + "\t" + (model != nullptr ? model : "-") + "\t" + serial + "\t" + outcome;
}

std::string problemOf(const PortResult& result) {
    return oneLine(result.err);
}

// A successful port contributes the JSON it printed, and a failed one contributes a failedReadJson
// object carrying its problem.
std::string readArrayJson(const std::vector<PortResult>& results) {
    std::string array = "[";
    for (const PortResult& result : results) {
        const std::string entry =
            result.status == kSuccess ? result.out : failedReadJson(result.port, problemOf(result));
        // array.size() > 1 once any entry follows "[", so only the first entry lacks a comma.
        // Trailing newlines are trimmed, and an entry of only newlines becomes empty because npos
        // + 1 wraps to 0.
        array +=
            (array.size() > 1 ? ",\n" : "\n") + entry.substr(0, entry.find_last_not_of('\n') + 1);
    }
    return array + "\n]\n";
}

void saveEachRead(std::vector<PortResult>& results, const std::string& folder) {
    std::error_code error;
    // A folder-creation error is not checked here; it shows up when each file fails to open.
    std::filesystem::create_directories(pathFromUtf8(folder), error);
    for (PortResult& result : results) {
        // Failed ports keep their output and error unchanged.
        if (result.status != kSuccess) {
            continue;
        }
        const std::string path = folder + "/" + portFileName(result.port) + ".json";
        std::ofstream file(pathFromUtf8(path));
        file << result.out;
        file.close();
        // A successful write replaces the JSON with where it went; a failed one clears it so the
        // summary shows only the error.
        result.out = file ? "written to " + path : "";
        if (!file) {
            result.status = kBadInput;
            result.err = "cannot write " + path;
        }
    }
}

// Takes the largest status, so larger codes must mean worse outcomes; an empty list gives
// kSuccess.
int overallStatus(const std::vector<PortResult>& results) {
    int status = kSuccess;
    for (const PortResult& result : results) {
        status = std::max(status, result.status);
    }
    return status;
}

std::string openProblem(OpenFailure failure) {
    switch (failure) {
        case OpenFailure::PermissionDenied:
            return std::string("permission denied. ") + kDialoutFix;
        case OpenFailure::Busy:
            return std::string("it is in use by another program") + kBusyAdvice;
        case OpenFailure::Absent:
        case OpenFailure::None:
            break;
    }
    // Absent, None and any value the switch does not name all end here.
    return "no such serial device";
}

}  // namespace kelvane::cli
