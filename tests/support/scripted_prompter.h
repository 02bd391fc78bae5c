#pragma once

#include <QStringList>
#include <deque>

#include "ui/prompter.h"

namespace mixdesk::test {

// Records every text shown and answers questions from a queue (OK / Yes when it runs dry).
class ScriptedPrompter : public Prompter {
public:
    QStringList shown;           // every text, in order
    std::deque<bool> answers;    // for confirm() and ask()
    std::deque<QString> inputs;  // a null QString answers Cancel

    void inform(const QString& text, const QString& caption = {}) override;
    void error(const QString& text) override;
    bool confirm(const QString& text, const QString& caption = {}) override;
    bool ask(const QString& text, const QString& caption = {}) override;
    std::optional<QString> input(const QString& caption, const QString& label,
                                 const QString& initial = {}) override;

    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }
};

}  // namespace mixdesk::test
