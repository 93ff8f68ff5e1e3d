#include "reports/order_activity.h"

#include "shell/globals.h"

namespace zentu::reports {

OrdSelFm::OrdSelFm(shell::Globals& g) : m_g(g) {}

const std::string& OrdSelFm::expression() const {
    return m_g.gvOrdSelExp;
}

const std::string& OrdSelFm::title() const {
    return m_g.gvOrdSelTitle;
}

void OrdSelFm::setExpression(std::string text) {
    m_g.gvOrdSelExp = std::move(text);
}

void OrdSelFm::setTitle(std::string text) {
    m_g.gvOrdSelTitle = std::move(text);
}

} // namespace zentu::reports
