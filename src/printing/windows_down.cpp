#include "printing/windows_down.h"

namespace zentu::printing {

void withWindowsDown(shell::Globals& g, const WindowsDownServices& services,
                     const std::function<void()>& openPrintSet,
                     const std::function<void()>& print) {
    // Down: the order windows, every table, the alternate price files.
    if (services.windows != nullptr) {
        services.windows->release("KytItmFm");
        services.windows->release("AcctFrm");
        if (g.gvNaltoAcct) {
            services.windows->release("NaltoFrm");
        } else {
            services.windows->release("ShipFrm");
            services.windows->release("KytOrdFm");
        }
    }
    g.workAreas().closeAll();
    g.altpricesources = {{}};

    // Up again afterwards, also when the print fails.
    const auto restore = [&g, &services] {
        g.workAreas().closeAll();
        services.openWorkingSet(g);
        if (services.procedures != nullptr) {
            services.procedures->run("MkLkVars");
        }
        if (services.shoForms) {
            services.shoForms();
        }
    };
    try {
        openPrintSet();
        print();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace zentu::printing
