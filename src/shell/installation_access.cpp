/*
 * Collects the installation's folders, has the access to their files brought in line and then
 * tries the key file; a refusal goes to StErrOut, an unusable key only to a message.
 */
#include "shell/installation_access.h"

#include "data/file_access.h"
#include "data/secrets.h"
#include "shell/folders.h"
#include "shell/shutdown.h"

#include <filesystem>
#include <vector>

namespace zentu::shell {

void bringInstallationAccessInLine(Globals& g) {
    std::vector<std::filesystem::path> folders;
    for (const std::string* folder :
         {&g.pgmdir, &g.ctrldir, &g.datadir, &g.tempdir, &g.shareddir, &g.LSharedDir}) {
        folders.push_back(g.paths().resolve(*folder));
    }
    folders.push_back(historyFolder(g)); // the order snapshots

    const std::filesystem::path keyFile = data::secretKeyFile(g.paths().resolve(g.datadir));
    if (const std::optional<std::string> refused =
            data::bringAccessInLine(g.paths().startIn(), folders, keyFile)) {
        StErrOut(g, *refused);
    }
    try {
        // The loaded key is thrown away: this is a trial, made after the access step because a key
        // file open to others is refused too.
        data::SecretKey::load(keyFile);
    } catch (const data::SecretError& error) {
        g.dialogs().ok(kKeyFileTitle, {error.what()});
    }
}

} // namespace zentu::shell
