// Where a bound control's value lives: a field of the table open under an alias, or one of the
// program's globals. A bound control shows read() when its window refreshes and calls write()
// when its value is accepted (its valid event), so the field or global always holds what the
// user last accepted. Plain C++, so controllers and tests use the same bindings as the windows.
#pragma once

#include "engine/value.h"
#include "engine/work_areas.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zentu::ui {

class Binding {
public:
    // The field `field` of the current record of the table open under `alias`, looked up at
    // each read and write (the table may be closed and opened again meanwhile). Reading while
    // the alias is not open gives a null value; writing then throws engine::TableMissing.
    static Binding field(engine::WorkAreas& areas, std::string alias, std::string field);
    // A global; the variable must outlive the binding.
    static Binding global(std::string& variable, std::string name);
    static Binding global(engine::Date& variable, std::string name);
    static Binding global(double& variable, std::string name);
    static Binding global(int& variable, std::string name);
    static Binding global(bool& variable, std::string name);

    engine::Value read() const { return m_read(); }
    // Writes through the engine's rules for a field (width, rounding, NumericOverflow).
    void write(const engine::Value& value) const { m_write(value); }
    // "miscdata.stdt" for a field, the global's name for a global.
    const std::string& name() const { return m_name; }

private:
    Binding(std::string name, std::function<engine::Value()> read,
            std::function<void(const engine::Value&)> write);

    std::string m_name;
    std::function<engine::Value()> m_read;
    std::function<void(const engine::Value&)> m_write;
};

} // namespace zentu::ui
