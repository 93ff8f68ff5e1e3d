/*
 * Checks how setdirs turns one folder record into the program's folder globals, and how
 * applyInventoryFolderRule picks the inventory folder. For setdirs, a test builds a one-record
 * DirList with openDirList, leaves it open in the work areas, runs the call and compares the
 * globals it left behind. The table of cases also compares the dialog transcript, because a
 * missing folder is reported to the user and replaced by the data folder. The inventory tests skip
 * the record and put shareddir into the globals directly.
 */
#include "spine_fixture.h"

#include "data/control.h"
#include "engine/store.h"
#include "engine/work_areas.h"
#include "shell/folders.h"

#include <algorithm>
#include <map>

namespace zentu::shell {
namespace {

using fixture::exitCodeOf;
namespace DirList = data::DirList;

class FoldersTest : public fixture::SpineTest {
protected:
    // Opens a DirList of one record with `fields` set, selected on that record. Without
    // `withLocalShared` the table lacks lshareddrv and lshareddir, as older folder records do.
    void openDirList(const std::map<std::string_view, std::string>& fields,
                     bool withLocalShared = true) {
        // Fields are dropped from this local definition before createTable, so the table really
        // lacks the columns instead of holding them blank.
        engine::TableDef def = DirList::definition();
        if (!withLocalShared) {
            std::erase_if(def.fields, [](const engine::FieldDef& f) {
                return f.name == DirList::lshareddrv || f.name == DirList::lshareddir;
            });
        }
        auto store = engine::Store::open(startIn());
        // Cases share one start folder, so the table of the previous case has to go before
        // createTable. That relies on setdirs having closed it, which the table of cases checks.
        if (store->hasTable(DirList::kTable)) {
            store->eraseTable(DirList::kTable);
        }
        store->createTable(def);
        // The table stays open in the work areas after this method returns. Fields not named in
        // `fields` keep the blank value appendBlank gave them, so an empty map means an all-blank
        // record.
        engine::OpenTable& table = g->workAreas().use(store, DirList::kTable);
        table.appendBlank();
        for (const auto& [field, value] : fields) {
            table.replace(field, engine::Value(value));
        }
    }

