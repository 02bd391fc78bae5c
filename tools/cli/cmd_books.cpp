// `mixdesk-cli sales add|list|change|delete` and `approve`: the day sheet of the sales books;
// `receipts add|list|change|delete` and `approve-receipts`: the receipts of the receipts and
// tax books. The same rules and messages as their screens.
#include <QDate>
#include <QTextStream>
#include <cstdio>

#include "books/receipts_service.h"
#include "books/sales_service.h"
#include "cli/cli.h"
#include "core/session.h"

namespace mixdesk::cli {

namespace {

using money::Exact;

QString dayOption(Args& a) {
    // Every book command takes --date as a required yyyy-mm-dd day.
    return dayValue(a, "--date");
}

BookKind bookOption(Args& a) {
    const std::optional<BookKind> b = bookFromName(a.required("--book"));
    // bookFromName yields nothing for an unknown name, which is refused with the four names the
    // sales books accept.
    if (!b) throw UsageError("--book is sales, tax, union or purchase");
    return *b;
}

// A correction line takes a negative quantity (`negative`), never a negative price.
std::optional<Exact> decimalOption(Args& a, const QString& name, bool negative = false) {
    return decimalValue(a, name, negative);
}

QString vatOption(Args& a) {
    // Upper-cased so "v" is taken as V; an empty result means the option was not given and is
    // passed on as empty.
    const QString v = a.value("--vat").toUpper();
    if (!v.isEmpty() && !money::parseVat(v)) throw UsageError("--vat is V, N or X");
    return v;
}

QString passwordLine() {
    return stdinLine();
}

// A refusal of the book: its message on one line, exit 2.
template <class Outcome>
void refuseUnless(const Outcome& r) {
    // Carriage returns go and whitespace runs collapse, so "A\r\nB" becomes "A B" on one error
    // line, exit 2.
    if (!r.ok) throw UsageError(QString(r.message).replace('\r', QString()).simplified());
}

QString rate(const std::optional<Exact>& yul) {
    // A row without a rate prints an empty field.
    return yul ? yul->toString() : QString();
}

Session sessionOf(Database& db) {
    Session s;
    // Each command builds its session from the database rather than from a login.
    s.loadFromDatabase(db);
    return s;
}

int salesAdd(Context& c) {
    const BookKind book = bookOption(c.args);
    const QString date = dayOption(c.args);
    const QString grcd = c.args.required("--customer");
    const QString code = c.args.required("--site");
    const QString product = c.args.required("--product");
    // Only --m3 may be negative, for a correction line; --price stays optional and reaches the
    // draft as absent.
    const std::optional<Exact> m3 = decimalOption(c.args, "--m3", true);
    if (!m3) throw UsageError("--m3 is required");
    const std::optional<Exact> price = decimalOption(c.args, "--price");
    const QString vat = vatOption(c.args);
    const QString memo = c.args.value("--memo");
    // Every option is checked before the database is opened, so a mistyped option never reaches
    // it.
    c.args.finish();
    Database& db = c.db();
    const Session session = sessionOf(db);
    SalesBook sales(db, session, book);
    const SalesBook::Draft d = sales.draft(date, grcd, code, product, *m3, price, vat, memo);
    // A draft error is a refusal with exit 2, and add() is not called.
    if (!d.error.isEmpty()) throw UsageError(d.error);
    const SalesOutcome r = sales.add(d.row);
    refuseUnless(r);
    // One CSV line: the new seq, the unit price, the rate, then kum, vatkum and hap as the book
    // computed them.
    c.out << r.seq << "," << d.row.danga.toString() << "," << rate(d.row.yul) << "," << d.row.kum
          << "," << d.row.vatkum << "," << d.row.hap << "\n";
    return 0;
}

int salesList(Context& c) {
    const BookKind book = bookOption(c.args);
    const QString date = dayOption(c.args);
    c.args.finish();
    Database& db = c.db();
    const Session session = sessionOf(db);
    SalesBook sales(db, session, book);
    // The header names the sixteen columns in the order the loop below writes them.
    c.out << "seq,grcd,code,remi_code,m3,danga,vat,kum,vatkum,hap,yul,misu,kawn_sa,man_code,"
             "tax_ilja,tax_seq\n";
    for (const SalesRow& r : sales.day(date))
        c.out << QStringList{r.seq,
                             r.grcd,
                             r.code,
                             r.remi_code,
                             r.m3.toString(),
                             r.danga.toString(),
                             r.vat,
                             QString::number(r.kum),
                             QString::number(r.vatkum),
                             QString::number(r.hap),
                             rate(r.yul),
                             r.misu,
                             r.kawn_sa,
                             r.man_code,
                             r.tax_ilja,
                             r.tax_seq}
                     .join(',')
              << "\n";
    return 0;
}

// The supervisor's name goes into the history as the one who changed the row.
Session supervisorSession(Database& db) {
    Session s = sessionOf(db);
    // The name comes from the youngup row whose code is '610' and replaces the login user of the
    // loaded session.
    s.login_user = db.scalar("select man from youngup where code = '610'").toString();
    return s;
}

QString reasonOption(Args& a) {
    // required() accepts an empty value, so the trimmed text is checked again and "  " is refused.
    const QString why = a.required("--reason").trimmed();
    if (why.isEmpty()) throw UsageError("--reason needs a text");
    return why;
}

int salesChange(Context& c) {
    const BookKind book = bookOption(c.args);
    const QString date = dayOption(c.args);
    const QString seq = c.args.required("--seq");
    const QString why = reasonOption(c.args);
    const std::optional<Exact> m3 = decimalOption(c.args, "--m3", true);
    const std::optional<Exact> price = decimalOption(c.args, "--price");
    const QString vat = vatOption(c.args);
    c.args.finish();
    // The password is read from standard input only after the options pass, and before the
    // database is opened.
    const QString password = passwordLine();
    Database& db = c.db();
    const Session session = supervisorSession(db);
    SalesBook sales(db, session, book);
    // A wrong password ends the command before change() is called.
    if (!sales.checkSupervisorPassword(password)) throw UsageError(SalesBook::kWrongPassword);
    // Only the given fields change, on the row as it stands inside the change's transaction,
    // so a second clerk's change of another field is kept.
    SalesRow changed;
    refuseUnless(sales.change(
        date, seq,
        [&](SalesRow& row) -> QString {
            if (m3) row.m3 = *m3;
            if (!vat.isEmpty()) row.vat = vat;
            // A new price also fetches a new rate for the row's customer, product and date.
            if (price) {
                row.danga = *price;
                row.yul = sales.rateOf(row.grcd, row.remi_code, date, *price);
            }
            // Amounts are recomputed from the final letter, quantity and price even when only one
            // of them was given; a stored letter that does not parse refuses the change with
            // kBadVat.
            const std::optional<money::Vat> letter = money::parseVat(row.vat);
            if (!letter) return SalesBook::kBadVat;
            const money::Amounts a = money::amountRule(*letter, row.m3, row.danga);
            row.kum = a.kum;
            row.vatkum = a.vatkum;
            row.hap = a.hap;
            // The row is copied out for the line printed once the change succeeds.
            changed = row;
            return {};
        },
        why));
    // Same shape as the sales add line: seq, price, rate, kum, vatkum, hap.
    c.out << seq << "," << changed.danga.toString() << "," << rate(changed.yul) << ","
          << changed.kum << "," << changed.vatkum << "," << changed.hap << "\n";
    return 0;
}

// Deletes one row of a day sheet (sales or receipts) after the supervisor password.
template <class Book>
int deleteRow(Context& c, BookKind (*bookOf)(Args&), const char* keyOption) {
    // bookOf lets sales accept four books and receipts two; keyOption is --seq or --jun.
    const BookKind book = bookOf(c.args);
    const QString date = dayOption(c.args);
    const QString key = c.args.required(keyOption);
    const QString why = reasonOption(c.args);
    c.args.finish();
    const QString password = passwordLine();
    Database& db = c.db();
    const Session session = supervisorSession(db);
    Book rows(db, session, book);
    if (!rows.checkSupervisorPassword(password)) throw UsageError(Book::kWrongPassword);
    // The reason goes with the removal; a refusal from the book exits 2 with its message.
    refuseUnless(rows.remove(date, key, why));
    c.out << "deleted " << key << "\n";
    return 0;
}

// Approves a date (and every earlier one) or reopens it, after the approval password.
template <class Book>
int approveDay(Context& c) {
    const QString date = dayOption(c.args);
    // --open reopens the date: setApproved is then called with false.
    const bool open = c.args.flag("--open");
    c.args.finish();
    const QString password = passwordLine();
    Database& db = c.db();
    const Session session = sessionOf(db);
    // The book kind is Sales for both templates, and the confirmation words come from SalesBook in
    // both cases.
    Book rows(db, session, BookKind::Sales);
    if (!rows.checkApprovalPassword(password)) throw UsageError(Book::kWrongPassword);
    rows.setApproved(date, !open);
    c.out << date << " " << (open ? SalesBook::kOpenText : SalesBook::kApprovedText) << "\n";
    return 0;
}

// The shipment closing of a date, after the supervisor password.
int closeShipments(Context& c) {
    const QString date = dayOption(c.args);
    const bool replace = c.args.flag("--replace");
    c.args.finish();
    const QString password = passwordLine();
    Database& db = c.db();
    const Session session = supervisorSession(db);
    SalesBook sales(db, session, BookKind::Sales);
    // As on the screen: an approved date is refused before the password is looked at.
    if (sales.approved(date)) throw UsageError(SalesBook::kApproved);
    if (!sales.checkSupervisorPassword(password)) throw UsageError(SalesBook::kWrongPassword);
    const SalesBook::ShipmentClosing r = sales.closeShipments(date, replace);
    // Any status other than Done is a refusal with its message on one line.
    if (r.status != SalesBook::ShipmentClosing::Done)
        throw UsageError(QString(r.message).replace('\r', QString()).simplified());
    // The count of rows written comes first, on its own line.
    c.out << r.rows << "\n";
    // The invoiced rows the closing kept, by number.
    if (r.kept > 0) c.out << r.message << "\n";
    return 0;
}

int salesDelete(Context& c) {
    return deleteRow<SalesBook>(c, bookOption, "--seq");
}

int approve(Context& c) {
    return approveDay<SalesBook>(c);
}

// Receipts ------------------------------------------------------------------------------------

BookKind receiptBookOption(Args& a) {
    const QString name = a.required("--book");
    // Only sales and tax are accepted here; the other names --book takes for sales are refused.
    if (name == "sales") return BookKind::Sales;
    if (name == "tax") return BookKind::Tax;
    throw UsageError("--book is sales or tax");
}

// Whole won; a correction may be negative.
std::optional<qint64> wonOption(Args& a, const QString& name) {
    const QString text = a.value(name);
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    // toLongLong takes an optional sign and digits only, so "1,500,000" and "1500.5" are refused.
    const qint64 v = text.toLongLong(&ok);
    if (!ok) throw UsageError(name + " takes whole won such as 1500000 or -20000");
    return v;
}

// The amount and bill options given; applied, they replace those values of a row.
struct ReceiptOptions {
    // Slot i of amounts matches the i-th option name, the i-th field in apply() and
    // ReceiptsBook::kAmountColumns[i]; texts holds bill number, bank, memo, then the due day.
    std::optional<qint64> amounts[6];
    std::optional<QString> texts[4];

