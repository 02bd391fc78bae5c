#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace mixdesk {

class Database;
struct Session;

// One dated version of a product (a row of r_size).
struct ProductRow {
    QString remi_code;
    QString ilja;
    QString kind;
    QString standard;
    QString gover_num;
    QString rul_ks;
    QString gubun;  // "0" current, "1" superseded
    double wc = 0;
    double sa = 0;
    double slg = 0;
    std::array<double, 6> cement{};  // cement_1..cement_6 (1-3 are whole numbers)
    std::array<double, 6> sand{};
    std::array<double, 6> gravel{};
    std::array<double, 6> ad{};
    double water_1 = 0;
    double water_2 = 0;
    double kwan_danga = 0;
    double sa_danga = 0;
    QString cement1;
    QString cement2;
    QString ad1;
    QString ad2;
    QString kong;
    QString yeom;
};

// A refusal the user sees; empty when the action went through.
struct ProductOutcome {
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};

// What the product delete removed, per table.
struct ProductDeletion {
    QString refusal;  // nothing was deleted
    int sizes = 0;
    int sales = 0;
    int taxSales = 0;
    int unionSales = 0;
    int contractLines = 0;
    int orders = 0;
};

// Products as dated rows of r_size: exactly one row per product is current (gubun '0').
class ProductService {
public:
    static constexpr const char* kDuplicate = "이미 코드가 존재합니다.";
    static constexpr const char* kOnlyRow = "이 자료는 위에서 삭제하시오.";
    static constexpr const char* kEmpty = "데이타를 모두 입력하시오.";
    static constexpr const char* kBadCode = "코드 등록이 잘못되었습니다.";
    static constexpr const char* kBadGubun = "구분은 0 또는 1로 입력하시오.";
    static constexpr const char* kNeedCurrent = "제품마다 구분 0인 자료가 하나 있어야 합니다.";
    static constexpr const char* kDefaultKind = "레미콘";

    // The drop-down lists filled from values in use.
    enum class TextList { Cement1, Cement2, Ad1, Ad2, Kong, Yeom };
    // What the search dialog lists.
    enum class Search { Current, ByCode, All };

    ProductService(Database& db, const Session& session) : db_(db), session_(session) {}

    // A typed code with leading zeros to four digits; nullopt when it holds anything but digits.
    static std::optional<QString> normaliseCode(const QString& typed);

    // Current row of every product, by code.
    std::vector<ProductRow> currentProducts();
    // Every dated row of one product, oldest first.
    std::vector<ProductRow> history(const QString& code);
    std::optional<ProductRow> row(const QString& code, const QString& ilja);
    // Distinct non-empty values of one text column, sorted.
    QStringList textValues(TextList list);
    // Rows for the search list, by code then date.
    std::vector<ProductRow> search(Search what, const QString& code = {});
    // Every dated row, current or not, by code then date (the code book).
    std::vector<ProductRow> allRows();

    // A new product: refused when the code is in use by any row (a product has one history).
    ProductOutcome registerProduct(ProductRow row);
    // A dated row of an existing product. Dated after every other row it becomes the current
    // one and the others are superseded; dated earlier it is stored as superseded.
    ProductOutcome addDatedRow(ProductRow row);
    // Updates one dated row (key code + date) and carries standard and name into the books and
    // orders of the product. gubun '0' makes the row current; '1' on the current row hands
    // currency to the latest other row.
    ProductOutcome editRow(const ProductRow& row);
    // Deletes one dated row; the only row of a product is refused. Deleting the current row
    // makes the latest remaining row current.
    ProductOutcome deleteDatedRow(const QString& code, const QString& ilja);
    // Deletes the product with its sales, tax-book and union-book rows and its orders; its
    // contract lines go too unless another product shares the standard. One transaction.
    ProductDeletion deleteProduct(const QString& code);

private:
    void insertRow(const ProductRow& row, const QString& gubun);
    void makeCurrent(const QString& code, const QString& ilja);
    std::vector<ProductRow> rows(const QString& where, const QVariantList& params,
                                 const QString& order);

    Database& db_;
    const Session& session_;
};

}  // namespace mixdesk