    // Joins the globals into one string, so a mismatch shows them all together. A current drive of
    // ' ' prints as "current drive= ".
    std::string folders() const {
        return "pgmdir=" + g->pgmdir + "\nctrldir=" + g->ctrldir + "\ndatadir=" + g->datadir +
               "\ntempdir=" + g->tempdir + "\nshareddir=" + g->shareddir +
               "\nLSharedDir=" + g->LSharedDir +
               "\ncurrent drive=" + std::string(1, g->paths().currentDrive()) + "\n";
    }
};

TEST_F(FoldersTest, SetdirsDerivesTheFolderGlobals) {
    folder.make("ddrive/Shared");
    struct Case {
        const char* name;
        std::map<std::string_view, std::string> fields;
        const char* expected;
        const char* notes;
    };
    const Case cases[] = {
        {"all blank: the defaults",
         {},
         "pgmdir=\\zentu\\apppgms\\\nctrldir=\ndatadir=data\\\ntempdir=data\\temp\\\n"
         "shareddir=data\\\nLSharedDir=data\\\ncurrent drive= \n",
         ""},
        {"control drive made current, control folder without it",
         {{DirList::ctrldrv, "d"}, {DirList::ctrldir, "\\ctrl\\  "}},
         "pgmdir=\\zentu\\apppgms\\\nctrldir=\\ctrl\\\ndatadir=data\\\ntempdir=data\\temp\\\n"
         "shareddir=data\\\nLSharedDir=data\\\ncurrent drive=D\n",
         ""},
        {"drives in front of program, data and temp folders",
         {{DirList::pgmdrv, "C"},
          {DirList::pgmdir, "\\zentu\\apppgms\\"},
          {DirList::datadrv, "D"},
          {DirList::datadir, "\\co1\\data\\"},
          {DirList::tempdir, "\\co1\\temp\\"}},
         "pgmdir=C:\\zentu\\apppgms\\\nctrldir=\ndatadir=D:\\co1\\data\\\ntempdir=\\co1\\temp\\\n"
         "shareddir=D:\\co1\\data\\\nLSharedDir=D:\\co1\\data\\\ncurrent drive= \n",
         ""},
        {"shared folder without a drive is not tested",
         {{DirList::shareddir, "\\nowhere\\"}},
         "pgmdir=\\zentu\\apppgms\\\nctrldir=\ndatadir=data\\\ntempdir=data\\temp\\\n"
         "shareddir=\\nowhere\\\nLSharedDir=data\\\ncurrent drive= \n",
         ""},
        {"shared folder with its drive, present (any case)",
         {{DirList::shareddrv, "D"}, {DirList::shareddir, "  \\shared\\"}},
         "pgmdir=\\zentu\\apppgms\\\nctrldir=\ndatadir=data\\\ntempdir=data\\temp\\\n"
         "shareddir=D:\\shared\\\nLSharedDir=data\\\ncurrent drive= \n",
         ""},
        {"shared folder with its drive, missing",
         {{DirList::datadir, "\\co1\\data\\"},
          {DirList::shareddrv, "C"},
          {DirList::shareddir, "\\shared\\"}},
         "pgmdir=\\zentu\\apppgms\\\nctrldir=\ndatadir=\\co1\\data\\\ntempdir=data\\temp\\\n"
         "shareddir=\\co1\\data\\\nLSharedDir=\\co1\\data\\\ncurrent drive= \n",
         "note Shared folder C:\\shared\\ not found. (500 ms) -> no key\n"
         "note Temporarily setting SHARED folder to DATA folder. (500 ms) -> no key\n"},
        {"local shared folder without a drive, trimmed",
         {{DirList::lshareddir, "  \\seqnums\\  "}},
         "pgmdir=\\zentu\\apppgms\\\nctrldir=\ndatadir=data\\\ntempdir=data\\temp\\\n"
         "shareddir=data\\\nLSharedDir=\\seqnums\\\ncurrent drive= \n",
         ""},
        {"leading blanks stay on the data folder but not on the local shared one",
         {{DirList::datadir, "  \\co1\\data\\"}},
         "pgmdir=\\zentu\\apppgms\\\nctrldir=\ndatadir=  \\co1\\data\\\ntempdir=data\\temp\\\n"
         "shareddir=  \\co1\\data\\\nLSharedDir=\\co1\\data\\\ncurrent drive= \n",
         ""},
        {"local shared folder with its drive, missing",
         {{DirList::lshareddrv, "C"}, {DirList::lshareddir, "\\seqnums\\"}},
         "pgmdir=\\zentu\\apppgms\\\nctrldir=\ndatadir=data\\\ntempdir=data\\temp\\\n"
         "shareddir=data\\\nLSharedDir=data\\\ncurrent drive= \n",
         "note Local Shared folder C:\\seqnums\\ not found. (500 ms) -> no key\n"
         "note Temporarily setting LOCAL SHARED folder to DATA folder. (500 ms) -> no key\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clearTranscript();
        // The case with a control drive leaves D current. Without this reset, the cases after it
        // would print D where they expect a blank.
        g->paths().setCurrentDrive(' ');
        openDirList(c.fields);
        setdirs(*g);
        EXPECT_EQ(folders(), c.expected);
        EXPECT_EQ(dialogs.transcript(), c.notes);
        // setdirs has to close the folder table itself; the next round erases and recreates it.
        EXPECT_EQ(g->workAreas().find(DirList::kTable), nullptr);
    }
}

TEST_F(FoldersTest, OlderFolderRecordWithoutLocalSharedFields) {
    // The data folder is set to something other than the default data\, so the result shows that
    // LSharedDir followed it when its own fields do not exist.
    openDirList({{DirList::datadir, "\\co1\\data\\"}}, false);
    setdirs(*g);
    EXPECT_EQ(g->LSharedDir, "\\co1\\data\\");
}

TEST_F(FoldersTest, FolderThatClimbsOutIsRefused) {
    // The drive matters: a shared folder without one is not tested for existence. With D: in
    // front, the path has to be resolved, and its two upward steps must end in an exception, not
    // in the fallback to the data folder.
    openDirList({{DirList::shareddrv, "D"}, {DirList::shareddir, "\\..\\..\\etc\\"}});
    EXPECT_THROW(setdirs(*g), platform::PathRefused);
}

TEST_F(FoldersTest, InventoryFolderRule) {
    struct Case {
        const char* name;
        const char* shareddir;
        bool shareInventory;
        const char* expected;
    };
    // The last row has a blank on each side and no closing backslash: " D:\shared " must come out
    // as D:\shared\, trimmed first and then completed.
    const Case cases[] = {
        {"inventory in the data folder", "D:\\shared\\", false, "data\\"},
        {"shared inventory", "D:\\shared\\", true, "D:\\shared\\"},
        {"shared folder without its backslash gets one", " D:\\shared ", true, "D:\\shared\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->shareddir = c.shareddir;
        applyInventoryFolderRule(*g, c.shareInventory, false);
        EXPECT_EQ(g->IDataDir, c.expected);
    }
    // The transcript is not cleared between rows, so this one check covers all three.
    EXPECT_EQ(dialogs.transcript(), "");
}

TEST_F(FoldersTest, SharedInventoryAndMultiSiteEndTheProgram) {
    // Sharing alone is accepted in the test above; here both flags are true. exitCodeOf turns the
    // end of the program into a value, so the test goes on and can read the message shown before
    // it.
    EXPECT_EQ(exitCodeOf([&] { applyInventoryFolderRule(*g, true, true); }), 1);
    EXPECT_EQ(dialogs.transcript(),
              "message \"Must stop program.\" [Ok] Conflict between Share Inventory and Multi-Site "
              "operations. Cannot be both! -> Ok\n");
}

} // namespace
} // namespace zentu::shell
