/*
 * Sets up a one-time posting date and drawer for the next posting. PostOnDt checks rights, hands a
 * date to the date window through MiscData.stdt, reads it back and keeps it in gvOneTimePostDt.
 * GetWsID edits its own copy of gvOneTimeWsID, so typing alone leaves the global as it was until
 * useId or doNotUseId runs.
 */
#include "posting/post_on_dt.h"

#include "data/control.h"
#include "engine/text.h"

namespace zentu::posting {

void PostOnDt(shell::Globals& g, const OneTimePostingWindows& windows) {
    const std::string rights = engine::upper(engine::trim(g.gvUserRights));
    // The test is on the beginning of the capitalised text, so "Administrator" passes as ADMIN.
    if (!engine::startsWith(rights, "MASTER") && !engine::startsWith(rights, "ADMIN")) {
        g.dialogs().ok("Access to this procedure has been restrictied.",
                       {"you must have Master or Administrative rights to edit this data."});
        return;
    }
    engine::OpenTable& misc = g.workAreas().required(data::MiscData::kTable, "PostOnDt");
    misc.goTop();
    misc.replace(data::MiscData::stdt,
                 engine::Value(g.gvOneTimePostDt.isEmpty() ? g.gvWsDate : g.gvOneTimePostDt));
    misc.update();
    // This window has to be modal, since the date is read back from the record straight after it
    // returns.
    windows.getDate();
    misc.goTop();
    const engine::Date chosen = misc.date(data::MiscData::stdt);
    if (chosen.isEmpty() || chosen == g.gvWsDate)
        return;
    g.gvOneTimePostDt = chosen;
    platform::MessageBox question;
    question.title = "An option.";
    question.lines = {"Do you want to specify a workstation ID for the cash transaction."};
    question.buttons = platform::Buttons::YesNo;
    question.defaultButton = 2;
    if (g.dialogs().message(question) == platform::Answer::Yes)
        windows.getWsID();
}

GetWsID::GetWsID(shell::Globals& g) : m_g(g), m_id(g.gvOneTimeWsID) {}

void GetWsID::setId(const std::string& typed) {
    m_id = engine::upper(typed).substr(0, kWidth);
}

void GetWsID::useId() {
    m_g.gvOneTimeWsID = m_id;
}

void GetWsID::doNotUseId() {
    m_id.clear();
    m_g.gvOneTimeWsID.clear();
}

} // namespace zentu::posting
