// ItmTxtFiller: fills in the fields of the current working line's text (xitmtxt). A field is
// the three characters "_?_"; its label is the text of its line from just after the field
// before it on that line (or from the line's start) up to the marker. Each field is asked for
// in turn through TxtFill ("Enter Item Info"), which gets the label in gvFillLbl and hands the
// answer back in gvFillDat.
#pragma once

#include "shell/globals.h"

#include <functional>
#include <string>

namespace zentu::items {

inline constexpr const char* kTxtFill = "TxtFill";

// The filled-in text of `text`, asking `ask` for each field (gvFillLbl set before, gvFillDat
// read after). An answer loses its line breaks; an empty or blank answer removes its field's
// label as well as the marker. With at least one field, the lines that are not blank are kept,
// each ended by a carriage return; without one, the text comes back as it was.
std::string fillItemText(shell::Globals& g, const std::string& text,
                         const std::function<void()>& ask);

// On the current tmpitems line: its text filled in and written back when it held a field.
// `ask` opens TxtFill.
void ItmTxtFiller(shell::Globals& g, const std::function<void()>& ask);

// TxtFill's controller: the label shown and the value typed, stored in gvFillDat however the
// dialog closes.
class TxtFill {
public:
    static constexpr const char* kCaption = "Enter Item Info";
    explicit TxtFill(shell::Globals& g) : m_g(g) {}
    const std::string& label() const { return m_g.gvFillLbl; }
    void close(const std::string& typed);
    bool closed() const { return m_closed; }

private:
    shell::Globals& m_g;
    bool m_closed = false;
};

} // namespace zentu::items
