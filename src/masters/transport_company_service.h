#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace mixdesk {

class Database;
struct Session;

struct TransportCompany {
    QString code;  // two digits
    QString name;
};

// Transport companies (car_cust). Codes run from "01" to "99"; nothing wraps or truncates.
class TransportCompanyService {
public:
    static constexpr const char* kEnterCode = "코드를 입력하시오";
    static constexpr const char* kCodeTaken = "이미 코드가 존재합니다.";
    static constexpr const char* kEmpty = "데이타를 모두 입력하시오.";
    static constexpr const char* kDuplicate = "코드가 이미 존재합니다.\r 다시 입력하시오.";
    static constexpr const char* kBadCode = "코드는 01부터 99까지 숫자로 입력하시오.";
    static constexpr const char* kFull = "운반회사 코드가 99까지 모두 사용되었습니다.";

    TransportCompanyService(Database& db, const Session& session) : db_(db), session_(session) {}

    // A typed code as stored ("7" -> "07"); nullopt for letters, more than two digits or 0.
    static std::optional<QString> normaliseCode(const QString& typed);

    std::vector<TransportCompany> list();
    std::optional<TransportCompany> find(const QString& code);
    // "01" for the first company, else the last code plus one; nullopt past "99".
    std::optional<QString> proposeCode();

    // Each returns the refusal text, or empty when saved.
    QString add(const TransportCompany& company);
    QString rename(const TransportCompany& company);
    // Vehicles that name the company keep its code.
    void remove(const QString& code);

private:
    Database& db_;
    const Session& session_;
};

}  // namespace mixdesk
