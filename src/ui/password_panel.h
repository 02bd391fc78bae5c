#pragma once

#include <QFrame>
#include <functional>

class QLineEdit;

namespace mixdesk {

class Database;
class Prompter;

// The supervisor password panel `pass_pan` ("암호 등록", masked `pass_edit`). Hidden until
// request(); Enter in pass_edit checks the text against the stored hash of the youngup row
// ("610" for customers, sites and posted books; "111" for salespersons). A match closes the
// panel and runs the granted action; a mismatch closes it and shows "암호가 틀렸습니다.".
// Esc closes it without a message. The typed text is cleared either way.
class PasswordPanel : public QFrame {
    Q_OBJECT
public:
    PasswordPanel(Database& db, Prompter& prompter, QWidget* parent = nullptr,
                  const QString& userCode = QStringLiteral("610"));

    // Shows the panel, focuses pass_edit and remembers what to run when the password matches
    // (and, optionally, when it does not or the panel is left with Esc).
    void request(std::function<void()> granted, std::function<void()> refused = {});
    QLineEdit* edit() const { return edit_; }
    const QString& userCode() const { return userCode_; }
    void setUserCode(const QString& code) { userCode_ = code; }

signals:
    void granted();
    void refused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(bool ok, bool showMessage);

    Database& db_;
    Prompter& prompter_;
    QString userCode_;
    QLineEdit* edit_;
    std::function<void()> onGranted_;
    std::function<void()> onRefused_;
};

}  // namespace mixdesk
