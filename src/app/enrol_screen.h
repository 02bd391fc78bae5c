#pragma once

#include <QDialog>

#include "ui/screen_registry.h"

class QLineEdit;

namespace mixdesk {

// The business place screen Tenrol_f: the one row of enrol, replaced as a whole by "등록".
// New values show in titles and headings from the next start of the program.
class EnrolScreen : public QDialog {
    Q_OBJECT
public:
    explicit EnrolScreen(ScreenContext& ctx);

private:
    void save();

    Database& db_;
    Prompter& prompter_;
    QLineEdit* fields_[15];
};

}  // namespace mixdesk
