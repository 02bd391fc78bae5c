#pragma once

class QLineEdit;

namespace mixdesk {

// The field holds upper case whatever the user types ("p" becomes "P").
void keepUpperCase(QLineEdit* field);

}  // namespace mixdesk
