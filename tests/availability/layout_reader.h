// The report writer of the availability tests: the shipped layouts, no printer but a named
// one, and a presenter that keeps each previewed document, read back as its text lines.
#pragma once

#include "engine/text.h"
#include "platform/printers.h"
#include "report/report_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace zentu::availability::test {

class OnePrinter : public platform::PrinterList {
public:
    std::vector<std::string> installed() const override { return {"Office Laser"}; }
    std::string systemDefault() const override { return "Office Laser"; }
};

class RecordingPresenter : public report::ReportPresenter {
public:
    void preview(const report::Document& document, report::ReportWriter&) override {
        documents.push_back(document);
    }
    void show(const report::Document& document) override { documents.push_back(document); }
    std::vector<report::Document> documents;
};

struct LayoutReader {
    explicit LayoutReader(platform::UserDialogs& dialogs)
        : printers(std::make_shared<OnePrinter>()),
          writer(std::vector<std::filesystem::path>{ZENTU_LAYOUTS}, printers, &presenter,
                 &dialogs) {}

    // The text runs of the last previewed document, one line each in drawing order.
    std::string lastText() const {
        if (presenter.documents.empty())
            return "(no report)\n";
        std::string out;
        for (const report::Page& page : presenter.documents.back().pages)
            for (const report::PageItem& item : page.items)
                if (item.kind == report::PageItem::Kind::Text && !engine::isBlank(item.text))
                    out += std::string(engine::trim(item.text)) + "\n";
        return out;
    }
    std::string lastName() const {
        return presenter.documents.empty() ? std::string() : presenter.documents.back().name;
    }

    RecordingPresenter presenter;
    platform::Printers printers;
    report::ReportWriter writer;
};

} // namespace zentu::availability::test
