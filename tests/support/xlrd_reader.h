// A workbook as an outside reader sees it: the system's python3 with xlrd (python3-xlrd, which
// spreadsheet imports have long used for .xls files) opens the file and prints its format, its
// sheets and every cell, so that a test sees what another program would read, not what our own
// reader assumes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace zentu::testing::workbooks {

// "biff <version> sheets <names>", then one line per row: its cells joined by " | ", each
// "kind:value" (text, number, date as YYYY-MM-DD or with the time, bool; a blank cell reads
// as empty).
inline std::string readWithXlrd(const std::filesystem::path& file) {
    static const char* kScript = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
print("biff", book.biff_version, "sheets", ",".join(book.sheet_names()))
kinds = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
         xlrd.XL_CELL_DATE: "date", xlrd.XL_CELL_BOOLEAN: "bool", xlrd.XL_CELL_BLANK: "blank",
         xlrd.XL_CELL_ERROR: "error"}
sheet = book.sheet_by_index(0)
for r in range(sheet.nrows):
    cells = []
    for cell in sheet.row(r):
        value = cell.value
        if cell.ctype == xlrd.XL_CELL_DATE:
            t = xlrd.xldate_as_tuple(value, book.datemode)
            value = "%04d-%02d-%02d" % t[:3] + ("" if t[3:] == (0, 0, 0) else " %02d:%02d" % t[3:5])
        elif cell.ctype == xlrd.XL_CELL_NUMBER:
            value = repr(value)
        elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
            value = str(bool(value))
        cells.append(kinds[cell.ctype] + ":" + str(value))
    print(" | ".join(cells))
)";
    const std::filesystem::path script = file.parent_path() / "read_workbook.py";
    if (FILE* out = std::fopen(script.c_str(), "w")) {
        std::fputs(kScript, out);
        std::fclose(out);
    }
    // Debian's own python3, where python3-xlrd installs.
    const std::string command =
        "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' 2>&1";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
            text.append(chunk.data(), n);
        EXPECT_EQ(pclose(pipe), 0) << "python3-xlrd must be installed\n" << text;
    }
    std::filesystem::remove(script);
    return text;
}

// The columns `wanted` of every row as xlrd reads them, after its first line.
inline std::string xlrdColumns(const std::string& read, const std::vector<std::string>& wanted) {
    std::istringstream lines(read);
    std::string out;
    std::getline(lines, out);
    out += "\n";
    const auto cells = [](const std::string& line) {
        std::vector<std::string> parts;
        for (std::size_t at = 0;;) {
            const std::size_t bar = line.find(" | ", at);
            parts.push_back(line.substr(at, bar - at));
            if (bar == std::string::npos)
                return parts;
            at = bar + 3;
        }
    };
    std::vector<std::size_t> columns;
    std::string header;
    if (std::getline(lines, header)) {
        const std::vector<std::string> names = cells(header);
        for (const std::string& name : wanted) {
            const auto at = std::find(names.begin(), names.end(), "text:" + name);
            EXPECT_NE(at, names.end()) << name;
            columns.push_back(static_cast<std::size_t>(at - names.begin()));
        }
    }
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> row = cells(line);
        for (std::size_t c : columns)
            out += (c < row.size() ? row[c] : "(none)") + (c == columns.back() ? "\n" : " ");
    }
    return out;
}

} // namespace zentu::testing::workbooks
