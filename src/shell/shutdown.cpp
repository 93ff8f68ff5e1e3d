#include "shell/shutdown.h"

#include <chrono>

namespace zentu::shell {

namespace {

using namespace std::chrono_literals;

bool leavingProgramNote(Globals& g) {
    return g.dialogs().wait({"Leaving Program", 10s, true, false});
}

void closeCashTable(Globals& g) {
    if (g.workAreas().find("CashTrns")) {
        g.workAreas().close("CashTrns");
    }
}

// Everything of the program that the host shows goes: windows, key traps, the menu bar.
void releaseHost(Globals& g) {
    if (ApplicationHost* host = g.host()) {
        host->releaseAllWindows();
        host->removeKeyTraps();
        host->restoreDefaultMenuBar();
    }
}

} // namespace

bool shutdown(Globals& g) {
    // 1. The question, once the globals exist.
    bool leave = true;
    if (g.declared()) {
        leave = g.dialogs().ask("End " + g.gvAppName + " requested.", {"Leave now?"}) ==
                platform::Answer::Yes;
    }

    // 2. The early exit while start-up runs: whatever the answer, unless a key breaks in.
    if (!g.declared() || !g.gvShutdownReady) {
        if (!leavingProgramNote(g)) {
            throw ProgramEnd{0};
        }
        if (g.host()) {
            g.host()->developerBreak();
        }
    }

    // 3. Stay.
    if (!leave) {
        return false;
    }

    // 4. Leave, in every mode.
    if (ApplicationHost* host = g.host()) {
        host->clearMainWindow();
        if (g.gvScreenWidthIn && g.gvScreenHeightIn) {
            host->resizeMainWindow(*g.gvScreenWidthIn, *g.gvScreenHeightIn);
        }
    }
    g.errorHandler = nullptr;

    if (g.devmode) {
        // 6. Developer mode also drops every table and global before it stops.
        g.dialogs().wait(
            {"Ending may be without doing TestAndEnd because of DevMode.", {}, false, true});
        g.pause(1500ms);
        g.dialogs().removeNote();
        closeCashTable(g);
        g.workAreas().closeAll();
        g.releaseGlobals();
    } else {
        // 5. Normal mode.
        closeCashTable(g);
    }
    releaseHost(g);
    g.closeRequestHandler = nullptr;
    throw ProgramEnd{0};
}

void Nothing(Globals&) {}

void TestandEnd(Globals& g) {
    if (!g.nochanges && g.settleWorkingOrder && !g.settleWorkingOrder(g)) {
        return;
    }
    shutdown(g);
}

void StErrOut(Globals& g, const std::string& message) {
    g.dialogs().ok("", {message});
    g.workAreas().closeAll();
    g.releaseGlobals();
    releaseHost(g);
    g.errorHandler = nullptr;
    g.closeRequestHandler = nullptr;
    leavingProgramNote(g);
    throw ProgramEnd{1};
}

} // namespace zentu::shell
