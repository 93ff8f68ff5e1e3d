// The coded values of the pick lists, zip codes and the zip-to-store map, staff members, and the
// alternate price sources.
#pragma once

#include "data/catalog.h"

#include <string_view>

namespace zentu::data {

namespace Lookup {
inline constexpr std::string_view kTable = "Lookup";
// category, upper case (PAYBY, TERMS, ...)
inline constexpr std::string_view lucategory = "lucategory";
inline constexpr std::string_view lucode = "lucode"; // code, upper case, without commas
// description; a path (LETTER), a rate (TAXRATES)
inline constexpr std::string_view ludata = "ludata";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Lookup

namespace Zip {
inline constexpr std::string_view kTable = "Zip";
inline constexpr std::string_view zip = "zip";   // zip code, five digits with an optional plus-four
inline constexpr std::string_view city = "city"; // city
inline constexpr std::string_view state = "state"; // state, upper case
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Zip

namespace zip2store {
inline constexpr std::string_view kTable = "zip2store";
inline constexpr std::string_view zip = "zip";         // five-digit zip code
inline constexpr std::string_view storecd = "storecd"; // store code that serves the zip, upper case
engine::TableDef definition(const CatalogContext& context = {});
} // namespace zip2store

namespace Staff {
inline constexpr std::string_view kTable = "Staff";
inline constexpr std::string_view empnum = "empnum";         // employee number, six digits
inline constexpr std::string_view staffcode = "staffcode";   // unique staff code, upper case
inline constexpr std::string_view ssn = "ssn";               // social security number, sealed
inline constexpr std::string_view firstname = "firstname";   // first name
inline constexpr std::string_view middlei = "middlei";       // middle initial
inline constexpr std::string_view lastname = "lastname";     // last name
inline constexpr std::string_view dear = "dear";             // salutation
inline constexpr std::string_view addr1 = "addr1";           // address, first line
inline constexpr std::string_view addr2 = "addr2";           // address, second line
inline constexpr std::string_view city = "city";             // city
inline constexpr std::string_view state = "state";           // state
inline constexpr std::string_view zip = "zip";               // zip code
inline constexpr std::string_view phone = "phone";           // home phone
inline constexpr std::string_view ext = "ext";               // its extension
inline constexpr std::string_view phone2 = "phone2";         // second phone
inline constexpr std::string_view ext2 = "ext2";             // its extension
inline constexpr std::string_view phone3 = "phone3";         // cell phone
inline constexpr std::string_view fax = "fax";               // fax number
inline constexpr std::string_view emailaddr = "emailaddr";   // e-mail address
inline constexpr std::string_view company = "company";       // company
inline constexpr std::string_view pager = "pager";           // pager number
inline constexpr std::string_view pagerid = "pagerid";       // pager id
inline constexpr std::string_view creationdt = "creationdt"; // date the record was added
inline constexpr std::string_view proper = "proper";         // names are proper-cased on entry
inline constexpr std::string_view intmemo = "intmemo";       // internal notes (memo)
inline constexpr std::string_view extmemo = "extmemo";       // external notes (memo)
engine::TableDef definition(const CatalogContext& context = {});
} // namespace Staff

// The alternate price sources: one per type and code, each naming its own price file.
namespace AltPricing {
inline constexpr std::string_view kTable = "AltPricing";
// kind of source, upper case; REP a sales rep
inline constexpr std::string_view alttype = "alttype";
inline constexpr std::string_view altcode = "altcode";   // code within the type; a rep's initials
inline constexpr std::string_view altfspec = "altfspec"; // the price file's path and name
inline constexpr std::string_view alttag = "alttag";     // the price file's tag by item number
inline constexpr std::string_view altphone = "altphone"; // the rep's phone for invoice headings
inline constexpr std::string_view altfax = "altfax";     // the rep's fax for invoice headings
// the rep's web or e-mail line for headings
inline constexpr std::string_view altwebinfo = "altwebinfo";
// With the tag of the index rebuild, on the pair as stored.
engine::TableDef definition(const CatalogContext& context = {});
// As the company form makes it when alternate pricing is switched on: the tag on the
// upper-cased pair. A table made so starts with one blank record.
engine::TableDef definitionAsMade();
} // namespace AltPricing

} // namespace zentu::data
