#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace mixdesk {

class Database;
struct Session;

// A mixer truck (a row of car_code), values as stored.
struct Vehicle {
    QString code;   // 'nn-nnnn-n'
    QString scode;  // short number, four digits
    QString name;   // driver
    qint64 m3 = 0;  // load capacity
    double wight = 0;
    QString carco = "00";  // transport company
    QString company = "자사";
    QString gubun;         // transport-cost class
    QString sudang = "0";  // "0" allowance paid (Y), "1" not (N)
    QString c_bool = "Y";
};

// Trucks. Editing or deleting one leaves every other table as it is.
class VehicleService {
public:
    static constexpr const char* kEmpty = "데이타를 모두 입력하시오.";
    static constexpr const char* kDuplicate = "코드가 이미 존재합니다.";
    static constexpr const char* kEnterCode = "차량 코드를 입력하시오";
    static constexpr const char* kCodeTaken = "이미 차량 코드가 존재합니다.";
    static const QStringList& ownerships();  // "자사", "지입", "타사"

    VehicleService(Database& db, const Session& session) : db_(db), session_(session) {}

    // The whole mask filled: two digits, dash, four digits, dash, one digit.
    static bool isCompleteCode(const QString& code);
    // The short number with leading zeros to four digits (its last four characters).
    static QString padShortNumber(const QString& typed);

    // Every truck by short number (the screen's list).
    std::vector<Vehicle> list();
    // Every truck by code (the code book).
    std::vector<Vehicle> listByCode();
    // The transport-cost classes in use.
    QStringList costClasses();
    bool exists(const QString& code);

    // Inserts a truck with the running state of a new one; the refusal text or empty.
    QString add(Vehicle v);
    // Updates everything but the code; the refusal text (a truck deleted meanwhile too) or
    // empty.
    QString change(Vehicle v);
    void remove(const QString& code);

private:
    std::vector<Vehicle> query(const QString& order);

    Database& db_;
    const Session& session_;
};

}  // namespace mixdesk
