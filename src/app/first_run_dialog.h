#pragma once

#include <QDialog>
#include <QMap>

class QLineEdit;

namespace mixdesk {

class Database;
class Prompter;

inline constexpr const char* kPasswordsDiffer = "암호가 서로 다릅니다.";

// Asked once on a database without any salesperson row: the business place, the first user and
// the two operation passwords ('610' supervisor, '111' approval). Accepted when written.
class FirstRunDialog : public QDialog {
    Q_OBJECT
public:
    FirstRunDialog(Database& db, Prompter& prompter, QWidget* parent = nullptr);

    // Field by object name: saup, saup_name, user_code, user_name, user_pass, user_pass2,
    // pass610, pass610_2, pass111, pass111_2.
    QLineEdit* field(const QString& name) const { return fields_.value(name); }

private:
    void save();

    Database& db_;
    Prompter& prompter_;
    QMap<QString, QLineEdit*> fields_;
};

}  // namespace mixdesk
