/*
 * Runs the three procedures for orders that did not post against tables in a temporary folder, and
 * compares their table rows, dialog transcript and log with expected text. The fixture opens the
 * stores and work areas and fills the services with callbacks. One of them keeps the view that
 * _s0j08mapn opens, so a test can step through it afterwards. Both recording windows and the
 * callbacks write to one shared log, so it also shows the order in which they were called. Tests
 * clear the log and the transcript before a step they want to see alone.
 */
#include "posting/no_post.h"

#include "data/control.h"
#include "data/orders.h"
#include "data/posting.h"
#include "platform/scripted_dialogs.h"
#include "posting_fixture.h"
#include "shell/procedure_registry.h"
#include "ui/window_registry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace zentu::posting::test {
namespace {

namespace d = data;
namespace T = data::ToPost;
namespace Hdr = data::Order;
using engine::Value;
using platform::Answer;

// A window that records what procedures ask of it.
class RecordingWindow : public ui::ProgramWindow {
public:
    // The log is held by reference, so it must outlive the window. The name is put before each
    // logged entry, which keeps two windows on one log apart.
    explicit RecordingWindow(std::vector<std::string>& log, std::string name)
        : m_log(log), m_name(std::move(name)) {}
    void show() override {}
    void hide() override {}
    void activate() override { m_log.push_back(m_name + " forward"); }
    void refresh() override {}
    void move(ui::WindowPosition) override {}
    ui::WindowPosition position() const override { return {}; }
    bool isShown() const override { return true; }
    void focusControl(std::string_view control) override {
        m_log.push_back(m_name + " focus " + std::string(control));
    }
    void setIcon(const std::string&) override {}
    void release() override {}

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// A data folder with orders 0000100, 0000200 and 0000300 (terms NET 30, batch 007), a posting
// list in which 0000100 and 0000300 did not post and 0000200 is to be posted, and the carton
// file of the control folder with two cartons of 0000300.
class NotPosted : public ::testing::Test {
protected:
    void SetUp() override {
        m_root.make("data");
        m_root.make("temp");
        m_root.make("control/batches");
        g = std::make_unique<shell::Globals>(dialogs, platform::Environment(), m_root.path());
        g->KytOEGV();
        // The folder settings are given after KytOEGV, so these values are the ones in force when
        // a procedure runs.
        g->datadir = "data\\";
        g->tempdir = "temp\\";
        g->ctrldir = "control\\";
        data = engine::Store::open(m_root.path() / "data");
        temp = engine::Store::open(m_root.path() / "temp");
        cartons = engine::Store::open(m_root.path() / "control" / "batches");
        data->createTable(d::Order::definition());
        data->createTable(T::definition());
        temp->createTable(d::MiscData::definition());
        temp->createTable(d::TmpOrder::definition());
        cartons->createTable(d::carton::definition());
        auto& areas = g->workAreas();
        auto& order = areas.use(data, Hdr::kTable, engine::UseMode::Shared);
        for (const char* number : {"0000100", "0000200", "0000300"})
            order.append({{std::string(Hdr::ordernumbr), number},
                          {std::string(Hdr::terms), "NET 30"},
                          {std::string(Hdr::batchnum), "007"}});
        // The blank row matters: held() reads heldordnum from the current row of this table.
        areas.use(temp, d::MiscData::kTable, engine::UseMode::Exclusive).appendBlank();
        areas.use(temp, d::TmpOrder::kTable, engine::UseMode::Exclusive);
        engine::OpenTable list(data, T::kTable);
        // The rows go in from the highest number to the lowest: 0000300 is record 1 and 0000100
        // record 3. A view that merely followed record order would fail the stepping test, which
        // expects 0000100 first.
        for (const auto& [number, posted, force] :
             {std::tuple{"0000300", "N", "Y"}, {"0000200", " ", " "}, {"0000100", "N", " "}})
            list.append({{std::string(T::ordernumbr), number},
                         {std::string(T::posted), posted},
                         {std::string(T::force), force},
                         {std::string(T::shipivctot), 125.5}});
        engine::OpenTable boxes(cartons, d::carton::kTable);
        namespace C = d::carton;
        // Carton 2 of 0000300 is stored before carton 1, with a carton of 0000100 between them.
        // The expected grid leaves out the foreign carton and keeps the stored order, 2 and then
        // 1.
        for (const auto& [number, carton, track] :
             {std::tuple{"0000300", 2, "1Z002"}, {"0000100", 1, "1Z100"}, {"0000300", 1, "1Z001"}})
            boxes.append({{std::string(C::ordernum), number},
                          {std::string(C::cartonnum), carton},
                          {std::string(C::tracknum), track},
                          {std::string(C::shipper), "UPS"},
                          {std::string(C::date), day(2026, 12, 18)},
                          {std::string(C::codamount), 42.0}});
        windows.add("AcctFrm", acctFrm);
        windows.add("KytOrdFm", kytOrdFm);
        services.working.windows = &windows;
        // The return value decides whether a step may go on; setting mayReplace to false plays the
        // user who keeps the working order.
        services.safeExit = [this](shell::Globals&) {
            log.push_back("SafeExit");
            return mayReplace;
        };
        // The number is read from the Order work area at the moment of the call, so the log proves
        // that the header row was found before loading began.
        services.working.loadOrder = [this](shell::Globals& gl) {
            log.push_back("load " + std::string(engine::trim(
                                        gl.workAreas().find(Hdr::kTable)->text(Hdr::ordernumbr))));
            return true;
        };
        // Sharing ownership here keeps the view alive after the procedure has returned. A view
        // that is still null means that no window was opened.
        services.openView = [this](std::shared_ptr<NoPostVu> view) { this->view = view; };
        // Six of the columns are logged: shipper, tracking number, order, carton, date and amount.
        // A grid without rows logs the bare word "cartons".
        services.showCartons = [this](CodBoxes& boxes) {
            std::string shown = "cartons";
            for (const auto& row : boxes.rows())
                shown += " [" + row[0] + " " + row[2] + " " + row[3] + " " + row[4] + " " + row[5] +
                         " " + row[13] + "]";
            log.push_back(shown);
        };
    }

