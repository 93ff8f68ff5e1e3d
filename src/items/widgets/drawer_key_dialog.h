// The cash drawer's prompt: a small modal window showing the prompt that closes on the first
// key pressed and gives that key's character.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace zentu::items {

// Reads one keystroke under `prompt`; nullopt when the window was closed without a key or the
// key carries no character.
std::optional<char> readDrawerKey(const std::string& prompt, QWidget* parent);

// readDrawerKey over `parent`, as PaymentServices::drawerKey takes it.
std::function<std::optional<char>(const std::string&)> drawerKeyReader(QWidget* parent);

} // namespace zentu::items
