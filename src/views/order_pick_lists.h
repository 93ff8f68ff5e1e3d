// The two small order pickers: OrdPkLst "Entries to Choose From", the saved orders by
// descending delivery date with the cancelled ones left out, and OrdNumPk "Locate by Order
// Number". Both answer in selectedrn (0 for none) and leave the caller's table on the chosen
// record; neither writes anything.
#pragma once

#include "shell/globals.h"
#include "views/order_finding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentu::views {

// OrdPkLst over Order in tag dtoutl1, as the caller set it. Records marked deleted are passed
// over while the list is open (a lost number claim leaves a blank one behind) and visible again
// when it goes.
class OrdPkLstController {
public:
    struct Column {
        std::string heading;
        std::string field;
    };

    explicit OrdPkLstController(shell::Globals& g);
    ~OrdPkLstController();
    OrdPkLstController(const OrdPkLstController&) = delete;
    OrdPkLstController& operator=(const OrdPkLstController&) = delete;

    static constexpr std::string_view kTitle = "Entries to Choose From";
    static constexpr std::string_view kLabel = "Single click on a Delivery Date to select an order";
    // Delivery Date, Order #, Status, Cust #, Billing Co., Order Total, Order Date, Order Last
    // Changed By.
    static const std::vector<Column>& columns();
    engine::OpenTable& orders() const { return m_order; }
    // The Order records listed, top to bottom.
    std::vector<std::int64_t> rows() const;

    // A single click on a cell. In the Delivery Date column (0) it chooses the row: selectedrn
    // and gvTestOrdNum take the order, Order stands on it, and the list closes. Elsewhere it only
    // moves Order to the row.
    After click(std::int64_t recno, std::size_t column);
    // "Quit" and the title bar's close: no choice.
    After quit();

private:
    shell::Globals& m_g;
    engine::OpenTable& m_order;
};

// OrdNumPk over the selected work area in its current tag, keyed by the seven-digit order
// number. The caller sets selectedrn to 0 before opening it.
class OrdNumPkController {
public:
    explicit OrdNumPkController(shell::Globals& g);

    static constexpr std::string_view kTitle = "Locate by Order Number";
    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }

    // "Get The Order" and Enter in the box: the number found closes with selectedrn; one not
    // found is told ("Order 0000123 not found.") and the table goes back to where it stood.
    After getTheOrder();
    // "Quit" and the title bar's close leave selectedrn as the caller set it.
    After quit() { return After::Close; }

private:
    shell::Globals& m_g;
    engine::OpenTable& m_table;
    std::string m_text;
};

} // namespace zentu::views