    void TearDown() override {
        // The view was opened on these Globals, so it goes first.
        view.reset();
        g.reset();
    }

    // A failed ASSERT in a helper ends only the helper, not the test that called it. The index
    // order set here stays set on the work area.
    void goToOrder(const char* number) {
        auto& order = *g->workAreas().find(Hdr::kTable);
        order.setOrder("ordernumbr");
        ASSERT_TRUE(order.seek(Value(number), engine::SeekMode::Exact));
    }

    // The table is opened separately from the work areas, so the list can be read both while the
    // view is up and after it has closed its aliases. Rows come in record order, not by number.
    std::string postingList() {
        engine::OpenTable list(data, T::kTable);
        return rows(list, {T::ordernumbr, T::posted, T::force, T::batchnum});
    }

    std::string held() {
        return std::string(
            engine::trim(g->workAreas().find(d::MiscData::kTable)->text(d::MiscData::heldordnum)));
    }

    // Joins what the view shows with bars. An unforced order ends in an empty part, as in
    // "0000100|N|125.50|".
    std::string box() {
        return view->ordernumbr() + "|" + view->posted() + "|" + view->shipivctot() + "|" +
               view->force();
    }

    // Declared first and therefore destroyed last, after the stores that have files open in the
    // folder.
    zentu::testing::TempFolder m_root;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<shell::Globals> g;
    std::shared_ptr<engine::Store> data, temp, cartons;
    ui::WindowRegistry windows;
    // Must stand above the two windows, which bind a reference to it when they are constructed.
    std::vector<std::string> log;
    RecordingWindow acctFrm{log, "AcctFrm"}, kytOrdFm{log, "KytOrdFm"};
    NotPostedServices services;
    std::shared_ptr<NoPostVu> view;
    bool mayReplace = true;
};

TEST_F(NotPosted, AnEmptyListShowsItsNoteAndNoWindow) {
    {
        // Blanking the posted flag takes both "N" rows out of the selection. The inner scope ends
        // the use of this table before the procedure opens its own.
        engine::OpenTable list(data, T::kTable);
        for (list.goTop(); !list.eof(); list.skip())
            list.replace(T::posted, Value(" "));
    }
    // A known area is selected beforehand, so the last check can tell that the procedure gives the
    // selection back.
    g->workAreas().select(Hdr::kTable);
    _s0j08mapn(*g, services);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(dialogs.transcript(),
              "note No orders remaining that are marked not posted. (until key) -> no key\n");
    EXPECT_EQ(g->workAreas().find(kNoPostAlias), nullptr);
    EXPECT_EQ(g->workAreas().find(kToPostAlias), nullptr);
    EXPECT_EQ(g->workAreas().selectedArea(), g->workAreas().areaOf(Hdr::kTable));
}

TEST_F(NotPosted, NextAndPriorStopAtBothEndsAndLoadEachOrder) {
    _s0j08mapn(*g, services);
    ASSERT_NE(view, nullptr);
    // On the last row copied; nothing loaded yet.
    EXPECT_EQ(held(), "0000100");
    EXPECT_TRUE(log.empty());
    // The rows depend on each other: every step starts where the one before it stopped.
    const struct {
        const char* name;
        void (NoPostVu::*step)();
        const char* shown;
        const char* note;
    } steps[] = {
        {"first", &NoPostVu::first, "0000100|N|125.50|", ""},
        {"prior before the first", &NoPostVu::prior, "0000100|N|125.50|",
         "note No lower numbered orders that did not post. (until key) -> no key\n"},
        {"next", &NoPostVu::next, "0000300|N|125.50|Y", ""},
        {"next past the last", &NoPostVu::next, "0000300|N|125.50|Y",
         "note No higher numbered orders that did not post. (until key) -> no key\n"},
        {"prior", &NoPostVu::prior, "0000100|N|125.50|", ""},
        {"last", &NoPostVu::last, "0000300|N|125.50|Y", ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        dialogs.clearTranscript();
        log.clear();
        (view.get()->*s.step)();
        EXPECT_EQ(box(), s.shown);
        EXPECT_EQ(dialogs.transcript(), s.note);
        const std::string number = std::string(s.shown).substr(0, 7);
        EXPECT_EQ(held(), number);
        // A step that runs into either end still asks SafeExit and loads the order it stays on, so
        // the expected log has the same form for all six steps.
        EXPECT_EQ(log, (std::vector<std::string>{"SafeExit", "load " + number}));
    }

    // A kept working order stops a step where it was.
    mayReplace = false;
    log.clear();
    view->first();
    EXPECT_EQ(box(), "0000300|N|125.50|Y");
    // No load entry follows, and the box still shows 0000300, where the last step had left it.
    EXPECT_EQ(log, std::vector<std::string>{"SafeExit"});
}

TEST_F(NotPosted, FlagsChangeInBothTablesAndSetToPostLeavesTheNextList) {
    _s0j08mapn(*g, services);
    view->first();
    view->setToPost();
    view->forceToPost();
    EXPECT_EQ(box(), "0000100||125.50|Y");
    view->forceToPost(); // marked twice: as once
    // 0000100 is no longer marked "N" in the posting list, yet stepping on works: a change of flag
    // does not take a row out of the list already open.
    view->next();
    view->doNotForce();
    view->doNotPost();
    EXPECT_EQ(box(), "0000300|N|125.50|");
    // Record 2 was never in the view and stays untouched. Forcing an order here leaves its batch
    // number empty.
    EXPECT_EQ(postingList(), "1 ordernumbr=0000300 posted=N force= batchnum=\n"
                             "2 ordernumbr=0000200 posted= force= batchnum=\n"
                             "3 ordernumbr=0000100 posted= force=Y batchnum=\n");
    log.clear();
    view->done();
    EXPECT_EQ(log, std::vector<std::string>{"KytOrdFm focus IntMemo"});
    EXPECT_EQ(g->workAreas().find(kNoPostAlias), nullptr);
    EXPECT_EQ(g->workAreas().find(kToPostAlias), nullptr);
    EXPECT_EQ(g->workAreas().selectedArea(), g->workAreas().areaOf(d::TmpOrder::kTable));

    // The next launch lists only the order still marked.
    view.reset();
    // The old view was dropped just before, so the pointer used below can only come from this
    // second launch.
    _s0j08mapn(*g, services);
    view->first();
    EXPECT_EQ(box(), "0000300|N|125.50|");
    view->next();
    EXPECT_EQ(box(), "0000300|N|125.50|");
}

TEST_F(NotPosted, AnOrderNoLongerOnFileIsShownButNotLoaded) {
    // The number sorts before the others although the row is appended last, and it has no header
    // in the Order table. No total is given either, hence the 0.00.
    engine::OpenTable(data, T::kTable)
        .append({{std::string(T::ordernumbr), "0000050"}, {std::string(T::posted), "N"}});
    _s0j08mapn(*g, services);
    // Puts the header on a known order, so the last check can show that the failed lookup did not
    // leave it elsewhere.
    goToOrder("0000200");
    log.clear();
    view->first();
    EXPECT_EQ(box(), "0000050|N|0.00|");
    EXPECT_EQ(log, std::vector<std::string>{"SafeExit"});
    EXPECT_EQ(engine::trim(g->workAreas().find(Hdr::kTable)->text(Hdr::ordernumbr)), "0000200");
}

TEST_F(NotPosted, MarkingTheCurrentOrderAddsItForcedOnce) {
    auto& order = *g->workAreas().find(Hdr::kTable);
    // The appended row becomes the current one, which makes 0000400 the order in hand.
    order.append({{std::string(Hdr::ordernumbr), "0000400"}, {std::string(Hdr::batchnum), "012"}});
    const std::string before = postingList();
    dialogs.answer(Answer::No);
    _s0j08mapq(*g);
    EXPECT_EQ(postingList(), before);

    // The first round adds the row. The second meets it in the list, says so in a note and adds
    // nothing. In both, the new row takes batch 012 from the header, a blank posted flag and force
    // "Y".
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        dialogs.clearTranscript();
        dialogs.answer(Answer::Yes);
        g->workAreas().select(Hdr::kTable);
        _s0j08mapq(*g);
        EXPECT_EQ(postingList(), before + "4 ordernumbr=0000400 posted= force=Y batchnum=012\n");
        EXPECT_EQ(dialogs.transcript(),
                  std::string("message \"Marking current order to be posted.\" [YesNo] "
                              "Proceed? -> Yes\n") +
                      (round == 2 ? "note Order already in posting file. Notify programmer. "
                                    "(until key) -> no key\n"
                                  : ""));
        EXPECT_EQ(g->workAreas().selectedArea(), g->workAreas().areaOf(Hdr::kTable));
        EXPECT_EQ(g->workAreas().find(kToPostAlias), nullptr);
    }

    // No order in hand: nothing is asked.
    dialogs.clearTranscript();
    // One skip beyond the bottom row leaves no current record, which is how the procedure sees
    // that no order is in hand.
    order.goBottom();
    order.skip();
    _s0j08mapq(*g);
    EXPECT_EQ(dialogs.transcript(),
              "note No order to is currently active.  Order cannot be added to list of orders to "
              "be posted. (until key) -> no key\n");
}

TEST_F(NotPosted, CartonsOfTheCurrentOrder) {
    goToOrder("0000300");
    _s0j08maps(*g, services);
    // The note passes: it stays up over the cartons and goes with them, never waiting.
    EXPECT_EQ(dialogs.transcript(), "note COD not found in terms. (kept shown)\nremove note\n");
    EXPECT_EQ(log, (std::vector<std::string>{
                       "AcctFrm forward",
                       "cartons [UPS 1Z002 0000300 2 12/18/2026 42.00] [UPS 1Z001 0000300 1 "
                       "12/18/2026 42.00]"}));

    // From the view, cash on delivery: no note, no customer window.
    auto& order = *g->workAreas().find(Hdr::kTable);
    // Lower case with full stops is still recognised as COD, while the NET 30 used before brought
    // up the note.
    order.replace(Hdr::terms, Value("c.o.d."));
    order.update();
    dialogs.clearTranscript();
    log.clear();
    _s0j08mapn(*g, services);
    // No step has been taken in the view, so the order whose cartons are wanted is found by hand.
    goToOrder("0000300");
    view->viewShipDetails();
    EXPECT_EQ(dialogs.transcript(), "");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].substr(0, 13), "cartons [UPS ");

    // An order without cartons, and no carton file at all: an empty grid.
    goToOrder("0000200");
    log.clear();
    view->viewShipDetails();
    // The fixture lets go of its own store before the folder under it is deleted.
    cartons.reset();
    std::filesystem::remove_all(m_root.path() / "control" / "batches");
    view->viewShipDetails();
    EXPECT_EQ(log, (std::vector<std::string>{"cartons", "cartons"}));
}

TEST_F(NotPosted, TheThreeAreRegisteredByName) {
    shell::ProcedureRegistry registry;
    registerNotPosted(registry, *g, services);
    goToOrder("0000300");
    EXPECT_TRUE(registry.run("_s0j08mapn"));
    EXPECT_NE(view, nullptr);
    EXPECT_TRUE(registry.run("_s0j08maps"));
    EXPECT_EQ(log.front(), "AcctFrm forward");
    dialogs.answer(Answer::No);
    EXPECT_TRUE(registry.run("_s0j08mapq"));
    // The queued No is used up only if _s0j08mapq really asked its question, so this proves that
    // the third name reached its procedure.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

} // namespace
} // namespace zentu::posting::test