    explicit ReceiptOptions(Args& a) {
        const char* names[] = {"--cash",     "--bill",     "--deposit",
                               "--discount", "--transfer", "--income"};
        for (int i = 0; i < 6; ++i) amounts[i] = wonOption(a, names[i]);
        const char* textNames[] = {"--bill-number", "--bank", "--memo"};
        for (int i = 0; i < 3; ++i)
            if (const QString v = a.value(textNames[i]); !v.isEmpty()) texts[i] = v;
        if (const QString due = a.value("--due"); !due.isEmpty()) {
            // The due day is optional, so it is checked here rather than with dayValue(), which
            // would require it.
            if (due.size() != 10 || !QDate::fromString(due, "yyyy-MM-dd").isValid())
                throw UsageError("--due needs a day yyyy-mm-dd");
            texts[3] = due;
        }
    }
    void apply(ReceiptRow& r) const {
        qint64* fields[] = {&r.hyun, &r.au, &r.gi, &r.hal, &r.dea, &r.lee};
        for (int i = 0; i < 6; ++i)
            if (amounts[i]) {
                *fields[i] = *amounts[i];
                // Replacing an amount drops that column's out-of-range record, so the column is no
                // longer reported as out of range.
                r.outOfRange.erase(ReceiptsBook::kAmountColumns[i]);
            }
        QString* textFields[] = {&r.card_num, &r.bank, &r.memo, &r.last_date};
        for (int i = 0; i < 4; ++i)
            if (texts[i]) *textFields[i] = *texts[i];
    }
};

int receiptsAdd(Context& c) {
    const BookKind book = receiptBookOption(c.args);
    const QString date = dayOption(c.args);
    const QString grcd = c.args.required("--customer");
    const QString code = c.args.required("--site");
    const ReceiptOptions given(c.args);
    c.args.finish();
    Database& db = c.db();
    const Session session = sessionOf(db);
    ReceiptsBook receipts(db, session, book);
    // The options then overwrite only the fields they name in the draft row.
    ReceiptsBook::Draft d = receipts.draft(date, grcd, code);
    if (!d.error.isEmpty()) throw UsageError(d.error);
    ReceiptRow& r = d.row;
    given.apply(r);
    const ReceiptOutcome o = receipts.add(r);
    refuseUnless(o);
    // Prints the receipt number and the row's total.
    c.out << o.jun << "," << r.hapKum() << "\n";
    return 0;
}

int receiptsList(Context& c) {
    const BookKind book = receiptBookOption(c.args);
    const QString date = dayOption(c.args);
    c.args.finish();
    Database& db = c.db();
    const Session session = sessionOf(db);
    ReceiptsBook receipts(db, session, book);
    c.out << "jun,grcd,code,hyun,au,gi,hal,dea,lee,hap_kum,misu,kawn_sa,man_code\n";
    // Each row of the date is listed, even one whose amounts are out of range.
    for (const ReceiptRow& r : receipts.day(date)) {
        QStringList line = {r.jun, r.grcd, r.code};
        const qint64 amounts[] = {r.hyun, r.au, r.gi, r.hal, r.dea, r.lee, r.hapKum()};
        QStringList bad;
        for (int i = 0; i < 7; ++i) {
            // The seventh entry is the total, looked up under the "hap_kum" key.
            const QString column = i < 6 ? ReceiptsBook::kAmountColumns[i] : "hap_kum";
            const auto stored = r.outOfRange.find(column);
            if (stored == r.outOfRange.end()) {
                line << QString::number(amounts[i]);
                continue;
            }
            // A stored value outside the range is printed whole with no decimals, 1e20 as
            // 100000000000000000000, and a range message is collected for that column.
            line << QString::number(stored->second, 'f', 0);
            bad << money::rangeRefusal(column, line.last());
        }
        line << r.misu << r.kawn_sa << r.man_code;
        c.out << line.join(',') << "\n";
        // The row is listed as stored; the clerk is told how to repair it.
        if (!bad.isEmpty())
            c.err << "mixdesk-cli receipts list: " << date << " " << r.jun << ": " << bad.join(' ')
                  << " 이 입금을 삭제하거나 금액을 다시 입력하십시오.\n";
    }
    return 0;
}

int receiptsChange(Context& c) {
    const BookKind book = receiptBookOption(c.args);
    const QString date = dayOption(c.args);
    const QString jun = c.args.required("--jun");
    const QString why = reasonOption(c.args);
    const ReceiptOptions given(c.args);
    c.args.finish();
    const QString password = passwordLine();
    Database& db = c.db();
    const Session session = supervisorSession(db);
    ReceiptsBook receipts(db, session, book);
    if (!receipts.checkSupervisorPassword(password)) throw UsageError(ReceiptsBook::kWrongPassword);
    // Only the given amounts and texts change, on the row as it stands inside the change.
    ReceiptRow changed;
    refuseUnless(receipts.change(
        date, jun,
        [&](ReceiptRow& row) {
            given.apply(row);
            changed = row;
        },
        why));
    // Prints the receipt number and the new total.
    c.out << jun << "," << changed.hapKum() << "\n";
    return 0;
}

int receiptsDelete(Context& c) {
    return deleteRow<ReceiptsBook>(c, receiptBookOption, "--jun");
}

int approveReceipts(Context& c) {
    return approveDay<ReceiptsBook>(c);
}

// Names with a space are matched word by word against the command line, so "sales add" needs both
// words.
const bool registered = registerCommands({
    {"sales add",
     "sales add --book B --date D --customer GRCD --site CODE --product REMI --m3 Q "
     "[--price P] [--vat V|N|X] [--memo TEXT]",
     salesAdd},
    {"sales list", "sales list --book B --date D", salesList},
    {"sales change",
     "sales change --book B --date D --seq S --reason TEXT [--m3 Q] [--price P] [--vat L] "
     "< password",
     salesChange},
    {"sales delete", "sales delete --book B --date D --seq S --reason TEXT < password",
     salesDelete},
    {"approve", "approve --date D [--open] < password", approve},
    {"close-shipments",
     "close-shipments --date D [--replace] < password (prints the rows written, then a line "
     "naming the invoiced rows kept, if any)",
     closeShipments},
    {"receipts add",
     "receipts add --book sales|tax --date D --customer GRCD --site CODE [--cash N] [--bill N "
     "--bill-number T --bank T --due D] [--deposit N] [--discount N] [--transfer N] "
     "[--income N] [--memo T]",
     receiptsAdd},
    {"receipts list", "receipts list --book sales|tax --date D", receiptsList},
    {"receipts change",
     "receipts change --book sales|tax --date D --jun J --reason T [amount options] < password",
     receiptsChange},
    {"receipts delete", "receipts delete --book sales|tax --date D --jun J --reason T < password",
     receiptsDelete},
    {"approve-receipts", "approve-receipts --date D [--open] < password", approveReceipts},
});

}  // namespace
}  // namespace mixdesk::cli
