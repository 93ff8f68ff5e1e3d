/*
 * Encodes sheets into two Excel formats, writes them to disk and reads the result back. The
 * encoded bytes are rendered as text, one line per cell, and both formats are compared with the
 * same kEveryCell, so a change in how cells are stored shows in both. Encoding either fills the
 * output string or refuses the whole sheet with a failure code; writing adds the rule that a
 * failure leaves the old content in place. The last test covers the text conversion on its own.
 */
#include "platform/workbook.h"

#include "temp_folder.h"
#include "support/workbook_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zentu::platform {
namespace {

using namespace zentu::testing::workbooks;


// The second row holds the near-empty values: text of spaces only, an unset date and an unset date
// with time all become blank cells, while false and -3 stay values. In the first row the trailing
// spaces of the company are dropped, and 18 * 3600 seconds are three quarters of a day, which
// gives 45301.75.
WorkbookSheet everyKindOfCell() {
    WorkbookSheet sheet;
    sheet.name = "ToList";
    sheet.fieldNames = {"custnumbr", "company", "ordtot", "toshipdt", "taxable", "notes", "eventst"};
    sheet.rows = {
        {std::string("000100"), std::string("Caf\xC3\xA9 \xE2\x80\x9CSol\xE2\x80\x9D  "), 125.5,
         engine::Date::fromYmd(2024, 1, 10), true, WorkbookBlank{},
         engine::DateTime(engine::Date::fromYmd(2024, 1, 10), 18 * 3600)},
        {std::string("000200"), std::string("   "), -3.0, engine::Date(), false,
         std::string("\xE6\x97\xA5 end"), engine::DateTime()},
    };
    return sheet;
}

// 10 January 2024 is day 45301 in the 1900 system; 1 March 1900 is 61.
const char* kEveryCell = "0,0 text custnumbr\n"
                         "0,1 text company\n"
                         "0,2 text ordtot\n"
                         "0,3 text toshipdt\n"
                         "0,4 text taxable\n"
                         "0,5 text notes\n"
                         "0,6 text eventst\n"
                         "1,0 text 000100\n"
                         "1,1 text Caf\xE9 \x93Sol\x94\n"
                         "1,2 number 125.5\n"
                         "1,3 date 45301\n"
                         "1,4 bool 1\n"
                         "1,5 blank\n"
                         "1,6 date 45301.75\n"
                         "2,0 text 000200\n"
                         "2,1 blank\n"
                         "2,2 number -3\n"
                         "2,3 blank\n"
                         "2,4 bool 0\n"
                         "2,5 text ? end\n"
                         "2,6 blank\n";

TEST(Workbook, Excel2WorksheetHoldsEveryKindOfCellInRowOrder) {
    std::string bytes;
    ASSERT_TRUE(encodeWorkbook(everyKindOfCell(), WorkbookFormat::Excel2Worksheet, bytes).ok());
    EXPECT_EQ(renderExcel2(bytes), std::string("BIFF2 type 16\ncodepage 32769\n") + kEveryCell);
}

TEST(Workbook, Excel5WorkbookHoldsEveryKindOfCellInItsBookStream) {
    std::string bytes;
    ASSERT_TRUE(encodeWorkbook(everyKindOfCell(), WorkbookFormat::Excel5Workbook, bytes).ok());
    // The book stream lies in a container of 512-byte sectors, so the file must end on a sector
    // boundary.
    EXPECT_EQ(bytes.size() % 512, 0u);
    EXPECT_EQ(renderExcel5(bytes), std::string("BIFF5 version 1280 type 5\n"
                                               "codepage 1252\n"
                                               "sheet ToList\n"
                                               "sheet type 16\n") +
                                       kEveryCell);
}

// One allocation sector of 512 bytes holds 128 entries of four bytes, enough to chain 65,536
// bytes. The descriptions alone take 3,000 x 41 = 123,000 bytes, so a reader reaches the last rows
// only through a second allocation sector.
TEST(Workbook, Excel5StreamLongerThanOneAllocationSectorFollowsItsChain) {
    // 3,000 rows of text take more than 128 sectors, so the allocation table spans sectors.
    WorkbookSheet sheet;
    sheet.fieldNames = {"lucode", "descrip"};
    for (int i = 0; i < 3000; ++i) {
        sheet.rows.push_back({std::string("CODE") + std::to_string(i),
                              std::string("a description long enough to fill sectors")});
    }
    std::string bytes;
    ASSERT_TRUE(encodeWorkbook(sheet, WorkbookFormat::Excel5Workbook, bytes).ok());
    std::string rendered = renderExcel5(bytes);
    // Row 0 holds the field names, so entry i lands in row i + 1: CODE2998 is in row 2999, and row
    // 3000 is the last.
    EXPECT_NE(rendered.find("2999,0 text CODE2998\n"), std::string::npos);
    EXPECT_NE(rendered.find("3000,1 text a description long enough to fill sectors\n"),
              std::string::npos);
}

TEST(Workbook, SheetsTheFormatCannotHoldAreRefusedWhole) {
    struct Case {
        const char* name;
        WorkbookSheet sheet;
        WorkbookFailure failure;
    };
    // With the row of field names, 16,383 records make 16,384 rows, the most that fit; one record
    // more is refused.
    WorkbookSheet rows{"Sheet1", {"a"}, std::vector<std::vector<WorkbookCell>>(16383, {1.0})};
    WorkbookSheet tooManyRows = rows;
    tooManyRows.rows.push_back({2.0});
    WorkbookSheet tooManyColumns{"Sheet1", std::vector<std::string>(257, "f"), {}};
    WorkbookSheet longText{"Sheet1", {"a"}, {{std::string(255, 'x')}, {std::string(256, 'y')}}};
    // Two columns are far below the limit, but a cell without a field name above it is refused
    // with the same failure as too many columns.
    WorkbookSheet rowWiderThanHeader{"Sheet1", {"a"}, {{1.0, 2.0}}};
    std::vector<Case> cases = {
        {"16,383 records and the field names fit", rows, WorkbookFailure::None},
        {"one record more", tooManyRows, WorkbookFailure::TooManyRows},
        {"257 fields", tooManyColumns, WorkbookFailure::TooManyColumns},
        {"a text of 256 characters", longText, WorkbookFailure::TextTooLong},
        {"a row wider than the field names", rowWiderThanHeader, WorkbookFailure::TooManyColumns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto format : {WorkbookFormat::Excel2Worksheet, WorkbookFormat::Excel5Workbook}) {
            // Starting with old content shows that a refusal empties the output, so a caller
            // cannot take stale or half-written bytes for a workbook.
            std::string bytes = "old";
            EXPECT_EQ(encodeWorkbook(c.sheet, format, bytes).failure, c.failure);
            EXPECT_EQ(bytes.empty(), c.failure != WorkbookFailure::None);
        }
    }
}

TEST(Workbook, WriteReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    testing::TempFolder folder;
    auto path = folder.path() / "Invt.xls";
    { std::ofstream(path) << "old workbook"; }
    ASSERT_TRUE(writeWorkbook(path.string(), everyKindOfCell(), WorkbookFormat::Excel2Worksheet).ok());
    EXPECT_EQ(renderExcel2(readFile(path)), std::string("BIFF2 type 16\ncodepage 32769\n") + kEveryCell);
    // The only entry left is the workbook itself; a leftover temporary file would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Workbook, FailedWriteKeepsWhatWasThereAndLeavesNoTemporaryBehind) {
    testing::TempFolder folder;
    // A folder in the target's place refuses the rename after the bytes were written.
    auto occupied = folder.path() / "OrdHist.xls";
    std::filesystem::create_directories(occupied);
    { std::ofstream(occupied / "kept") << "old"; }
    WorkbookResult refused = writeWorkbook(occupied.string(), everyKindOfCell(),
                                           WorkbookFormat::Excel2Worksheet);
    // The failure names the target file, so the message is of use to whoever reads it. The folder
    // in its place keeps its content, and the temporary file is removed although the rename
    // failed.
    EXPECT_EQ(refused.failure, WorkbookFailure::CannotWrite);
    EXPECT_NE(refused.detail.find("OrdHist.xls"), std::string::npos);
    EXPECT_EQ(readFile(occupied / "kept"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    // Here the parent folder does not exist, so there is no place even for the temporary file.
    WorkbookResult missing = writeWorkbook((folder.path() / "no" / "x.xls").string(),
                                           everyKindOfCell(), WorkbookFormat::Excel5Workbook);
    EXPECT_EQ(missing.failure, WorkbookFailure::CannotWrite);

    if (::geteuid() != 0) { // root writes into a read-only folder
        auto path = folder.path() / "Invt.xls";
        { std::ofstream(path) << "old workbook"; }
        ::chmod(folder.path().c_str(), 0555);
        // The old file itself is still writable, and writing into it directly would succeed. The
        // failure comes from the folder, which accepts no new file, and so shows that the old
        // bytes are not touched before the new ones are complete. The folder becomes writable
        // again before the checks, as TempFolder could not empty it otherwise and ignores the
        // error.
        WorkbookResult readOnly = writeWorkbook(path.string(), everyKindOfCell(),
                                                WorkbookFormat::Excel2Worksheet);
        ::chmod(folder.path().c_str(), 0755);
        EXPECT_EQ(readOnly.failure, WorkbookFailure::CannotWrite);
        EXPECT_EQ(readFile(path), "old workbook");
    }
}

TEST(Workbook, TextOutsideCodePage1252BecomesQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    // A character gives one question mark, not one per byte: the four-byte emoji becomes a single
    // one, as do a cut-off sequence and a stray byte. U+0085 is a control character and must not
    // pass as byte 0x85, which is an ellipsis in code page 1252. Some literals are split because a
    // hex escape would take the following 5 or b as another digit.
    const Case cases[] = {
        {"plain", "plain"},          {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"}, {"\xE2\x82\xAC" "5", "\x80" "5"},
        {"\xE2\x80\x94", "\x97"},    {"\xF0\x9F\x8E\x89!", "?!"},        {"\xC2\x85", "?"},
        {"\xC3", "?"},               {"a\xFF" "b", "a?b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(toCodePage1252(c.utf8), c.cp1252);
    }
}

} // namespace
} // namespace zentu::platform
