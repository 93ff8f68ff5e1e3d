#include "platform/workbook.h"

#include "temp_folder.h"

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

// A reader of our own, independent of the writer: it follows the records and the compound
// file's allocation table as a spreadsheet program would, and renders every cell as one line.
std::uint32_t u16(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s.at(at)) | static_cast<unsigned char>(s.at(at + 1)) << 8;
}
std::uint32_t u32(const std::string& s, std::size_t at) { return u16(s, at) | u16(s, at + 2) << 16; }
double f64(const std::string& s, std::size_t at) {
    std::uint64_t bits = std::uint64_t(u32(s, at)) | std::uint64_t(u32(s, at + 4)) << 32;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
std::string number(double value) {
    std::ostringstream out;
    out.precision(12);
    out << value;
    return out.str();
}

struct Record {
    unsigned id;
    std::string body;
};

std::vector<Record> records(const std::string& stream, std::size_t from = 0) {
    std::vector<Record> out;
    std::size_t at = from;
    while (at + 4 <= stream.size()) {
        unsigned id = u16(stream, at);
        unsigned length = u16(stream, at + 2);
        out.push_back({id, stream.substr(at + 4, length)});
        at += 4 + length;
        if (id == 0x000A) {
            break;
        }
    }
    return out;
}

// One line per cell: "row,col kind value", after a first line naming the BOF's version.
std::string renderExcel2(const std::string& file) {
    std::string out;
    std::vector<std::string> formats;
    for (const Record& r : records(file)) {
        auto where = [&] {
            return std::to_string(u16(r.body, 0)) + "," + std::to_string(u16(r.body, 2)) + " ";
        };
        auto isDate = [&] {
            unsigned format = static_cast<unsigned char>(r.body.at(5)) & 0x3F;
            return format < formats.size() && formats[format].find("yy") != std::string::npos;
        };
        switch (r.id) {
        case 0x0009: out += "BIFF2 type " + std::to_string(u16(r.body, 2)) + "\n"; break;
        case 0x0042: out += "codepage " + std::to_string(u16(r.body, 0)) + "\n"; break;
        case 0x001E: formats.push_back(r.body.substr(1, static_cast<unsigned char>(r.body[0]))); break;
        case 0x0001: out += where() + "blank\n"; break;
        case 0x0004:
            out += where() + "text " + r.body.substr(8, static_cast<unsigned char>(r.body[7])) + "\n";
            break;
        case 0x0003: out += where() + (isDate() ? "date " : "number ") + number(f64(r.body, 7)) + "\n"; break;
        case 0x0005: out += where() + "bool " + std::to_string(r.body.at(7)) + "\n"; break;
        default: break;
        }
    }
    return out;
}

std::string streamOf(const std::string& file, const std::string& wanted) {
    EXPECT_EQ(file.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    const std::size_t sector = std::size_t(1) << u16(file, 30);
    auto sectorAt = [&](std::uint32_t id) { return 512 + std::size_t(id) * sector; };
    std::vector<std::uint32_t> fat;
    for (std::uint32_t i = 0; i < u32(file, 44); ++i) {
        std::size_t at = sectorAt(u32(file, 76 + 4 * i));
        for (std::size_t k = 0; k < sector / 4; ++k) {
            fat.push_back(u32(file, at + 4 * k));
        }
    }
    auto chain = [&](std::uint32_t start) {
        std::string out;
        for (std::uint32_t id = start; id < 0xFFFFFFFA; id = fat.at(id)) {
            out += file.substr(sectorAt(id), sector);
        }
        return out;
    };
    std::string directory = chain(u32(file, 48));
    for (std::size_t at = 0; at + 128 <= directory.size(); at += 128) {
        std::string name;
        for (std::size_t k = 0; k + 2 < u16(directory, at + 64); k += 2) {
            name.push_back(directory[at + k]);
        }
        if (name == wanted && directory[at + 66] == 2) {
            return chain(u32(directory, at + 116)).substr(0, u32(directory, at + 120));
        }
    }
    ADD_FAILURE() << "no stream " << wanted;
    return {};
}

std::string renderExcel5(const std::string& file) {
    std::string book = streamOf(file, "Book");
    std::string out;
    std::vector<unsigned> xfFormats;
    std::size_t sheetAt = 0;
    for (const Record& r : records(book)) {
        if (r.id == 0x0809) {
            out += "BIFF5 version " + std::to_string(u16(r.body, 0)) + " type " +
                   std::to_string(u16(r.body, 2)) + "\n";
        } else if (r.id == 0x0042) {
            out += "codepage " + std::to_string(u16(r.body, 0)) + "\n";
        } else if (r.id == 0x00E0) {
            xfFormats.push_back(u16(r.body, 2));
        } else if (r.id == 0x0085) {
            sheetAt = u32(r.body, 0);
            out += "sheet " + r.body.substr(7, static_cast<unsigned char>(r.body[6])) + "\n";
        }
    }
    for (const Record& r : records(book, sheetAt)) {
        auto where = [&] {
            return std::to_string(u16(r.body, 0)) + "," + std::to_string(u16(r.body, 2)) + " ";
        };
        auto isDate = [&] {
            unsigned format = xfFormats.at(u16(r.body, 4));
            return format >= 14 && format <= 22;
        };
        switch (r.id) {
        case 0x0809: out += "sheet type " + std::to_string(u16(r.body, 2)) + "\n"; break;
        case 0x0201: out += where() + "blank\n"; break;
        case 0x0204: out += where() + "text " + r.body.substr(8, u16(r.body, 6)) + "\n"; break;
        case 0x0203: out += where() + (isDate() ? "date " : "number ") + number(f64(r.body, 6)) + "\n"; break;
        case 0x0205: out += where() + "bool " + std::to_string(r.body.at(6)) + "\n"; break;
        default: break;
        }
    }
    return out;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    EXPECT_EQ(bytes.size() % 512, 0u);
    EXPECT_EQ(renderExcel5(bytes), std::string("BIFF5 version 1280 type 5\n"
                                               "codepage 1252\n"
                                               "sheet ToList\n"
                                               "sheet type 16\n") +
                                       kEveryCell);
}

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
    WorkbookSheet rows{"Sheet1", {"a"}, std::vector<std::vector<WorkbookCell>>(16383, {1.0})};
    WorkbookSheet tooManyRows = rows;
    tooManyRows.rows.push_back({2.0});
    WorkbookSheet tooManyColumns{"Sheet1", std::vector<std::string>(257, "f"), {}};
    WorkbookSheet longText{"Sheet1", {"a"}, {{std::string(255, 'x')}, {std::string(256, 'y')}}};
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
    EXPECT_EQ(refused.failure, WorkbookFailure::CannotWrite);
    EXPECT_NE(refused.detail.find("OrdHist.xls"), std::string::npos);
    EXPECT_EQ(readFile(occupied / "kept"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    WorkbookResult missing = writeWorkbook((folder.path() / "no" / "x.xls").string(),
                                           everyKindOfCell(), WorkbookFormat::Excel5Workbook);
    EXPECT_EQ(missing.failure, WorkbookFailure::CannotWrite);

    if (::geteuid() != 0) { // root writes into a read-only folder
        auto path = folder.path() / "Invt.xls";
        { std::ofstream(path) << "old workbook"; }
        ::chmod(folder.path().c_str(), 0555);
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
