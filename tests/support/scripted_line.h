// A scripted device beside the program's link, in memory, on a virtual clock: the line
// the tests of single exchanges start from. Nothing is attached or opened yet, so that
// each test attaches `device` under the name it needs.
#pragma once

#include "link/dialog_service.h"
#include "link/in_memory_port.h"
#include "link/link.h"
#include "tests/support/scripted_peer.h"

namespace kelvane::testing {

struct ScriptedLine {
    VirtualClock clock;
    InMemoryPort port{clock};
    RecordingDialogs dialogs;
    Link link{port, dialogs};
    ScriptedPeer device;
};

}  // namespace kelvane::testing
