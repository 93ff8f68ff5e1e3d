// A reader of the program's workbooks, independent of the writer: it follows the records and
// the compound file's allocation table as a spreadsheet program would, and renders every cell
// as one line "row,col kind value".
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace zentu::testing::workbooks {

// Low byte first: bytes 34 12 give 0x1234. The casts keep bytes from 0x80 up from turning negative
// and filling the upper bits. at() throws on a truncated record instead of reading past its end.
inline std::uint32_t u16(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s.at(at)) | static_cast<unsigned char>(s.at(at + 1)) << 8;
}
inline std::uint32_t u32(const std::string& s, std::size_t at) { return u16(s, at) | u16(s, at + 2) << 16; }
// Joins the two halves, low one first, and copies the bits into a double; memcpy does this without
// breaking the aliasing rules.
inline double f64(const std::string& s, std::size_t at) {
    std::uint64_t bits = std::uint64_t(u32(s, at)) | std::uint64_t(u32(s, at + 4)) << 32;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
// Twelve significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
inline std::string number(double value) {
    std::ostringstream out;
    out.precision(12);
    out << value;
    return out.str();
}

// `body` excludes the four-byte header, so the offsets used by the renderers count from the first
// byte after it.
struct Record {
    unsigned id;
    std::string body;
};

// Each record is a two-byte id, a two-byte length and that many bytes. Reading stops after record
// 0x000A, which is itself included, so what follows it in the stream needs another call with its
// own `from`.
inline std::vector<Record> records(const std::string& stream, std::size_t from = 0) {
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
inline std::string renderExcel2(const std::string& file) {
    std::string out;
    std::vector<std::string> formats;
    for (const Record& r : records(file)) {
        auto where = [&] {
            return std::to_string(u16(r.body, 0)) + "," + std::to_string(u16(r.body, 2)) + " ";
        };
        // The low six bits of byte 5 index the format records in the order they were met, so
        // formats must precede the cells that use them. An index beyond the list counts as a plain
        // number.
        auto isDate = [&] {
            unsigned format = static_cast<unsigned char>(r.body.at(5)) & 0x3F;
            return format < formats.size() && formats[format].find("yy") != std::string::npos;
        };
        switch (r.id) {
        case 0x0009: out += "BIFF2 type " + std::to_string(u16(r.body, 2)) + "\n"; break;
        case 0x0042: out += "codepage " + std::to_string(u16(r.body, 0)) + "\n"; break;
        case 0x001E: formats.push_back(r.body.substr(1, static_cast<unsigned char>(r.body[0]))); break;
        case 0x0001: out += where() + "blank\n"; break;
        // Three attribute bytes follow row and column, so the text's length is at 7 and its
        // characters start at 8.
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

// Loads the allocation table through the header, follows the directory's chain, and then the chain
// of the entry with the wanted name.
inline std::string streamOf(const std::string& file, const std::string& wanted) {
    EXPECT_EQ(file.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    const std::size_t sector = std::size_t(1) << u16(file, 30);
    // The header fills the first 512 bytes and is not numbered: with 512-byte sectors, sector 0
    // starts at 512 and sector 3 at 2048.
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
        // Each table entry names the next sector; values from 0xFFFFFFFA up are markers and end
        // the chain. Starting at 0 with fat[0] = 1 and fat[1] = 0xFFFFFFFE yields two sectors. An
        // id beyond the table makes at() throw.
        for (std::uint32_t id = start; id < 0xFFFFFFFA; id = fat.at(id)) {
            out += file.substr(sectorAt(id), sector);
        }
        return out;
    };
    std::string directory = chain(u32(file, 48));
    for (std::size_t at = 0; at + 128 <= directory.size(); at += 128) {
        std::string name;
        // Names are two bytes per character, and the length at 64 counts the closing zero as well.
        // "Book" has length 10, so k runs over 0, 2, 4 and 6.
        for (std::size_t k = 0; k + 2 < u16(directory, at + 64); k += 2) {
            name.push_back(directory[at + k]);
        }
        if (name == wanted && directory[at + 66] == 2) {
            // A chain yields whole sectors; the size in the entry cuts off the padding of the last
            // one.
            return chain(u32(directory, at + 116)).substr(0, u32(directory, at + 120));
        }
    }
    ADD_FAILURE() << "no stream " << wanted;
    return {};
}

// Works in two passes over the "Book" stream: the first, up to its end record, gathers the cell
// formats and the sheet's position, and the second renders the cells from there.
inline std::string renderExcel5(const std::string& file) {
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
            // Counted from the start of the stream, not of the file. With several sheets each is
            // named in the output, but the last one's position is kept and rendered.
            sheetAt = u32(r.body, 0);
            out += "sheet " + r.body.substr(7, static_cast<unsigned char>(r.body[6])) + "\n";
        }
    }
    for (const Record& r : records(book, sheetAt)) {
        auto where = [&] {
            return std::to_string(u16(r.body, 0)) + "," + std::to_string(u16(r.body, 2)) + " ";
        };
        // Two steps: the cell's index picks an entry of xfFormats, and that entry is the format
        // number. Numbers 14 to 22 are the built-in date and time formats.
        auto isDate = [&] {
            unsigned format = xfFormats.at(u16(r.body, 4));
            return format >= 14 && format <= 22;
        };
        switch (r.id) {
        case 0x0809: out += "sheet type " + std::to_string(u16(r.body, 2)) + "\n"; break;
        case 0x0201: out += where() + "blank\n"; break;
        // The two-byte format index at 4 puts values at 6 here, one byte earlier than in
        // renderExcel2; the text length takes two bytes, so the text again starts at 8.
        case 0x0204: out += where() + "text " + r.body.substr(8, u16(r.body, 6)) + "\n"; break;
        case 0x0203: out += where() + (isDate() ? "date " : "number ") + number(f64(r.body, 6)) + "\n"; break;
        case 0x0205: out += where() + "bool " + std::to_string(r.body.at(6)) + "\n"; break;
        default: break;
        }
    }
    return out;
}

inline std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps line-end translation from altering bytes. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace zentu::testing::workbooks
