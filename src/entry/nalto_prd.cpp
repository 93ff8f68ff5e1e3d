/*
 * Holds the dialog's two answers directly in the program globals, so there is no separate copy to
 * hand over. While the dialog is open NaltoIvcFormat carries a button caption; startPrinting,
 * abandon or summaryOnly must come last, because each replaces that caption with the digit its
 * reader expects.
 */
#include "entry/nalto_prd.h"

#include "engine/text.h"

#include <cassert>

namespace zentu::entry {

NaltoPrdController::NaltoPrdController(shell::Globals& g) : m_g(g) {
    m_g.NaltoIvcFormat = kFormatCaptions[0];
    if (m_g.IvcCopies < 1 || m_g.IvcCopies > 3) {
        m_g.IvcCopies = 1;
    }
}

int NaltoPrdController::formatChosen() const {
    return m_g.NaltoIvcFormat == kFormatCaptions[1] ? 2 : 1;
}

void NaltoPrdController::chooseCopies(int button) {
    assert(button >= 1 && button <= 3);
    m_g.IvcCopies = button;
}

void NaltoPrdController::chooseFormat(int button) {
    assert(button >= 1 && button <= 2);
    m_g.NaltoIvcFormat = kFormatCaptions[static_cast<std::size_t>(button - 1)];
}

void NaltoPrdController::startPrinting() {
    // Works once per opening: "Nalto Velk (half page)" contains VELK and becomes "1", but a second
    // call would find no VELK in "1" and turn it into "2".
    m_g.NaltoIvcFormat = engine::upper(m_g.NaltoIvcFormat).find("VELK") != std::string::npos ? "1" : "2";
}

void NaltoPrdController::abandon() {
    m_g.IvcCopies = 0;
    m_g.NaltoIvcFormat = "0";
}

void NaltoPrdController::summaryOnly() {
    m_g.IvcCopies = 9;
    m_g.NaltoIvcFormat = "9";
}

} // namespace zentu::entry
