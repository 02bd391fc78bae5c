#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace mixdesk {

// Every message and question of every screen goes through a Prompter, so tests can answer them.
// "\r" in a text is a line break, as in the plant's messages.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A plain message with OK.
    virtual void inform(const QString& text, const QString& caption = {}) = 0;
    // A database or program error, shown after the failed action.
    virtual void error(const QString& text) = 0;
    // OK / Cancel; true for OK.
    virtual bool confirm(const QString& text, const QString& caption = {}) = 0;
    // Yes / No; true for Yes.
    virtual bool ask(const QString& text, const QString& caption = {}) = 0;
    // A one-line text; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& label,
                                         const QString& initial = {}) = 0;
};

// The real one: QMessageBox and QInputDialog over the active window.
class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void inform(const QString& text, const QString& caption = {}) override;
    void error(const QString& text) override;
    bool confirm(const QString& text, const QString& caption = {}) override;
    bool ask(const QString& text, const QString& caption = {}) override;
    std::optional<QString> input(const QString& caption, const QString& label,
                                 const QString& initial = {}) override;

private:
    QWidget* parent_;
};

}  // namespace mixdesk
