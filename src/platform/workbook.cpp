/*
 * Turns a sheet of field names and rows into the bytes of an Excel 2 or Excel 5 file and puts that
 * file in place on disk. prepare() checks and converts the cells into a grid first, so the
 * encoders work only on a grid that passed its limits. Both encoders append length-prefixed
 * records through Bytes; the Excel 5 stream is then wrapped in a compound file. writeWorkbook()
 * encodes everything in memory before it touches the disk, then writes a temporary file and
 * renames it over the target.
 */
#include "platform/workbook.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentu::platform {

namespace {

// Little-endian record building.
class Bytes {
public:
    // Keeps a reference and appends to the caller's string, so the string must outlive it and may
    // also be extended directly between calls.
    explicit Bytes(std::string& out) : m_out(out) {}
    void u8(unsigned value) { m_out.push_back(static_cast<char>(value & 0xFF)); }
    // Low byte first: 0x1234 goes out as 34 12. Bits above the sixteenth are dropped, so callers
    // must pass values that fit.
    void u16(unsigned value) {
        u8(value);
        u8(value >> 8);
    }
    void u32(std::uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    // Copies the bit pattern of the double and writes its low half first; 1.0 becomes six zero
    // bytes followed by F0 3F.
    void f64(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void raw(const std::string& text) { m_out += text; }
    std::size_t size() const { return m_out.size(); }
    // Overwrites four bytes already written, for a value known only later. The range from at to at
    // + 3 must exist, and the size stays the same.
    void patchU32(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }

private:
    std::string& m_out;
};

// A record: its number, its length and then its body.
void record(std::string& out, unsigned id, const std::string& body) {
    // The length field has 16 bits, so a body may hold at most 65535 bytes.
    Bytes b(out);
    b.u16(id);
    b.u16(static_cast<unsigned>(body.size()));
    b.raw(body);
}

// Builds the body aside because its length has to be written before it. The inner call does not
// recurse: for a std::string the plain overload above matches equally well and is preferred to the
// template.
template <typename Fill> void record(std::string& out, unsigned id, Fill fill) {
    std::string body;
    Bytes b(body);
    fill(b);
    record(out, id, body);
}

// Removes spaces only; tabs and line ends stay. A text of nothing but spaces becomes empty, which
// prepare() turns into a blank cell.
std::string trimRight(const std::string& text) {
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The cells of the sheet as the formats write them, checked before a byte is produced.
struct PreparedCell {
    enum class Kind { Blank, Text, Number, Date, Boolean } kind = Kind::Blank;
    std::string text; // code page 1252
    // Holds the value of a Number, and for a Date its day serial with the time of day as the
    // fraction.
    double number = 0;
    bool flag = false;
};

// Fills the grid with the field names in row 0 and record r in row r + 1. It stops at the first
// failure and leaves the grid partly filled, so the grid may be used only when the result is ok.
WorkbookResult prepare(const WorkbookSheet& sheet,
                       std::vector<std::vector<PreparedCell>>& grid) {
    if (sheet.fieldNames.size() > kWorkbookMaxColumns) {
        return {WorkbookFailure::TooManyColumns,
                std::to_string(sheet.fieldNames.size()) + " columns"};
    }
    // The row of field names counts against the limit too, hence the extra one.
    if (sheet.rows.size() + 1 > kWorkbookMaxRows) {
        return {WorkbookFailure::TooManyRows, std::to_string(sheet.rows.size()) + " records"};
    }
    // The length is checked after trimming and conversion, in the bytes the file will hold: "é"
    // takes two bytes in UTF-8 but counts as one here.
    auto textCell = [](const std::string& utf8, std::size_t row, PreparedCell& cell) {
        cell.text = toCodePage1252(trimRight(utf8));
        cell.kind = cell.text.empty() ? PreparedCell::Kind::Blank : PreparedCell::Kind::Text;
        if (cell.text.size() > kWorkbookMaxText) {
            return WorkbookResult{WorkbookFailure::TextTooLong, "row " + std::to_string(row)};
        }
        return WorkbookResult{};
    };
    grid.assign(sheet.rows.size() + 1, {});
    grid[0].resize(sheet.fieldNames.size());
    for (std::size_t c = 0; c < sheet.fieldNames.size(); ++c) {
        // Row 0 in a failure's text means the field names; records are reported from 1.
        if (auto r = textCell(sheet.fieldNames[c], 0, grid[0][c]); !r.ok()) {
            return r;
        }
    }
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        // A shorter row is accepted and simply has no cells at its end. Refusing longer ones keeps
        // every row within the column limit checked above for the names.
        if (row.size() > sheet.fieldNames.size()) {
            return {WorkbookFailure::TooManyColumns, "row " + std::to_string(r + 1)};
        }
        auto& out = grid[r + 1];
        out.resize(row.size());
        for (std::size_t c = 0; c < row.size(); ++c) {
            const WorkbookCell& cell = row[c];
            PreparedCell& p = out[c];
            if (const auto* text = std::get_if<std::string>(&cell)) {
                if (auto result = textCell(*text, r + 1, p); !result.ok()) {
                    return result;
                }
            } else if (const auto* number = std::get_if<double>(&cell)) {
                p.kind = PreparedCell::Kind::Number;
                p.number = *number;
            } else if (const auto* date = std::get_if<engine::Date>(&cell)) {
                // An empty date leaves the cell at its default kind, Blank, so no serial is
                // computed for it.
                if (!date->isEmpty()) {
                    p.kind = PreparedCell::Kind::Date;
                    p.number = workbookDaySerial(*date);
                }
            } else if (const auto* stamp = std::get_if<engine::DateTime>(&cell)) {
                if (!stamp->isEmpty()) {
                    p.kind = PreparedCell::Kind::Date;
                    // A day is 1, so the time becomes a fraction: noon is 43200 / 86400 = 0.5
                    // added to the serial of the date.
                    p.number = workbookDaySerial(stamp->date()) + stamp->secondsOfDay() / 86400.0;
                }
            } else if (const auto* flag = std::get_if<bool>(&cell)) {
                p.kind = PreparedCell::Kind::Boolean;
                p.flag = *flag;
            }
        }
    }
    return {};
}

// Returns the widest row's cell count, which is also the index one past the last column, the form
// the dimension records take.
std::size_t lastColumn(const std::vector<std::vector<PreparedCell>>& grid) {
    std::size_t columns = 0;
    for (const auto& row : grid) {
        columns = std::max(columns, row.size());
    }
    return columns;
}

constexpr const char* kDateFormat = "mm/dd/yyyy";

// Excel 2: BOF, the code page, the two number formats (General, the date), one font, the dimensions, the
// cells, EOF. Cell attributes carry the format index in their second byte.
std::string encodeExcel2(const std::vector<std::vector<PreparedCell>>& grid) {
    std::string out;
    record(out, 0x0009, [](Bytes& b) {
        b.u16(0x0002);
        b.u16(0x0010); // a worksheet
    });
    record(out, 0x0042, [](Bytes& b) { b.u16(0x8001); }); // Excel 2's name for code page 1252
    // The order gives the formats their index: General is 0 and the date is 1. The cell headers
    // below pass these numbers, so a format added in front would shift them.
    for (const char* format : {"General", kDateFormat}) {
        record(out, 0x001E, [&](Bytes& b) {
            b.u8(static_cast<unsigned>(std::strlen(format)));
            b.raw(format);
        });
    }
    record(out, 0x0031, [](Bytes& b) {
        b.u16(200); // 10 points
        b.u16(0);
        b.u8(5);
        b.raw("Arial");
    });
    // First row, one past the last row, then the same for columns. Two records plus the names give
    // 0 and 3 for the rows.
    record(out, 0x0000, [&](Bytes& b) {
        b.u16(0);
        b.u16(static_cast<unsigned>(grid.size()));
        b.u16(0);
        b.u16(static_cast<unsigned>(lastColumn(grid)));
    });
    for (std::size_t r = 0; r < grid.size(); ++r) {
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            const PreparedCell& cell = grid[r][c];
            // The start shared by all cell records: row, column and three attribute bytes, of
            // which only the format index varies.
            auto head = [&](Bytes& b, unsigned format) {
                b.u16(static_cast<unsigned>(r));
                b.u16(static_cast<unsigned>(c));
                b.u8(0);
                b.u8(format);
                b.u8(0);
            };
            switch (cell.kind) {
            case PreparedCell::Kind::Blank:
                record(out, 0x0001, [&](Bytes& b) { head(b, 0); });
                break;
            case PreparedCell::Kind::Text:
                record(out, 0x0004, [&](Bytes& b) {
                    head(b, 0);
                    // The length is a single byte here, so this relies on kWorkbookMaxText being
                    // no more than 255.
                    b.u8(static_cast<unsigned>(cell.text.size()));
                    b.raw(cell.text);
                });
                break;
            // A date is stored as a plain number; only the format index makes a reader show it as
            // a date.
            case PreparedCell::Kind::Number:
            case PreparedCell::Kind::Date:
                record(out, 0x0003, [&](Bytes& b) {
                    head(b, cell.kind == PreparedCell::Kind::Date ? 1 : 0);
                    b.f64(cell.number);
                });
                break;
            case PreparedCell::Kind::Boolean:
                record(out, 0x0005, [&](Bytes& b) {
                    head(b, 0);
                    b.u8(cell.flag ? 1 : 0);
                    b.u8(0); // a logical, not an error
                });
                break;
            }
        }
    }
    record(out, 0x000A, std::string());
    return out;
}

// Excel 5: the workbook globals (code page, window, fonts, the sixteen style formats and two
// cell formats, the Normal style, the sheet's entry) and then the one sheet.
constexpr unsigned kGeneralXf = 16;
// Cell records name a format by its position among the 0x00E0 records: the sixteen style formats
// take 0 to 15, so the two cell formats land on 16 and 17. These constants must change together
// with the xf() calls in encodeExcel5().
constexpr unsigned kDateXf = 17;
constexpr unsigned kBuiltInDateFormat = 14; // "m/d/yy", known to every reader

std::string encodeExcel5(const std::vector<std::vector<PreparedCell>>& grid,
                         const std::string& sheetName) {
    std::string out;
    // Opens each of the two parts of the stream: 0x0005 marks the globals, 0x0010 the worksheet.
    // Each part is closed by an empty 0x000A record.
    auto bof = [&](unsigned kind) {
        record(out, 0x0809, [&](Bytes& b) {
            b.u16(0x0500);
            b.u16(kind);
            b.u16(2412); // an Excel 5 build and year, so readers take it as Excel 5, not 95
            b.u16(1993);
        });
    };
    bof(0x0005);
    record(out, 0x0042, [](Bytes& b) { b.u16(1252); });
    record(out, 0x003D, [](Bytes& b) {
        b.u16(0);
        b.u16(0);
        b.u16(0x4000);
        b.u16(0x2000);
        b.u16(0x0038);
        b.u16(0); // first sheet shown
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
    });
    for (int i = 0; i < 4; ++i) { // a reader skips index 4, so four make the table whole
        record(out, 0x0031, [](Bytes& b) {
            b.u16(200);
            b.u16(0);
            b.u16(0x7FFF);
            b.u16(400);
            b.u16(0);
            b.u8(0);
            b.u8(0);
            b.u8(0);
            b.u8(0);
            b.u8(5);
            b.raw("Arial");
        });
    }
    auto xf = [&](unsigned format, bool style) {
        record(out, 0x00E0, [&](Bytes& b) {
            b.u16(0);
            b.u16(format);
            b.u16(style ? 0xFFF5 : 0x0001);
            b.u8(0x20);
            b.u8(style ? 0x00 : 0xF8);
            b.u32(0x000020C0);
            b.u32(0);
        });
    };
    for (unsigned i = 0; i < 16; ++i) {
        xf(0, true);
    }
    // These two must follow the sixteen styles in this order, or kGeneralXf and kDateXf would
    // point at the wrong formats.
    xf(0, false);
    xf(kBuiltInDateFormat, false);
    record(out, 0x0293, [](Bytes& b) {
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
    });
    // Cut after the conversion, when one character is one byte, so the cut cannot split a
    // character. 31 is Excel's limit for a sheet name.
    std::string name = toCodePage1252(sheetName).substr(0, 31);
    // Taken before the record is appended: the 4 skips its number and length, two bytes each, and
    // so gives the place of the first field of its body. A record starting at byte 1000 has that
    // field at 1004.
    std::size_t sheetOffsetAt = out.size() + 4;
    record(out, 0x0085, [&](Bytes& b) {
        b.u32(0); // patched once the sheet's place is known
        b.u8(0);
        b.u8(0);
        b.u8(static_cast<unsigned>(name.size()));
        b.raw(name);
    });
    record(out, 0x000A, std::string());

    // The stream's size at this point is where the sheet's opening record will start, so the patch
    // has to come before the next bof(). The offset counts from the start of the stream, so
    // wrapping the stream in a compound file does not change it.
    Bytes(out).patchU32(sheetOffsetAt, static_cast<std::uint32_t>(out.size()));
    bof(0x0010);
    record(out, 0x0200, [&](Bytes& b) {
        b.u16(0);
        b.u16(static_cast<unsigned>(grid.size()));
        b.u16(0);
        b.u16(static_cast<unsigned>(lastColumn(grid)));
        b.u16(0);
    });
    for (std::size_t r = 0; r < grid.size(); ++r) {
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            const PreparedCell& cell = grid[r][c];
            auto head = [&](Bytes& b, unsigned xfIndex) {
                b.u16(static_cast<unsigned>(r));
                b.u16(static_cast<unsigned>(c));
                b.u16(xfIndex);
            };
            switch (cell.kind) {
            case PreparedCell::Kind::Blank:
                record(out, 0x0201, [&](Bytes& b) { head(b, kGeneralXf); });
                break;
            case PreparedCell::Kind::Text:
                record(out, 0x0204, [&](Bytes& b) {
                    head(b, kGeneralXf);
                    // This format has two bytes for the length, but the text limit is the same for
                    // both formats because prepare() runs before either.
                    b.u16(static_cast<unsigned>(cell.text.size()));
                    b.raw(cell.text);
                });
                break;
            case PreparedCell::Kind::Number:
            case PreparedCell::Kind::Date:
                record(out, 0x0203, [&](Bytes& b) {
                    // The cell names a whole cell format by index, where Excel 2 puts the number
                    // format into the cell's own attributes.
                    head(b, cell.kind == PreparedCell::Kind::Date ? kDateXf : kGeneralXf);
                    b.f64(cell.number);
                });
                break;
            case PreparedCell::Kind::Boolean:
                record(out, 0x0205, [&](Bytes& b) {
                    head(b, kGeneralXf);
                    b.u8(cell.flag ? 1 : 0);
                    b.u8(0);
                });
                break;
            }
        }
    }
    record(out, 0x023E, [](Bytes& b) {
        b.u16(0x06B6);
        b.u16(0);
        b.u16(0);
        b.u32(0);
    });
    record(out, 0x000A, std::string());
    return out;
}

// The OLE2 compound file around one stream: 512-byte sectors holding the stream, then the
// directory (the root and the stream), then the allocation table. A stream below the 4096-byte
// cut-off would belong in the mini stream; padding it to the cut-off keeps one allocation
// table, and readers stop at the sheet's EOF record.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
// Same value as kFreeSector but used in another place: it marks an absent link between directory
// entries, not a sector.
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kSector = 512;
constexpr std::size_t kMiniCutoff = 4096;
// The header's fixed fields take 76 bytes, and 109 numbers of four bytes fill it to exactly 512.
constexpr std::size_t kHeaderFatEntries = 109;

// Lays out header, stream, directory and allocation table in that order. Returns false, with out
// untouched, when the table would need more sectors than the header can list. The stream is taken
// by value because it is padded here.
bool wrapCompoundFile(std::string stream, const std::string& streamName, std::string& out) {
    if (stream.size() < kMiniCutoff) {
        stream.resize(kMiniCutoff, '\0');
    }
    // Taken after the padding to the cut-off but before the rounding to whole sectors, since the
    // directory states this size. A stream of 5000 bytes keeps 5000 there and occupies 10 sectors,
    // 5120 bytes.
    const std::size_t streamSize = stream.size();
    const std::size_t streamSectors = (streamSize + kSector - 1) / kSector;
    stream.resize(streamSectors * kSector, '\0');
    std::size_t fatSectors = 1;
    // The table has a four-byte entry for every sector, its own included, so growing it can
    // require more of it. One table sector holds 128 entries: 126 stream sectors, the directory
    // and the table just fit, while 127 stream sectors need a second one.
    while ((streamSectors + 1 + fatSectors) * 4 > fatSectors * kSector) {
        ++fatSectors;
    }
    // 109 table sectors cover 13952 sectors; less the directory and the table itself, 13842 are
    // left for the stream, about 7 MB.
    if (fatSectors > kHeaderFatEntries) {
        return false;
    }
    // Sector numbers start after the header, so sector 0 is at byte 512 and holds the start of the
    // stream. The directory and the table follow it directly.
    const auto dirSector = static_cast<std::uint32_t>(streamSectors);
    const auto firstFat = dirSector + 1;

    out.clear();
    Bytes b(out);
    b.raw(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    b.raw(std::string(16, '\0'));
    b.u16(0x003E);
    b.u16(0x0003);
    b.u16(0xFFFE);
    // Sector sizes are given as powers of two: 9 is 512 bytes and must agree with kSector, 6 is 64
    // bytes for mini sectors.
    b.u16(9);
    b.u16(6);
    b.raw(std::string(6, '\0'));
    b.u32(0);
    b.u32(static_cast<std::uint32_t>(fatSectors));
    b.u32(dirSector);
    b.u32(0);
    b.u32(kMiniCutoff);
    b.u32(kEndOfChain); // no mini allocation table
    b.u32(0);
    b.u32(kEndOfChain); // no further allocation-table list
    b.u32(0);
    // All 109 places are written, the unused ones as free; otherwise the header would fall short
    // of 512 bytes and every sector after it would be misplaced.
    for (std::size_t i = 0; i < kHeaderFatEntries; ++i) {
        b.u32(i < fatSectors ? firstFat + static_cast<std::uint32_t>(i) : kFreeSector);
    }

    out += stream;

    // Writes one directory entry of exactly 128 bytes, so four fill the sector. The fields without
    // a parameter are the same in each entry, among them the two sibling links, which are set to
    // none.
    auto entry = [&](const std::string& name, unsigned type, std::uint32_t child,
                     std::uint32_t start, std::uint32_t size) {
        std::string utf16;
        // Adding a zero byte makes UTF-16 only of ASCII characters, which is all the names passed
        // below contain. A name may have at most 31 characters, so that its terminator still fits
        // in the 64 bytes.
        for (char ch : name) {
            utf16.push_back(ch);
            utf16.push_back('\0');
        }
        // The length includes the two-byte terminator: "Book" gives 8 + 2 = 10. An unused entry
        // has length 0.
        std::size_t nameBytes = name.empty() ? 0 : utf16.size() + 2;
        utf16.resize(64, '\0');
        b.raw(utf16);
        b.u16(static_cast<unsigned>(nameBytes));
        b.u8(type);
        b.u8(1); // black
        b.u32(kNoStream);
        b.u32(kNoStream);
        b.u32(child);
        b.raw(std::string(16 + 4 + 8 + 8, '\0'));
        b.u32(start);
        b.u32(size);
        b.u32(0);
    };
    // Child 1 is the index of the stream's entry, which must therefore come second. The root has
    // no start sector and size 0 because there is no mini stream.
    entry("Root Entry", 5, 1, kEndOfChain, 0);
    entry(streamName, 2, kNoStream, 0, static_cast<std::uint32_t>(streamSize));
    // Two unused entries complete the directory's sector, so that the allocation table begins on a
    // sector boundary.
    entry("", 0, kNoStream, 0, 0);
    entry("", 0, kNoStream, 0, 0);

    // The stream lies in consecutive sectors, so each entry names the next one and the last ends
    // the chain: for 8 sectors 1, 2, up to 7, then the end mark.
    for (std::size_t i = 0; i < streamSectors; ++i) {
        b.u32(i + 1 < streamSectors ? static_cast<std::uint32_t>(i + 1) : kEndOfChain);
    }
    b.u32(kEndOfChain); // the directory's one sector
    for (std::size_t i = 0; i < fatSectors; ++i) {
        b.u32(kFatSector);
    }
    // The rest of the table is marked free. With 8 stream sectors, 10 entries are in use and 118
    // of the 128 remain.
    std::size_t used = streamSectors + 1 + fatSectors;
    for (std::size_t i = used; i < fatSectors * kSector / 4; ++i) {
        b.u32(kFreeSector);
    }
    return true;
}

// Reads errno, so it must be called before any other call that could change it.
std::string systemMessage(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

} // namespace

// Decodes UTF-8 and writes one byte for each character. A character that 1252 does not have
// becomes '?', and so does each byte that does not start a complete sequence; the function does
// not fail.
std::string toCodePage1252(const std::string& utf8) {
    // The characters 1252 places in 0x80..0x9F; the rest of 0x00..0xFF is Latin-1.
    static constexpr std::pair<char32_t, unsigned char> kHigh[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
        {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
        {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
        {0x017E, 0x9E}, {0x0178, 0x9F},
    };
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
                                                : (lead >> 3) == 30                    ? 4
                                                                                       : 0;
        char32_t code = 0;
        bool valid = length != 0 && i + length <= utf8.size();
        if (valid) {
            // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9, "é".
            code = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) {
                auto next = static_cast<unsigned char>(utf8[i + k]);
                if ((next & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                code = (code << 6) | (next & 0x3F);
            }
        }
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        i += length;
        // 0x80 to 0x9F are left out because 1252 has other characters there; these code points go
        // through the table and come out as '?'.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out.push_back(static_cast<char>(code));
            continue;
        }
        char mapped = '?';
        for (auto [unicode, byte] : kHigh) {
            if (unicode == code) {
                mapped = static_cast<char>(byte);
            }
        }
        out.push_back(mapped);
    }
    return out;
}

// Counts days from 30 December 1899, so 1 January 1900 is 2 and 1 March 1900 is 61. From that
// March on this agrees with Excel, which counts a 29 February 1900 that did not exist.
double workbookDaySerial(engine::Date date) {
    return static_cast<double>(date.dayNumber() - engine::Date::fromYmd(1899, 12, 30).dayNumber());
}

// Whatever fails, bytes is left empty, so a caller cannot take a partial file for a result.
WorkbookResult encodeWorkbook(const WorkbookSheet& sheet, WorkbookFormat format,
                              std::string& bytes) {
    bytes.clear();
    std::vector<std::vector<PreparedCell>> grid;
    if (auto result = prepare(sheet, grid); !result.ok()) {
        return result;
    }
    if (format == WorkbookFormat::Excel2Worksheet) {
        bytes = encodeExcel2(grid);
        return {};
    }
    if (!wrapCompoundFile(encodeExcel5(grid, sheet.name), "Book", bytes)) {
        bytes.clear();
        return {WorkbookFailure::TooLarge, std::to_string(sheet.rows.size()) + " records"};
    }
    return {};
}

WorkbookResult writeWorkbook(const std::string& path, const WorkbookSheet& sheet,
                             WorkbookFormat format) {
    std::string bytes;
    if (auto result = encodeWorkbook(sheet, format, bytes); !result.ok()) {
        return result;
    }
    // The temporary name sits beside the target so that the rename stays in one file system.
    std::filesystem::path target(path);
    // For "/out/a.xls" the pattern is "/out/.a.xls.XXXXXX". mkstemp writes the name it chose over
    // the X's in this string, which is why the later calls can use it to rename or remove the
    // file.
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return {WorkbookFailure::CannotWrite, systemMessage("cannot create a file beside", path)};
    }
    // Builds the message first, because closing and unlinking can overwrite the errno it reports.
    auto fail = [&](const std::string& what) {
        WorkbookResult result{WorkbookFailure::CannotWrite, systemMessage(what, path)};
        ::close(fd);
        ::unlink(temporary.c_str());
        return result;
    };
    std::size_t written = 0;
    // write() may take only part of the data, so the loop goes on from what was taken; a call
    // interrupted by a signal is repeated.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail("cannot write");
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file for its owner only, so reading is opened to others here. The data
    // is flushed before the rename, so that the target's name is not given to contents still on
    // their way to the disk.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) {
        return fail("cannot flush");
    }
    // Does not go through fail(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        WorkbookResult result{WorkbookFailure::CannotWrite, systemMessage("cannot close", path)};
        ::unlink(temporary.c_str());
        return result;
    }
    // The rename replaces an existing target in one step: a reader finds either the old file or
    // the whole new one, and the old one stays if this fails.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        WorkbookResult result{WorkbookFailure::CannotWrite, systemMessage("cannot replace", path)};
        ::unlink(temporary.c_str());
        return result;
    }
    return {};
}

} // namespace zentu::platform
