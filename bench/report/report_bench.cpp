// A report of 1,000 letter pages: laid out from 55,700 in-memory orders grouped by account,
// then written as a PDF file.
#include "report/layout.h"
#include "report/render.h"
#include "report/report_run.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace zentu::report {
namespace {

// Times laying out and PDF writing apart: both benchmarks parse the layout and build their orders
// before the loop, so a pass measures one stage, and the page count is published as a counter. At
// 400 orders an account, 55,700 orders make 139 full accounts and a last one of 100.
constexpr int kOrders = 55700;

// In points a letter page is 612 wide, and margins of 36 leave 540: the line ends there, and so do
// the right-hand columns (440 + 100 and 340 + 200).
const char* const kLayout = R"zrl(
page letter
margins 36 36 36 36
font "DejaVu Sans Mono" 10
group account acctnum
pageheader 30
  text 0 0 200 14 "ORDERS"
  page 340 0 200 14 "Page {page} of {pages}" align=right
  line 0 20 540 20
groupheader account 14
  field 0 0 100 12 acctnum bold
detail 12
  field 0 0 60 12 ordernumbr
  field 70 0 70 12 ordered
  field 150 0 200 12 custname
  field 440 0 100 12 ordtot picture="$$$,$$9.99"
groupfooter account 14
  count 300 0 40 12 picture="999"
  sum 440 0 100 12 ordtot picture="$$$,$$9.99"
pagefooter 14
  sum 440 0 100 12 ordtot picture="$$$,$$9.99"
)zrl";

std::unique_ptr<MemoryRecordSource> orders() {
    auto source = std::make_unique<MemoryRecordSource>(std::vector<engine::FieldDef>{
        engine::charField("acctnum", 6), engine::charField("ordernumbr", 7),
        engine::dateField("ordered"), engine::charField("custname", 30),
        engine::numField("ordtot", 10, 2)});
    const engine::Date first = engine::Date::fromYmd(2026, 1, 1);
    // i / 400 never falls, so the records arrive already in account order, 0 to 399 under account
    // 000000, and equal accounts stay adjacent for the grouping.
    for (int i = 0; i < kOrders; ++i) {
        // Seven digits and the terminator fill order exactly.
        char account[8], order[8];
        std::snprintf(account, sizeof account, "%06d", i / 400);
        std::snprintf(order, sizeof order, "%07d", i + 1);
        source->append({account, order, first.addDays(i % 365), "Avery Events", (i % 997) * 1.25});
    }
    return source;
}

void BM_LayOut1000Pages(benchmark::State& state) {
    const Layout layout = Layout::parse(kLayout, "Orders");
    auto source = orders();
    std::size_t pages = 0;
    for (auto _ : state) {
        pages = runLayout(layout, *source, RunOptions{}).pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_LayOut1000Pages)->Unit(benchmark::kMillisecond);

void BM_Write1000PagePdf(benchmark::State& state) {
    const Layout layout = Layout::parse(kLayout, "Orders");
    auto source = orders();
    const Document document = runLayout(layout, *source, RunOptions{});
    // The process number keeps simultaneous runs from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("zentu-bench-" + std::to_string(::getpid()) + ".pdf");
    for (auto _ : state) {
        writePdf(document, file);
    }
    state.counters["pages"] = static_cast<double>(document.pages.size());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_Write1000PagePdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zentu::report

int main(int argc, char** argv) {
    // A platform chosen in the environment wins; otherwise offscreen lets Qt start without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt takes its own options out of argv first, so the benchmark library parses what is left.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
