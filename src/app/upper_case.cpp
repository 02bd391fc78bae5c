/*
 * Upper-cases each user edit of a line edit while keeping the cursor in place. setText does not
 * emit textEdited, so the handler does not retrigger itself.
 */
#include "app/upper_case.h"

#include <QLineEdit>

namespace mixdesk {

void keepUpperCase(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        const int pos = field->cursorPosition();
        field->setText(text.toUpper());
        field->setCursorPosition(pos);
    });
}

}  // namespace mixdesk
