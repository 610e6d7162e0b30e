// cloudemu: the cloud player service on the loopback address, for runs of the game and tests without the
// network. It stops by itself at its bounds, so a test or a CI run never leaves it behind.
#include <iostream>
#include <string>

#include "lib/ToolArgs.h"
#include "lib/cloudemu/Emulator.h"

namespace {

constexpr const char* kUsage =
    R"(usage: cloudemu [--port P] [--faults FILE] [--title ID] [--max-requests N] [--max-seconds S]
Serves the cloud player service's REST protocol (LoginWithFacebook, GetUserData, UpdateUserData,
UpdatePlayerStatistics, GetLeaderboard) on http://127.0.0.1:P/Client/..., with the accounts in memory, and
prints "listening on 127.0.0.1:PORT" once it listens. Point the game at it with a services file whose
"cloud" section says {"service": "http", "baseUrl": "http://127.0.0.1:PORT", "titleId": "..."}.

options:
  --port P           the port (default 0: a free one, printed)
  --faults FILE      faults to inject: {"faults": [{"operation": "GetUserData", "kind": "http500", "times": 1}]}
                     operation: one of the five or "*"; kind: refuse, timeout, http500, throttle, malformed,
                     mistyped, oversize, expired, foreign; times: calls it applies to (left out: every call)
  --title ID         refuse logins for another title id
  --timeout-delay S  how long a "timeout" fault holds its answer (default 30)
  --max-requests N   stop after N requests (default 1000)
  --max-seconds S    stop after S seconds (default 600)
  --help             this text
)";

}  // namespace

// Options are read in full before the emulator is built from them, and faults are handed over
// before start(), so even the first request can meet one. RunTool turns what the body throws into
// the exit status: 2 for a UsageError, 1 for other exceptions.
int main(int argc, char** argv) {
    return content::RunTool("cloudemu", [&] {
        content::ArgReader args(argc, argv);
        cloudemu::Options options;
        // Both bounds are set before parsing, so a run without options still ends; the options can
        // change them but accept nothing below 1.
        options.maxRequests = 1000;
        options.maxSeconds = 600;
        std::string faults;
        // Each pass takes an option's name, and value() or integer() then takes the next argument
        // whatever it looks like: "--title --help" sets the title to "--help".
        while (!args.done()) {
            const std::string option = args.take();
            if (option == "--help") {
                std::cout << kUsage;
                return 0;
            } else if (option == "--port") {
                options.port = static_cast<int>(args.integer(option, 0, 65535));
            } else if (option == "--faults") {
                faults = args.value(option);
            } else if (option == "--title") {
                options.titleId = args.value(option);
            } else if (option == "--timeout-delay") {
                // Whole seconds only: "1.5" is refused as not an integer, with status 2.
                options.timeoutSeconds = static_cast<double>(args.integer(option, 1, 3600));
            } else if (option == "--max-requests") {
                options.maxRequests = args.integer(option, 1, 100000000);
            } else if (option == "--max-seconds") {
                options.maxSeconds = static_cast<double>(args.integer(option, 1, 86400));
            } else {
                throw content::UsageError("unknown option " + option + " (see --help)");
            }
        }
        cloudemu::Emulator emulator(options);
        // The file is read only once the whole command line has passed, so an unreadable one gives
        // status 1, not 2. A repeated --faults keeps the last path.
        if (!faults.empty())
            for (const auto& [operation, fault] : cloudemu::readFaults(content::ReadTextFile(faults)))
                emulator.fault(operation, fault);
        const int port = emulator.start();
        // std::endl flushes, so a script reading through a pipe gets the port before wait()
        // blocks; with --port 0 it learns the chosen port here.
        std::cout << "listening on 127.0.0.1:" << port << std::endl;
        emulator.wait();
        std::cout << "stopped" << std::endl;
        return 0;
    });
}
