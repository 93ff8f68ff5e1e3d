// The e-mail history of order documents, the last e-mail failure, and the format of the order version snapshots.
#pragma once

#include "data/catalog.h"

#include <string>
#include <string_view>

namespace zentu::data {

// One record per attempt to e-mail or fax an order document, kept whatever its outcome.
namespace EmailHist {
inline constexpr std::string_view kTable = "EmailHist";
inline constexpr std::string_view timestamp = "timestamp";   // start of the attempt
inline constexpr std::string_view ordernumbr = "ordernumbr"; // the order's number
inline constexpr std::string_view ordversion = "ordversion"; // the order's version
inline constexpr std::string_view onws = "onws";             // workstation id
// the data folder's path followed by "History"
inline constexpr std::string_view onfileat = "onfileat";
inline constexpr std::string_view type = "type";         // "email" when appended; EMAIL or FAX
inline constexpr std::string_view fromname = "fromname"; // sender name
inline constexpr std::string_view fromaddr = "fromaddr"; // sender address
inline constexpr std::string_view toname = "toname"; // recipient names, each ended by ";" (memo)
// recipient addresses, each ended by ";" (memo)
inline constexpr std::string_view toaddr = "toaddr";
inline constexpr std::string_view subject = "subject"; // subject line
inline constexpr std::string_view body = "body";       // message text (memo)
// blank, then SENT, Send Error or Abandoned
inline constexpr std::string_view sendstatus = "sendstatus";
// attachment paths, each ended by ";" (memo)
inline constexpr std::string_view attached = "attached";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace EmailHist

// The last failure of an e-mail send: one record, in the control folder beside WS.
namespace ChilkatError {
inline constexpr std::string_view kTable = "ChilkatError";
// the mail client's message and the server's last reply (memo)
inline constexpr std::string_view errortext = "errortext";
engine::TableDef definition(const CatalogContext& context = {});
} // namespace ChilkatError

// Order version snapshots: a header table and a detail table per saved version of an order,
// in a block folder of the History folder shared by a hundred order numbers.
namespace VerHist {
// header only: the saving workstation's invoice layout
inline constexpr std::string_view ivcform = "ivcform";
// "0012300-0012399" for every order number whose first five digits are 00123.
// Requires: ordernumbr is the seven-digit order number.
std::string blockFolder(std::string_view ordernumbr);
// "0012345V01MASTER" and "0012345V01DETAIL": the version right-aligned in two digits with
// leading zeros; from version 100 it takes three digits ("V100"), so no two versions share a
// name. Requires: 1 <= version <= 999.
std::string masterName(std::string_view ordernumbr, int version);
std::string detailName(std::string_view ordernumbr, int version);
// The header table: the fields of the order's print copy as they are, with ivcform (C 12)
// added when missing; no tags.
engine::TableDef masterDefinition(const engine::TableDef& orderCopy, std::string_view name);
// The detail table: the fields of the lines' print copy as they are; no tags.
engine::TableDef detailDefinition(const engine::TableDef& linesCopy, std::string_view name);
} // namespace VerHist

} // namespace zentu::data
