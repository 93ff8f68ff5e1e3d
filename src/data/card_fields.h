// Card data in the tables: the one place that seals card values before they are kept, opens
// them for the procedures that need them whole, and masks a card number for showing.
//
// The card fields are the number, the expiry and the name on the card: in an order (Order and
// the working header TmpOrder, for the order's card and its deposit's card) and in a customer
// (AcctInfo, the card on file). The brand is not one of them. Every value of a card field is
// kept sealed with the installation's secret key (SecretKey::protect): base64 text that no
// digit of the card shows through. Blank stays blank.
//
// A SEALED VALUE IS NEVER SEALED AGAIN. A value is known to be sealed by its shape (base64 of
// a nonce, a tag and the value), not by whether this key opens it: a value sealed with another
// key, or damaged, is left as it is rather than sealed a second time, so that putting the right
// key back opens it. Anything else in a card field is a clear value that an older installation
// kept; sealing it is safe to repeat, since what is sealed is then left alone.
//
// KEY FILE TRAP. The key is read from the key file beside the data folder (secretKeyFile) when
// a value is first sealed or opened. When there is no key file at all (an installation made
// before card data was sealed), sealing makes one; a key file that exists is never replaced.
// A key file that was lost and is made again this way opens nothing sealed before: those cards
// must be typed again, or the old file put back (which in turn does not open what the new key
// sealed). Opening never makes a key.
//
// Whole values go only to the procedures that need them (the card form, charging, comparing
// an order's card with the customer's); logs, lists and windows that are not the card form get
// the masked number or nothing.
#pragma once

#include "data/secrets.h"
#include "engine/open_table.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zentu::data {

// The card fields of `table` (Order, TmpOrder or AcctInfo, in any letter case) as the current
// format names them; empty for every other table.
std::span<const std::string_view> cardFields(std::string_view table);

// Whether `stored` (blanks around it ignored) has the shape of a sealed value.
bool isSealed(std::string_view stored);

// Whether the current record of `table` holds a card value in the clear.
bool holdsClearCardValue(const engine::OpenTable& table);

// A card number as it may be shown: every digit but the last four as "*", blanks and dashes
// left out ("4111 1111 1111 1111" shows "************1111"). A number of four digits or fewer
// shows none of them, so that no short number is ever shown whole.
std::string maskedCardNumber(std::string_view number);

// THE SEALED MARK. Every start looks over the saved orders and customers for card values an
// older program left in the clear, and that look reads every record. So the sealing step marks
// a table once it holds nothing clear: a line of the file cardseal.txt in the table's folder,
// with the table's id in its store, the number of records looked over and a fingerprint of the
// last of them (its order or account number and card fields). The next look reads only the
// records added since. A table made anew (a format install or a copy put back: another id),
// one with fewer records than marked, one whose last marked record is another or holds another
// card (a pack, a table emptied and filled again, a card changed there), and one without a
// line are looked over whole. A write of this program that can leave a value in the clear (the
// upgrade that moves the card number into its sealed field) removes the line first. What the
// mark cannot see is a clear value written over a marked record other than the last by a
// program that knows nothing of sealing; this program never writes one. The file is replaced
// whole, never written in place, so a crash leaves the old mark or the new one; one that cannot
// be read counts as no mark.
//
// The records known to hold no clear card value, from record 1: 0 when there is no mark. Moves
// the record pointer (to the last marked record).
std::int64_t sealedRecords(engine::OpenTable& table);
// Marks every record `table` holds now as looked over; moves the record pointer to the last.
// Throws GeneralFailure when the file cannot be written (the mark is then as it was).
void markSealed(engine::OpenTable& table);
// Removes the mark of `table`; a table without one is left alone.
void unmarkSealed(const engine::OpenTable& table);

class CardFields {
public:
    // The card data of the company whose data folder is `dataFolder`.
    explicit CardFields(const std::filesystem::path& dataFolder);

    // The sealed form of `value` (blanks around it dropped): blank stays empty, a sealed value
    // is given back as it is. Throws SecretError when the key cannot be had (see the trap
    // above: a key file open to others, of the wrong size, or one that cannot be made).
    std::string seal(std::string_view value);

    // The whole value of what a card field holds: empty for blank, the clear text of a value
    // an older installation left unsealed, nullopt when a sealed value does not open (no key
    // file, another key's value, or a damaged one).
    std::optional<std::string> open(std::string_view stored);

    // Whether two card field values hold the same card data, each sealed or clear, compared
    // without the blanks around them. Values that do not open are the same only when their
    // texts are.
    bool same(std::string_view a, std::string_view b);

    // Seals every card value that the current record of `table` holds in the clear, in one
    // change of the record (with row buffering the caller updates it). Returns whether there
    // was any. Throws SecretError, changing nothing, when the key cannot be had or when a
    // sealed value would not fit its field (a character field too narrow for it, or a field
    // of another type), which would cut it short and lose the card.
    bool sealRecord(engine::OpenTable& table);

private:
    const SecretKey* key(bool makeWhenMissing);

    std::filesystem::path m_keyFile;
    std::optional<SecretKey> m_key;
};

} // namespace zentu::data
