// Making a standard installation in an empty folder: the folders the folder record names, every
// table an installation ships with in its current format, the records an installation starts
// with, and the installation's secret key. The demonstration kind adds a small made-up company
// to try the program on. Who may reach an installation's files: data/file_access.h.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zentu::data {

enum class InstallationKind {
    New,  // empty but for the records every installation starts with
    Demo, // the same plus a made-up company: customers, locations, items, kits, lookup codes
};

struct InstallationOptions {
    // The password of the first user, until the company sets up its own users. Kept only as
    // a salted verifier.
    std::string initialPassword = "KB7";
    // Called before each step of the making with the step's name: "folders", "key", "tables",
    // "records", "demo company", "access", "move into place". Tests end the process there, to
    // show that an interrupted making leaves nothing half made where the installation belongs.
    std::function<void(std::string_view step)> beforeStep;
};

// The folders of a standard installation under its root. Every folder record field of the
// installation names one of them as a host path (blank drive, folder beginning with "/").
struct InstallationLayout {
    std::filesystem::path startIn; // root: the folder record DirList
    std::filesystem::path program; // root/apppgms, with appoe, appsubs, apputils, appap, appar
    std::filesystem::path company; // root/Company1/Quillar: the company folder and the key file
    std::filesystem::path control; // .../Control: the workstation record WS and its batches
    std::filesystem::path data;    // .../Data: the company's tables (also shared and inventory)
    std::filesystem::path letters; // .../Data/Letters
    std::filesystem::path history; // root/Company1/History: saved versions of orders
    std::filesystem::path temp;    // root/Temp/WS1: the workstation's scratch tables
    std::filesystem::path keyFile; // .../Quillar/zentu.key, read by the group, not by others

    static InstallationLayout under(const std::filesystem::path& root);
};

// An installation that cannot be made: the root already holds one or anything else, or a
// folder, table or the key file cannot be written. The message says which, in the user's
// words.
class InstallationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes an installation of `kind` in `root` and returns its layout. It is made whole in a
// temporary folder beside `root` (".NAME.making-XXXXXX", so the folder that holds `root` must
// be writable) and only then renamed to `root`: a making that fails, is killed or is cut off by
// a power cut leaves `root` as it was, and the next making removes what a dead one left beside
// it. The installation belongs to the group of `root` when `root` exists (an empty folder made
// beforehand), else to the group its folder is made with. Refuses, changing nothing, when
// `root` holds a folder record already, or holds anything at all.
InstallationLayout makeInstallation(const std::filesystem::path& root, InstallationKind kind,
                                    const InstallationOptions& options = {});

} // namespace zentu::data
