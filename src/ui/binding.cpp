/*
 * Builds bindings as pairs of closures, one that reads and one that writes, so callers handle
 * table fields and plain variables alike. The field version looks its table up by alias inside
 * each closure and holds no table pointer between calls. The global versions keep a reference to
 * the variable and convert through engine::Value in both directions.
 */
#include "ui/binding.h"

#include "engine/errors.h"

namespace zentu::ui {

Binding::Binding(std::string name, std::function<engine::Value()> read,
                 std::function<void(const engine::Value&)> write)
    : m_name(std::move(name)), m_read(std::move(read)), m_write(std::move(write)) {}

Binding Binding::field(engine::WorkAreas& areas, std::string alias, std::string field) {
    // The name is joined first, while both strings are intact; the closures then take their own
    // copies.
    std::string name = alias + "." + field;
    // `areas` is captured by reference and must outlive the binding, while the alias and field are
    // copied because the parameters end with this call.
    auto read = [&areas, alias, field]() -> engine::Value {
        engine::OpenTable* table = areas.find(alias);
        return table ? table->value(field) : engine::Value();
    };
    auto write = [&areas, alias, field](const engine::Value& value) {
        engine::OpenTable* table = areas.find(alias);
        // A read can answer null for a closed alias, but a write has nowhere to put its value, so
        // it throws rather than lose it.
        if (!table) {
            throw engine::TableMissing("Alias '" + alias + "' is not found", alias, 0, field,
                                       "replace");
        }
        table->replace(field, value);
    };
    return Binding(std::move(name), std::move(read), std::move(write));
}

Binding Binding::global(std::string& variable, std::string name) {
    // Both closures refer to the caller's variable itself, so a change made elsewhere shows at the
    // next read.
    return Binding(
        std::move(name), [&variable] { return engine::Value(variable); },
        [&variable](const engine::Value& value) { variable = value.text(); });
}

Binding Binding::global(engine::Date& variable, std::string name) {
    return Binding(
        std::move(name), [&variable] { return engine::Value(variable); },
        [&variable](const engine::Value& value) { variable = value.date(); });
}

Binding Binding::global(double& variable, std::string name) {
    return Binding(
        std::move(name), [&variable] { return engine::Value(variable); },
        [&variable](const engine::Value& value) { variable = value.number(); });
}

Binding Binding::global(int& variable, std::string name) {
    return Binding(
        std::move(name), [&variable] { return engine::Value(variable); },
        [&variable](const engine::Value& value) { variable = static_cast<int>(value.integer()); });
}

Binding Binding::global(bool& variable, std::string name) {
    return Binding(
        std::move(name), [&variable] { return engine::Value(variable); },
        [&variable](const engine::Value& value) { variable = value.logical(); });
}

} // namespace zentu::ui
