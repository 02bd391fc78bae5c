#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mixdesk {

class Database;
class Prompter;
struct Session;

inline constexpr const char* kLoginWrong = "사용자 이름 및 암호가 올바르지 않습니다.";
inline constexpr const char* kLoginThirdWrong =
    "사용자 이름 및 암호가 3회 오류로 프로그램을 종료합니다.";

// The login dialog TPASSWORD. Accepted: login_user and login_level are set. Rejected: cancel or
// the third wrong attempt; the program ends.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(Session& session, Database& db, Prompter& prompter, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool levelValid() const;
    void levelEnter();
    void confirmClicked();

    Session& session_;
    Database& db_;
    Prompter& prompter_;
    QLineEdit* user_;
    QLineEdit* pass_;
    QLineEdit* level_;
    QPushButton* ok_;
    int failures_ = 0;
};

}  // namespace mixdesk
