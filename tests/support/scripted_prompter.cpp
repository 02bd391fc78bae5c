/*
 * Stands in for the real prompter in tests: every message, question and input caption is appended
 * to `shown`, and confirm, ask and input take their replies from queues that are consumed front
 * first.
 */
#include "support/scripted_prompter.h"

namespace mixdesk::test {

void ScriptedPrompter::inform(const QString& text, const QString&) {
    shown << text;
}

void ScriptedPrompter::error(const QString& text) {
    shown << text;
}

bool ScriptedPrompter::confirm(const QString& text, const QString&) {
    shown << text;
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

bool ScriptedPrompter::ask(const QString& text, const QString& caption) {
    return confirm(text, caption);
}

std::optional<QString> ScriptedPrompter::input(const QString& caption, const QString& label,
                                               const QString& initial) {
    shown << caption + ": " + label;
    // With no queued input, the caller's initial text comes back, as if it were accepted
    // unchanged.
    if (inputs.empty()) return initial;
    const QString v = inputs.front();
    inputs.pop_front();
    if (v.isNull()) return std::nullopt;
    return v;
}

}  // namespace mixdesk::test
