/*
 * Lets the user pick one inventory record by alternating two modal controllers, a search and a
 * list, until one yields a record number or the search is abandoned. The two never call each
 * other: the search leaves a hit or a list request, and the picker loop reads it after the dialog
 * returns. They share the search text in MiscData and the current order of invt, so the search
 * must set the tag before it closes for the list to seek in it. The loop's caller gets its own tag
 * back at the end.
 */
#include "items/invt_pk.h"

#include "data/company.h"
#include "data/control.h"
#include "data/inventory.h"
#include "engine/open_table.h"
#include "engine/text.h"
#include "orders/line_booking.h"
#include "ui/window_registry.h"

#include <cctype>
#include <chrono>

namespace zentu::items {

namespace {

namespace Item = data::Invt;

using engine::OpenTable;

// The item information note lasts long enough to be read, then goes by itself.
constexpr std::chrono::milliseconds kInfoNoteTimeout(3000);

std::string trimmedUpper(std::string_view text) {
    return engine::upper(engine::trim(text));
}

// The cast matters: isdigit is undefined for a negative char, which a character beyond ASCII can
// be.
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

OpenTable& items(shell::Globals& g) {
    return g.workAreas().required("invt", "item picker");
}

OpenTable& miscData(shell::Globals& g) {
    return g.workAreas().required(data::MiscData::kTable, "item picker");
}

std::string_view searchField(const shell::Globals& g) {
    return styleMode(g) ? data::MiscData::search4c : data::MiscData::search15c;
}

// Reads as off when co_ctrl is not open or stands past its last record.
bool companySwitch(shell::Globals& g, std::string_view field) {
    const OpenTable* company = g.workAreas().find(data::CoCtrl::kAlias);
    return company && !company->eof() && company->logical(field);
}

} // namespace

// The names are looked for anywhere in the type, in either case, so "Store Rental" is not style
// mode, while an empty type is.
bool styleMode(const shell::Globals& g) {
    const std::string type = engine::upper(g.OEType);
    return type.find("RENTAL") == std::string::npos && type.find("STORE") == std::string::npos &&
           type.find("SERVICE") == std::string::npos;
}

std::string searchTag(shell::Globals& g, std::string_view typed) {
    const std::string text = trimmedUpper(typed);
    std::string starters;
    // With no company record starters stays empty, and the find below then matches no character.
    if (const OpenTable* company = g.workAreas().find(data::CoCtrl::kAlias);
        company && !company->eof()) {
        starters = std::string(engine::trim(company->text(data::CoCtrl::pnstarters)));
    }
    // Each character of pnstarters counts by itself. With starters "KM", "K20" gives "itemnum" by
    // its first letter, "CHAIR" gives "desc", and "CHAIR-" gives "itemnum" by its ending. The
    // empty test guards front() and back(); an empty text gives "desc" unless gvItemNumLkupOnly is
    // set.
    const bool byNumber =
        g.gvItemNumLkupOnly ||
        (!text.empty() && (isDigit(text.front()) || text.front() == '*' || text.back() == '-' ||
                           starters.find(text.front()) != std::string::npos));
    return byNumber ? "itemnum" : "desc";
}

// The picker loop.
void InvtPk(shell::Globals& g, const InvtPkServices& services) {
    OpenTable& invt = items(g);
    // Taken before a dialog is made, because the search puts invt on other tags.
    const std::string callerTag = invt.order();
    std::optional<std::int64_t> chosen;

    // 1-3. The search dialog first or the list at once; an abandoned list goes back to the
    // search, an abandoned search ends the picker.
    std::optional<ListRequest> list;
    if (g.selectedrn == 1) {
        list = ListRequest{trimmedUpper(miscData(g).text(searchField(g)))};
    }
    bool searching = g.selectedrn == 2;
    // Each pass runs one dialog. A search that closes with a request leads to the list on the next
    // pass; one that closes with a hit or with nothing leaves both conditions false and ends the
    // loop.
    while (searching || list) {
        if (searching) {
            InvtPkSearch search(g, services, callerTag);
            services.runSearch(search);
            searching = false;
            chosen = search.hit();
            list = search.listRequest();
            continue;
        }
        InvtPkList shown(g, services, *list);
        services.runList(shown);
        list.reset();
        chosen = shown.selected();
        // An abandoned list opens the search even when the caller came in with 1 and had not seen
        // it yet.
        searching = !chosen;
    }

    // 4. The caller's tag back, the pointer on the chosen item.
    g.gvInvtPkDone = true;
    invt.setOrder(callerTag);
    if (chosen) {
        invt.go(*chosen);
        // The codes 1 and 2 share this global with record numbers, so a leftover code has to
        // become 0 or the caller would take it for item 1 or 2. Another value, say 57, passes
        // through unchanged.
        g.selectedrn = *chosen;
    } else if (g.selectedrn == 1 || g.selectedrn == 2) {
        g.selectedrn = 0;
    }
}

// The call is written items::styleMode because the member function of the same name would hide the
// free one. Style mode leaves invt on the caller's tag here.
InvtPkSearch::InvtPkSearch(shell::Globals& g, const InvtPkServices& services,
                           std::string callerTag)
    : m_g(g), m_services(services), m_callerTag(std::move(callerTag)), m_style(items::styleMode(g)),
      m_categories(companySwitch(g, data::CoCtrl::invtcats) &&
                   g.workAreas().find(data::InvtCat::kTable) != nullptr) {
    OpenTable& misc = miscData(m_g);
    m_text = engine::upper(misc.text(searchField(m_g)));
    writeField(m_text);
    if (!m_style) {
        const std::string opened = trimmedUpper(m_text);
        const bool byNumber = !opened.empty() && (isDigit(opened.front()) ||
                                                  opened.front() == '*' || opened.back() == '-');
        items(m_g).setOrder(byNumber ? "itemnum" : "desc");
    }
}

// The text is read back after the write, so m_text is what the MiscData field holds, not
// necessarily what was passed in.
void InvtPkSearch::writeField(const std::string& text) {
    miscData(m_g).replace(searchField(m_g), engine::Value(text));
    m_text = miscData(m_g).text(searchField(m_g));
}

// Cut before it is written: in style mode "ab12c" becomes "AB12".
void InvtPkSearch::typeText(std::string_view text) {
    writeField(engine::upper(text.substr(0, fieldWidth())));
}

void InvtPkSearch::closeWithList(std::optional<std::string> key) {
    m_list = ListRequest{std::move(key)};
    m_closed = true;
}

void InvtPkSearch::firstFocus() {
    if (m_g.gvInvtPkCat1st) {
        // Cleared before the call, since byCategory runs a modal list and a focus event coming
        // back to the dialog could otherwise start it again.
        m_g.gvInvtPkCat1st = false;
        byCategory();
    }
}

void InvtPkSearch::searchForItem() {
    const std::string text = trimmedUpper(m_text);
    // A text line ("X" alone) has no item behind it.
    if (text == "X") {
        m_g.dialogs().ok(kXItemTitle, {kXItem});
        return;
    }
    // No tag is set for an empty text, so the list opens in the order invt already has.
    if (text.empty()) {
        closeWithList(std::string());
        return;
    }

    OpenTable& invt = items(m_g);
    // The tag stays set after the seek; the list repeats the seek in the same order.
    invt.setOrder(searchTag(m_g, text));
    if (!invt.seek(engine::Value(text), engine::SeekMode::Prefix)) {
        closeWithList(std::nullopt);
        return;
    }
    // The part number is compared whichever tag was searched, so a full match on a description
    // alone still goes to the list. Typing "100" closes at once if the record found is "100", but
    // lists if it is "100-A".
    if (trimmedUpper(invt.text(Item::part_numbr)) == text) {
        m_hit = invt.recno();
        m_closed = true;
        return;
    }
    writeField(text);
    closeWithList(text);
}

void InvtPkSearch::abandon() {
    m_hit.reset();
    m_list.reset();
    m_closed = true;
}

void InvtPkSearch::byCategory() {
    // Hidden first, so that an abandoned choice does not leave an earlier category on show.
    m_categoryShown = false;
    OpenTable* categories = m_g.workAreas().find(data::InvtCat::kTable);
    if (!categories) {
        return;
    }

    // 1. The first category whose short description begins with the field's text.
    std::optional<std::size_t> preselect;
    {
        orders::lines::TablePlace place(categories);
        categories->setOrder("shortdesc");
        const std::string text = trimmedUpper(m_text);
        std::size_t row = 0;
        // The row counter stands for a line of the pick list, so this walk and the filling of the
        // list below must use the same order. An empty field matches the first category.
        for (categories->goTop(); !categories->eof(); categories->skip(), ++row) {
            if (engine::upper(categories->text(data::InvtCat::shortdesc)).starts_with(text)) {
                preselect = row;
                break;
            }
        }
    }

    // 2. The "Select One" list.
    shell::PickList pick(m_g);
    pick.geometry = {269, 127, 260, 190, 244};
    {
        orders::lines::TablePlace place(categories);
        categories->setOrder("shortdesc");
        pick.setRows(*categories, [](const OpenTable& category) {
            return std::string(engine::trimRight(category.text(data::InvtCat::sdprefix)));
        });
    }
    if (preselect && *preselect < pick.rows().size()) {
        pick.highlight(*preselect);
    }
    m_g.gvDoingSubform = true;
    m_services.runPickList(pick);

    // 3. Abandoned: the caller's tag back, the dialog stays.
    if (m_g.gvLkupVal.empty()) {
        items(m_g).setOrder(m_callerTag);
        return;
    }

    // 4. The category's items, from the first of them.
    const std::string chosen = m_g.gvLkupVal;
    // "CHAIRS,CH" gives the description "CHAIRS" and the prefix "CH". Without a comma the whole
    // answer is the description and the prefix is empty.
    const std::size_t comma = chosen.find(',');
    m_categoryDescription = std::string(engine::trim(chosen.substr(0, comma)));
    m_categoryPrefix =
        comma == std::string::npos ? std::string() : std::string(engine::trim(chosen.substr(comma + 1)));
    m_categoryShown = true;
    const std::string key = engine::upper(m_categoryDescription);
    items(m_g).setOrder("category");
    writeField(key);
    // The key comes from the field as read back, so the list seeks the text that MiscData holds.
    closeWithList(trimmedUpper(m_text));
}

// The request is read only during construction and is not kept. A missing key or a failed seek
// leaves m_current empty, and select() then does nothing.
InvtPkList::InvtPkList(shell::Globals& g, const InvtPkServices& services,
                       const ListRequest& request)
    : m_g(g), m_services(services) {
    m_key = trimmedUpper(miscData(g).text(searchField(g)));
    OpenTable& invt = items(g);
    if (request.key && invt.seek(engine::Value(*request.key), engine::SeekMode::Prefix)) {
        m_current = invt.recno();
    }
    g.gvInvtPkDone = true;
    if (services.keyTraps) {
        // The handler captures this, so the trap must not outlive the list; m_f3 is a member and
        // the class cannot be copied.
        m_f3.emplace(*services.keyTraps, ui::KeyChord{ui::TrapKey::F3}, [this] { itemInfo(); });
    }
}

InvtPkList::~InvtPkList() = default;

const std::vector<std::pair<std::string, std::string>>& InvtPkList::columns() {
    static const std::vector<std::pair<std::string, std::string>> kColumns = {
        {std::string(Item::part_numbr), "Part_numbr"},
        {std::string(Item::status), "Status"},
        {std::string(Item::salescat), "Salescat"},
        {std::string(Item::desc), kDescHeading},
        {std::string(Item::weight), "Weight"},
        {std::string(Item::price), "Price"},
        {std::string(Item::per_qty), "Per_qty"},
        {std::string(Item::taxable), "Taxable"},
        {std::string(Item::on_hand), "On_hand"},
    };
    return kColumns;
}

void InvtPkList::setCurrent(std::int64_t recno) {
    items(m_g).go(recno);
    m_current = recno;
}

void InvtPkList::select() {
    if (!m_current) {
        return;
    }
    m_selected = m_current;
    m_closed = true;
}

void InvtPkList::abandon() {
    // With nothing selected, the picker loop goes back to the search.
    m_selected.reset();
    m_closed = true;
}

void InvtPkList::itemInfo() {
    // 1.
    OpenTable* info = m_g.workAreas().find(data::InvtInfo::kTable);
    if (!info) {
        m_g.dialogs().ok("Note.", {kNoInfoFile});
        return;
    }
    if (!m_current) {
        return;
    }

    // 2. The item's record, or the note that it has none; 3. the caller's work area and the
    // table's tag back (the record stays where the picture window reads it).
    engine::SelectionGuard selection(m_g.workAreas());
    OpenTable& invt = items(m_g);
    // The row is taken from m_current, so the item looked up is the list's own even if invt has
    // been moved.
    invt.go(*m_current);
    const std::string item(engine::trim(invt.text(Item::part_numbr)));
    const std::string infoTag = info->order();
    info->setOrder("itemnum");
    const bool found = info->seek(engine::Value(item), engine::SeekMode::Exact);
    // Restored before the result is tested, so both outcomes leave the table on its old tag.
    info->setOrder(infoTag);
    if (found) {
        if (m_services.windows) {
            m_services.windows->open(data::InvtInfo::kTable);
        }
        return;
    }
    m_g.dialogs().note(std::string(engine::trimRight(invt.text(Item::desc))) + "(" + item +
                           ") not found in RizeZara.",
                       kInfoNoteTimeout);
}

void InvtPkList::markerClicked() {
    m_g.dialogs().note(kMarkerNote, kInfoNoteTimeout);
}

} // namespace zentu::items
