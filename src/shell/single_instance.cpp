#include "shell/single_instance.h"

#include "data/control.h"
#include "engine/errors.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "shell/error_handler.h"
#include "shell/shutdown.h"

#include <filesystem>
#include <system_error>

namespace zentu::shell {

namespace {

// The file a store keeps its tables in, as the engine names it in every folder.
constexpr std::string_view kStoreFile = "zentu.db";

} // namespace

void holdSingleInstance(Globals& g) {
    const std::filesystem::path folder = g.paths().resolve(g.tempdir);
    try {
        engine::SelectionGuard keepSelection(g.workAreas());
        auto store = engine::Store::open(folder, false);
        g.workAreas().use(store, data::MiscData::kTable, engine::UseMode::Exclusive,
                          engine::Buffering::None, "miscdata");
    } catch (const engine::TableInUse&) {
        OnlyOne(g);
    } catch (const engine::EngineError& failure) {
        // Not another copy: the scratch record cannot be had at all, and the user must be told
        // why, or a workstation with a lost or broken temp folder would look busy for ever.
        const std::filesystem::path file = folder / kStoreFile;
        std::error_code error;
        const bool missing =
            failure.number() == engine::kErrTableMissing || !std::filesystem::exists(file, error);
        if (missing)
            StErrOut(g,
                     "The workstation's scratch record MiscData is missing from the temp folder " +
                         folder.string() + ".");
        StErrOut(g, "The workstation's temp data file " + file.string() +
                        " is damaged and cannot be read.");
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
