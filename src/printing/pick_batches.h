// Pick batches after the fact: the reprint of a batch's pick lists and invoices (PrtBatch), and
// the remaking of the batch tables bord<NNN> (its orders) and bordi<NNN> (their lines) in the
// control folder's batches folder (ReBatch), with the dialog GetBatch "Enter Batch to RePrint"
// in which the number is typed.
#pragma once

#include "printing/windows_down.h"

#include "engine/value.h"
#include "shell/globals.h"

#include <functional>
#include <string>

namespace zentu::printing {

// The dialog's rules, over MiscData.search3c (opened as its last use left it).
class GetBatch {
public:
    static constexpr const char* kCaption = "Enter Batch to RePrint";

    explicit GetBatch(shell::Globals& g);
    std::string number() const;
    // The box left: something other than blanks becomes its number in three digits with
    // leading zeros (text that is no number gives 000).
    void leave(const std::string& typed);
    // "Quit": no batch.
    void quit();

private:
    shell::Globals& m_g;
};

// A batch number as three digits: a number or a text of digits (blanks around it dropped),
// the last three kept; empty for anything else.
std::string batchNumber(const engine::Value& number);

// Reprints a batch: GetBatch (`getBatch`), then, for the orders of the batch picked within the
// last 360 days (batch numbers come round again after 999), the pick lists pickx and the
// invoices INVOICEX in one preview each, after "RePrint batch <n>." is confirmed. Changes no
// order. A batch no order carries: "No orders found for batch <n>." until a key is pressed.
void PrtBatch(shell::Globals& g, const WindowsDownPrints& prints,
              const std::function<void()>& getBatch);

// Remakes bord<NNN> and bordi<NNN> of batch `number` after "THIS WILL DESTROY ..." is
// confirmed: the orders whose batch number has the same value (a blank one counts as 0) and
// that were cleared within the last 90 days, and their lines; batch<NNN> goes. A batch table
// that is missing is made with the fields of Order or OrdItem. A number that is none gets
// "parameter needs to be passed to pgm e.g. DO REBATCH WITH 36".
void ReBatch(shell::Globals& g, const engine::Value& number);

} // namespace zentu::printing
