#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace mixdesk {

class Database;
struct Session;

struct Salesperson {
    QString code;    // three digits
    QString man;     // name, also the login name
    QString status;  // "정상" or "퇴사"
    bool operator==(const Salesperson&) const = default;
};

// The salespersons (youngup), who are also the program's users. The stored password is a hash
// and never leaves this service.
class SalespersonService {
public:
    static constexpr const char* kEmpty = "데이타를 모두 입력하시오.";
    static constexpr const char* kDuplicate = "코드가 이미 존재합니다.\r 다시 입력하시오.";
    static constexpr const char* kBadCode = "코드는 숫자 3자리로 입력하시오.";
    static constexpr const char* kFull = "영업 담당자 코드가 099까지 모두 사용되었습니다.";
    static constexpr const char* kGone = "담당자가 삭제되었습니다. 목록을 다시 확인하시오.";
    static constexpr const char* kEmployed = "정상";
    static constexpr const char* kLeft = "퇴사";

    SalespersonService(Database& db, const Session& session) : db_(db), session_(session) {}

    // A typed code as stored ("5" -> "005"); nullopt for anything but one to three digits.
    static std::optional<QString> normaliseCode(const QString& typed);

    // Every row in code order, the password rows '111' and '610' included.
    std::vector<Salesperson> list();
    std::optional<Salesperson> find(const QString& code);
    // One more than the last code of the sales staff (below '100'), "001" when there is none;
    // nullopt when '099' is taken.
    std::optional<QString> proposeCode();

    // Each returns the refusal text, or empty when saved. A password is hashed; an empty one
    // stores nothing a login could match (add) or keeps the stored one (change).
    QString add(const Salesperson& person, const QString& password);
    // Renames in youngup and in the copied names of the sites and the five books, in one
    // transaction; the in_ book and the assignment history keep the old name.
    QString change(const Salesperson& person, const QString& password);
    // Only the youngup row: the books and sites keep the code and name they carry.
    void remove(const QString& code);

private:
    Database& db_;
    const Session& session_;
};

}  // namespace mixdesk
