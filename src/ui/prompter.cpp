/*
 * Shows messages and questions as modal Qt standard dialogs. Each one opens over the given parent,
 * or over the active window when none was given, and blocks until answered. Texts have CR LF and
 * lone CR turned into line feeds. An empty caption falls back to the application's display name,
 * except in input(), which passes its caption as is.
 */
#include "ui/prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace mixdesk {

namespace {
QString lines(const QString& text) {
    QString t = text;
    // CR LF is replaced first, so "a\r\nb" becomes one break, not two.
    return t.replace("\r\n", "\n").replace('\r', '\n');
}
QWidget* owner(QWidget* parent) {
    // The active window is looked up at each call, not when the prompter is made.
    return parent ? parent : QApplication::activeWindow();
}
QString title(const QString& caption) {
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}
}  // namespace

void MessageBoxPrompter::inform(const QString& text, const QString& caption) {
    QMessageBox::information(owner(parent_), title(caption), lines(text));
}

void MessageBoxPrompter::error(const QString& text) {
    QMessageBox::critical(owner(parent_), title({}), lines(text));
}

bool MessageBoxPrompter::confirm(const QString& text, const QString& caption) {
    // Ok is the default button, so Enter answers true.
    return QMessageBox::question(owner(parent_), title(caption), lines(text),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

bool MessageBoxPrompter::ask(const QString& text, const QString& caption) {
    return QMessageBox::question(owner(parent_), title(caption), lines(text),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

std::optional<QString> MessageBoxPrompter::input(const QString& caption, const QString& label,
                                                 const QString& initial) {
    bool ok = false;
    const QString v =
        QInputDialog::getText(owner(parent_), caption, label, QLineEdit::Normal, initial, &ok);
    // A cancelled dialog gives nullopt; an accepted empty text is still returned as an empty
    // string.
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace mixdesk
