// Another workstation on the company folder, as a process of its own: on the test's word it
// holds or releases the lock of a saved record, or writes a field of it, as another copy of
// the program would. Each step is done when the call returns. And the scripted dialogs with a
// hook, so that the other workstation can act while this one asks its user.
//
// Make the other workstation before this process opens any store (see
// ../engine/child_process.h), as WithOtherWorkstation does.
#pragma once

#include "../engine/child_process.h"

#include "engine/open_table.h"
#include "engine/store.h"
#include "platform/scripted_dialogs.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace zentu::orders::test {

class OtherWorkstation {
public:
    explicit OtherWorkstation(std::filesystem::path dataFolder)
        : m_child([folder = std::move(dataFolder)](engine::testing::ParentChannel& parent) {
              serve(folder, parent);
          }) {}

    // Takes and keeps the lock of record `recno`; false when the test's own workstation holds it.
    bool lock(const std::string& table, std::int64_t recno) {
        return command("lock " + table + " " + std::to_string(recno));
    }
    // Writes `text` into the character field at once, as a save of that workstation does.
    bool write(const std::string& table, std::int64_t recno, const std::string& field,
               const std::string& text) {
        return command("write " + table + " " + std::to_string(recno) + " " + field + " " + text);
    }
    // Gives up every lock it holds.
    bool release() { return command("release"); }

private:
    bool command(const std::string& line) {
        for (char c : line + "\n") {
            m_child.send(c);
        }
        const char reply = m_child.receive();
        EXPECT_NE(reply, 'E') << "the other workstation failed at: " << line;
        return reply == '1';
    }

    static void serve(const std::filesystem::path& folder, engine::testing::ParentChannel& parent) {
        std::shared_ptr<engine::Store> store;
        std::map<std::string, std::unique_ptr<engine::OpenTable>> tables;
        const auto table = [&](const std::string& name) -> engine::OpenTable& {
            if (!store) {
                store = engine::Store::open(folder, false);
            }
            auto& open = tables[name];
            if (!open) {
                open = std::make_unique<engine::OpenTable>(store, name);
            }
            return *open;
        };
        for (;;) {
            std::string line;
            for (char c = parent.receive(); c != '\n'; c = parent.receive()) {
                line += c;
            }
            std::istringstream words(line);
            std::string verb;
            std::string name;
            std::int64_t recno = 0;
            words >> verb >> name >> recno;
            bool done = true;
            if (verb == "lock") {
                done = table(name).lockRecord(recno);
            } else if (verb == "write") {
                std::string field;
                std::string text;
                words >> field >> std::ws;
                std::getline(words, text);
                auto& open = table(name);
                open.go(recno);
                open.replace(field, engine::Value(text));
            } else {
                for (auto& [_, open] : tables) {
                    open->unlockAll();
                }
            }
            parent.send(done);
        }
    }

    engine::testing::ChildProcess m_child;
};

// Scripted dialogs that run a hook when a box of a given title is shown, before it is
// answered: the moment another workstation steps in while the user is asked.
class DialogsWithHook : public platform::ScriptedDialogs {
public:
    void whenShown(std::string title, std::function<void()> hook) {
        m_title = std::move(title);
        m_hook = std::move(hook);
    }
    platform::Answer message(const platform::MessageBox& box) override {
        if (m_hook && box.title == m_title) {
            std::exchange(m_hook, nullptr)();
        }
        return ScriptedDialogs::message(box);
    }

private:
    std::string m_title;
    std::function<void()> m_hook;
};

// What the error handler shows while a record of `table` (its path) is held elsewhere: a note
// at each of its four retries, then its question with the answer given.
inline std::string lockWaitShown(const std::filesystem::path& table, const std::string& answer) {
    const std::string note =
        "note Locked record encountered.  File: " + table.string() + " (kept shown)\n";
    return note + note + note + note +
           "message \"File is being changed in by another user or in another window\" "
           "[RetryCancel] File: " +
           table.string() + " locked. / CLEAR other use of file to continue. -> " + answer + "\n";
}

// One of the order fixtures with another workstation beside it, made before the fixture opens
// its stores, and the hooked dialogs in place of the fixture's own.
template <class Fixture> class WithOtherWorkstation : public Fixture {
public:
    void SetUp() override {
        other.emplace(this->m_root.path() / "data");
        Fixture::SetUp();
        asked = DialogsWithHook();
        this->g->setDialogs(asked);
    }

    std::optional<OtherWorkstation> other;
    DialogsWithHook asked;
};

} // namespace zentu::orders::test
