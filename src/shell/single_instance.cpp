#include "shell/single_instance.h"

#include "data/control.h"
#include "engine/errors.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "shell/error_handler.h"
#include "shell/shutdown.h"

namespace zentu::shell {

void holdSingleInstance(Globals& g) {
    try {
        engine::SelectionGuard keepSelection(g.workAreas());
        auto store = engine::Store::open(g.paths().resolve(g.tempdir), false);
        g.workAreas().use(store, data::MiscData::kTable, engine::UseMode::Exclusive,
                          engine::Buffering::None, "miscdata");
    } catch (const engine::EngineError&) {
        OnlyOne(g);
    } catch (const platform::PathRefused&) {
        OnlyOne(g);
    }
    g.errorHandler = errproc1;
}

void OnlyOne(Globals& g) {
    g.dialogs().ok("Note.", {"Program is already running.", "Cannot be started a second time."});
    g.errorHandler = nullptr;
    try {
        shutdown(g);
    } catch (const ProgramEnd&) {
        // Ending is what this copy must do; it ends below with the refusal's exit code.
    }
    throw ProgramEnd{1};
}

} // namespace zentu::shell
