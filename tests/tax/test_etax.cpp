/*
 * Exercises the electronic tax invoice exporter against a seeded test database. Each test saves
 * invoices through InvoiceService, then asks ETaxInvoices for an XML document, a file export, a
 * period export or an approval record. It checks the result by parsing the XML back or by querying
 * tables. init builds a fresh database for every test and data row, with the tax plant and valid
 * business numbers seeded, and cleanup drops it. invoiceWithRows books rows and an invoice that
 * marks them, and marks snapshots every row's seq:tax_seq, so a later comparison shows whether any
 * mark moved.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "books/sales_service.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/invoice_lock.h"
#include "core/session.h"
#include "etax_fixture.h"
#include "masters/customer_service.h"
#include "masters/product_service.h"
#include "masters/site_service.h"
#include "support/test_database.h"
#include "tax/etax_invoices.h"
#include "tax/tax_registers.h"
#include "tax_fixture.h"

using namespace mixdesk;
using money::Exact;

namespace {

// Namespace that the root and every element must sit in; readBack lists any element outside it in
// outsideNamespace, which must come back empty.
const QString kNs =
    "urn:kr:or:kec:standard:Tax:ReusableAggregateBusinessInformationEntitySchemaModule:1:0";
// Fixed writing time passed to document and export calls, so output can be compared exactly: the
// XML shows it as fourteen digits to the second, while etaxStateText shows it only to the minute.
const QDateTime kWritten(QDate(2026, 4, 1), QTime(9, 30, 5));

// One invoice line as a data row gives it: ul is the month/day text (or empty) whose date shows in
// PurchaseExpiryDateTime, japum the standard, m3 a decimal quantity kept as text, and danga, kum
// and vatkum whole amounts.
struct LineSpec {
    QString ul, japum, m3;
    qint64 danga, kum, vatkum;
};

}  // namespace

// QFETCH of a custom column type needs the type registered as a metatype, so
// documentReadsBack_data can carry QList<LineSpec>.
Q_DECLARE_METATYPE(QList<LineSpec>)

// The standard document of the invoices, the approval number and the lock it puts on the
// invoice and its rows, on a real database.
class TestETax : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup, so each test function and each data row starts from
    // its own database.
    std::unique_ptr<test::TestDatabase> tdb;
    // Only cur_saup is set, in init; the session is handed to SalesBook and ProductService in
    // approvalLocksInvoiceAndRows.
    Session session;
    // One directory lives for the whole test object, so the file listing in periodExport relies on
    // earlier tests writing nothing into it.
    QTemporaryDir dir;
    Database& db() { return tdb->db(); }

    // Tax-book rows 01 and 02 of A001 site 001 on 03-02, their sales-book twins, and the
    // invoice 03-12 covering both, its marks copied into the sales book.
    Invoice invoiceWithRows() {
        // Each pair is booked once per table, so r_mast and tax_mast hold matching rows 01 and 02
        // before the invoice covers them.
        for (const char* table : {"r_mast", "tax_mast"})
            for (const char* seq : {"01", "02"})
                test::bookRow(db(), table, "2026-03-02", seq, "A001", "001", "25-24-150", 2, 60000);
        // The invoice covers the tax rows by (date, seq) pairs; saving marks the two tax_mast
        // rows, and copyInvoiceMarks then carries those marks to r_mast, which is why marks()
        // later finds four rows marked 03-12.
        const Invoice inv =
            test::oneLineInvoice("2026-03-31", {{"2026-03-02", "01"}, {"2026-03-02", "02"}});
        InvoiceService invoices(db(), BookKind::Tax);
        // On failure QCOMPARE returns from its enclosing function, which must return void; the
        // lambda gives it one inside this helper, which returns an Invoice.
        [&] { QCOMPARE(invoices.save(inv, false).status, InvoiceOutcome::Saved); }();
        copyInvoiceMarks(db(), "2026-03-01", "2026-03-31");
        // Returns the invoice as stored rather than inv; the dereference assumes findOn finds it.
        return *invoices.findOn("2026-03-31", "03", "12");
    }
    // Yields table:seq=tax_seq for every row, r_mast first and each table ordered by seq; an
    // unmarked row ends in a bare '='.
    QStringList marks() {
        QStringList out;
        for (const char* t : {"r_mast", "tax_mast"})
            for (Query q = db().query(QString("select seq, tax_seq from %1 order by seq").arg(t));
                 q.next();)
                out << QString("%1:%2=%3").arg(t, q.text(0), q.text(1));
        return out;
    }

private slots:
    void init() {
        tdb = std::make_unique<test::TestDatabase>();
        // validBusinessNumbers gives the supplier and customers numbers that pass the check;
        // refusedDocuments breaks one of them at a time from this state.
        test::seedTaxPlant(db());
        test::validBusinessNumbers(db());
        session.cur_saup = "01";
    }
    void cleanup() { tdb.reset(); }

    void businessNumberCheck_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        // Weighted check: the first nine digits times 1,3,7,1,3,7,1,3,5 give 1+0+28+8+3+21+7+6+10
        // = 84, plus the tens of 2×5 = 1, so 85; the check digit is (10-5)%10 = 5.
        QTest::newRow("hyphens") << "104-81-37225" << true;
        QTest::newRow("plain digits") << "2048631263" << true;
        // Here the ninth digit 7 gives 7×5 = 35, whose tens add 3: 125+3 = 128, so the check digit
        // is 2.
        QTest::newRow("ninth digit's tens count") << "123-81-45672" << true;
        // What a check without the ninth digit's tens would accept.
        QTest::newRow("tens left out") << "123-81-45675" << false;
        QTest::newRow("wrong check digit") << "104-81-37226" << false;
        // Spaces pass as hyphens do, while a letter fails even when it stands where a digit would.
        QTest::newRow("spaces") << "104 81 37225" << true;
        QTest::newRow("nine digits") << "104-81-3722" << false;
        QTest::newRow("eleven digits") << "104-81-372250" << false;
        QTest::newRow("a letter") << "104-81-3722a" << false;
        QTest::newRow("empty") << "" << false;
    }
    void businessNumberCheck() {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QCOMPARE(codes::validBusinessNumber(number), valid);
    }

    // Invoices written and read back with an XML parser: element order, codes, dates and
    // amounts, lines summing to the summation.
    void documentReadsBack_data() {
        // ilja is the invoice date and code is stored as the invoice's code; dates holds the
        // expected PurchaseExpiryDateTime of each line in order.
        QTest::addColumn<QString>("ilja");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("claim");
        QTest::addColumn<QList<LineSpec>>("lines");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("one line, receipt")
            << "2026-03-31"
            << "001" << false
            << QList<LineSpec>{{"03/02", "25-24-150", "2.5", 60000, 150000, 15000}}
            << QStringList{"20260302"};
        // Totals are supply 120000+325000+48000+16362 = 509362 and VAT 12000+32500+4800+1636 =
        // 50936, so 560298 in all. The third line has no ul and a standard with no booked row, and
        // it expects the invoice's own date.
        QTest::newRow("four lines, claim")
            << "2026-03-31"
            << "001" << true
            << QList<LineSpec>{{"03/02", "25-24-150", "2", 60000, 120000, 12000},
                               {"03/10", "25-21-120", "6.25", 52000, 325000, 32500},
                               {"", "25-18-80", "1", 48000, 48000, 4800},
                               {"03/31", "40-18-80", "0.34", 48125, 16362, 1636}}
            << QStringList{"20260302", "20260310", "20260331", "20260331"};
        // A danga of 0 must still print as UnitPrice 0. The standard text with its suffix goes to
        // InformationText unchanged, and because it is not exactly 25-24-150 its NameText is the
        // plain name.
        QTest::newRow("merged customer on 000")
            << "2026-03-31"
            << "000" << true << QList<LineSpec>{{"03/02", "25-24-150 외", "10", 0, 600000, 60000}}
            << QStringList{"20260302"};
        // Signed sums: supply 180000-60000 = 120000 and VAT 12000, total 132000; the -1 quantity
        // and -60000 amount keep their sign.
        QTest::newRow("a negative line")
            << "2026-03-31"
            << "001" << true
            << QList<LineSpec>{{"03/02", "25-24-150", "3", 60000, 180000, 18000},
                               {"03/05", "25-24-150", "-1", 60000, -60000, -6000}}
            << QStringList{"20260302", "20260305"};
        // A pre-filled line has no month/day: its standard's last covered delivery stands in.
        QTest::newRow("line without a date")
            << "2026-03-31"
            << "001" << true << QList<LineSpec>{{"", "25-24-150", "1", 60000, 60000, 6000}}
            << QStringList{"20260302"};
        // The year comes from the invoice, not the line: a 12/28 line on a January invoice dates
        // back to the previous year.
        QTest::newRow("December delivery invoiced in January")
            << "2026-01-05"
            << "001" << false << QList<LineSpec>{{"12/28", "25-24-150", "1", 60000, 60000, 6000}}
            << QStringList{"20251228"};
    }
    void documentReadsBack() {
        QFETCH(QString, ilja);
        QFETCH(QString, code);
        QFETCH(bool, claim);
        QFETCH(QList<LineSpec>, lines);
        QFETCH(QStringList, dates);
        // The kind of a line comes from the rows of its standard.
        test::bookRow(db(), "tax_mast", ilja.left(8) + "02", "01", "A001", "001", "25-24-150", 1,
                      60000);
        // Every tax_mast row gets this kind, and it is appended to the line name of 25-24-150
        // lines only; other standards have no row and get the plain name (see names below).
        db().exec("update tax_mast set kind = '보통'");
        Invoice inv = test::oneLineInvoice(ilja, {{ilja.left(8) + "02", "01"}});
        inv.code = code;
        inv.claim = claim;
        // Every line slot is reset, so only the slots filled below become TaxInvoiceTradeLineItem
        // elements.
        inv.lines = {};
        for (int i = 0; i < lines.size(); ++i) {
            const LineSpec& s = lines[i];
            // The third field stays empty; Exact::parse is dereferenced unchecked, so every m3 in
            // the data must parse.
            inv.lines[size_t(i)] = {s.ul,           s.japum, {},      *Exact::parse(s.m3),
                                    Exact(s.danga), s.kum,   s.vatkum};
        }
        InvoiceService invoices(db(), BookKind::Tax);
        QCOMPARE(invoices.save(inv, false).status, InvoiceOutcome::Saved);
        const Invoice stored = *invoices.findOn(ilja, "03", "12");

        QString error;
        // A non-empty error fails the test with its own text.
        const QByteArray xml = ETaxInvoices(db(), BookKind::Tax).document(stored, kWritten, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const test::ReadBack x = test::readBack(xml, kNs);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(x.rootName, QString("TaxInvoice"));
        QCOMPARE(x.rootNamespace, kNs);
        QCOMPARE(x.outsideNamespace, QStringList());

        // The root's children come in a fixed order: three header blocks, then one line item per
        // data line.
        QStringList top = {"ExchangedDocument", "TaxInvoiceDocument", "TaxInvoiceTradeSettlement"};
        for (int i = 0; i < lines.size(); ++i) top << "TaxInvoiceTradeLineItem";
        QCOMPARE(x.children.at("TaxInvoice"), top);
        QCOMPARE(x.children.at("TaxInvoice/ExchangedDocument"),
                 (QStringList{"ID", "IssueDateTime"}));
        QVERIFY(!x.text("TaxInvoice/ExchangedDocument/ID").isEmpty());
        QCOMPARE(x.text("TaxInvoice/ExchangedDocument/IssueDateTime"), QString("20260401093005"));
        QCOMPARE(x.children.at("TaxInvoice/TaxInvoiceDocument"),
                 (QStringList{"IssueID", "TypeCode", "IssueDateTime", "PurposeCode"}));
        // IssueID must be present, as the child list above requires, but empty.
        QCOMPARE(x.text("TaxInvoice/TaxInvoiceDocument/IssueID"), QString());
        QCOMPARE(x.text("TaxInvoice/TaxInvoiceDocument/TypeCode"), QString("0101"));
        QCOMPARE(x.text("TaxInvoice/TaxInvoiceDocument/IssueDateTime"), QString(ilja).remove('-'));
        // PurposeCode is 02 for a claim invoice and 01 for a receipt.
        QCOMPARE(x.text("TaxInvoice/TaxInvoiceDocument/PurposeCode"), QString(claim ? "02" : "01"));

        const QString settlement = "TaxInvoice/TaxInvoiceTradeSettlement";
        // There are always four SpecifiedPaymentMeans, one per TypeCode 10 to 40, checked below.
        QCOMPARE(x.children.at(settlement),
                 (QStringList{"InvoicerParty", "InvoiceeParty", "SpecifiedPaymentMeans",
                              "SpecifiedPaymentMeans", "SpecifiedPaymentMeans",
                              "SpecifiedPaymentMeans", "SpecifiedMonetarySummation"}));
        const QString invoicer = settlement + "/InvoicerParty";
        QCOMPARE(x.children.at(invoicer),
                 (QStringList{"ID", "TypeCode", "NameText", "ClassificationCode", "SpecifiedPerson",
                              "DefinedContact", "SpecifiedAddress"}));
        // The supplier's number prints as bare digits; it is the ninth-digit-tens case from the
        // check data.
        QCOMPARE(x.text(invoicer + "/ID"), QString("1238145672"));
        QCOMPARE(x.text(invoicer + "/NameText"), QString("한빛레미콘"));
        QCOMPARE(x.text(invoicer + "/SpecifiedPerson/NameText"), QString("한대표"));
        QCOMPARE(x.children.at(invoicer + "/DefinedContact"),
                 (QStringList{"DepartmentNameText", "PersonNameText", "TelephoneCommunication",
                              "URICommunication"}));
        QCOMPARE(x.text(invoicer + "/DefinedContact/TelephoneCommunication"),
                 QString("0418521234"));
        QCOMPARE(x.text(invoicer + "/DefinedContact/URICommunication"),
                 QString("sales@hanbit.example"));
        const QString invoicee = settlement + "/InvoiceeParty";
        QCOMPARE(x.children.at(invoicee),
                 (QStringList{"ID", "TypeCode", "NameText", "ClassificationCode",
                              "SpecifiedOrganization", "SpecifiedPerson", "PrimaryDefinedContact",
                              "SpecifiedAddress"}));
        // The buyer's number from the check data, its hyphens removed.
        QCOMPARE(x.text(invoicee + "/ID"), QString("1048137225"));
        QCOMPARE(x.text(invoicee + "/SpecifiedOrganization/BusinessTypeCode"), QString("01"));
        QCOMPARE(x.text(invoicee + "/NameText"), QString("한빛건설"));
        QCOMPARE(x.text(invoicee + "/SpecifiedAddress/LineOneText"),
                 QString("서울시 강남구 1번지"));

        // The expected totals come from the data rows rather than from the stored invoice, so the
        // document's sums are checked against the lines themselves.
        qint64 supply = 0, vat = 0;
        for (const LineSpec& s : lines) {
            supply += s.kum;
            vat += s.vatkum;
        }
        const QString total = QString::number(supply + vat);
        QCOMPARE(x.all(settlement + "/SpecifiedPaymentMeans/TypeCode"),
                 (QStringList{"10", "20", "30", "40"}));
        // For a claim the whole total goes under the last means and for a receipt under the first,
        // with 0 in the rest; the one-line receipt puts 150000+15000 = 165000 first.
        QCOMPARE(x.all(settlement + "/SpecifiedPaymentMeans/PaidAmount"),
                 claim ? (QStringList{"0", "0", "0", total}) : (QStringList{total, "0", "0", "0"}));
        QCOMPARE(x.text(settlement + "/SpecifiedMonetarySummation/ChargeTotalAmount"),
                 QString::number(supply));
        QCOMPARE(x.text(settlement + "/SpecifiedMonetarySummation/TaxTotalAmount"),
                 QString::number(vat));
        QCOMPARE(x.text(settlement + "/SpecifiedMonetarySummation/GrandTotalAmount"), total);

        const QString item = "TaxInvoice/TaxInvoiceTradeLineItem";
        QStringList itemChildren, seqs, amounts, taxes, quantities, standards, names, prices;
        for (int i = 0; i < lines.size(); ++i) {
            const LineSpec& s = lines[i];
            // Every line item carries the same nine children in this order.
            itemChildren << QStringList{
                "SequenceNumeric",        "DescriptionText", "InvoiceAmount",
                "ChargeableUnitQuantity", "InformationText", "NameText",
                "PurchaseExpiryDateTime", "TotalTax",        "UnitPrice"};
            seqs << QString::number(i + 1);
            amounts << QString::number(s.kum);
            taxes << QString::number(s.vatkum);
            quantities << s.m3;
            standards << s.japum;
            // Only an exact 25-24-150 standard has a tax_mast row, so only it gets the kind
            // appended.
            names << (s.japum == "25-24-150" ? "레미콘 보통" : "레미콘");
            prices << QString::number(s.danga);
        }
        QCOMPARE(x.children.at(item), itemChildren);
        QCOMPARE(x.all(item + "/SequenceNumeric"), seqs);
        QCOMPARE(x.all(item + "/InvoiceAmount"), amounts);
        QCOMPARE(x.all(item + "/TotalTax/CalculatedAmount"), taxes);
        QCOMPARE(x.all(item + "/ChargeableUnitQuantity"), quantities);
        QCOMPARE(x.all(item + "/InformationText"), standards);
        QCOMPARE(x.all(item + "/NameText"), names);
        QCOMPARE(x.all(item + "/UnitPrice/UnitAmount"), prices);
        // Each date is the line's year-month-day as eight digits, falling back as the data rows
        // describe.
        QCOMPARE(x.all(item + "/PurchaseExpiryDateTime"), dates);
    }

    // What cannot go is refused with its reason, and no file is written or recorded.
    void refusedDocuments_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // The customer is switched to one whose number fails, and the message must name that
        // customer by code and name rather than give a fixed text.
        QTest::newRow("buyer's number fails")
            << "update tax set grcd = 'B001', grcd_name = '대한토건'"
            << "B001 대한토건";
        QTest::newRow("supplier's number fails")
            << "update enrol set saupja = '123-81-45678'" << ETaxInvoices::kBadSupplier;
        // Header totals raised by one so they no longer equal the line sums.
        QTest::newRow("lines do not sum to the totals")
            << "update tax set hap_kum = 240001, hap = 264001" << ETaxInvoices::kTotalsDiffer;
        QTest::newRow("recalled") << "update tax set jungsang = '1'" << ETaxInvoices::kRecalled;
    }
    void refusedDocuments() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        InvoiceService invoices(db(), BookKind::Tax);
        QCOMPARE(invoices.save(test::oneLineInvoice("2026-03-31"), false).status,
                 InvoiceOutcome::Saved);
        // The change is raw SQL on tax or enrol after the save, so it reaches the exporter without
        // passing InvoiceService.
        db().exec(change);
        const QString file = dir.filePath("one.xml");
        const ETaxOutcome o =
            ETaxInvoices(db(), BookKind::Tax)
                .exportTo(*invoices.findOn("2026-03-31", "03", "12"), file, kWritten);
        QVERIFY(!o.ok);
        QVERIFY2(o.message.contains(message), qPrintable(o.message));
        // A refusal leaves no file and no etax_sent; coalesce makes null and empty read alike.
        QVERIFY(!QFile::exists(file));
        QCOMPARE(db().scalar("select coalesce(etax_sent, '') from tax").toString(), QString());
    }

    // A period's export writes every invoice not yet approved, one file each, and records it;
    // one invoice that cannot go stops the whole export before any file is written.
    void periodExport() {
        InvoiceService invoices(db(), BookKind::Tax);
        // Three invoices on the same date with fixed kawn and ho, so the file names can be
        // predicted.
        for (const char* ho : {"01", "02", "03"}) {
            Invoice inv = test::oneLineInvoice("2026-03-31");
            inv.kawn = "01";
            inv.ho = ho;
            QCOMPARE(invoices.save(inv, false).status, InvoiceOutcome::Saved);
        }
        ETaxInvoices etax(db(), BookKind::Tax);
        // Approving 01-02 before the export makes it the one passed over.
        QVERIFY(etax.recordApproval("2026-03-31", "01", "02", "202603314100001234567890").ok);
        const ETaxOutcome o = etax.exportPeriod("2026-03-01", "2026-03-31", dir.path(), kWritten);
        QVERIFY2(o.ok, qPrintable(o.message));
        // Each file is named by date, book and kawn-ho; 01-02 is absent because it is approved.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{"2026-03-31_tax_01-01.xml", "2026-03-31_tax_01-03.xml"}));
        QStringList states;
        // The expected list puts the approved invoice in the middle; the other two show the
        // writing time to the minute.
        for (const Invoice& inv : invoices.list(2026)) states << etaxStateText(inv);
        QCOMPARE(states, (QStringList{"작성 2026-04-01 09:30", "승인 202603314100001234567890",
                                      "작성 2026-04-01 09:30"}));

        // A fourth invoice in the period whose customer's number fails; the two unapproved
        // invoices would go again, but this one stops all of them.
        Invoice other = test::oneLineInvoice("2026-03-30");
        other.grcd = "B001";
        QCOMPARE(invoices.save(other, false).status, InvoiceOutcome::Saved);
        // A fresh directory so that the empty listing is not confused by the earlier files.
        QTemporaryDir second;
        const ETaxOutcome refused =
            etax.exportPeriod("2026-03-01", "2026-03-31", second.path(), kWritten);
        QVERIFY(!refused.ok);
        QVERIFY2(refused.message.contains("B001"), qPrintable(refused.message));
        QCOMPARE(QDir(second.path()).entryList(QDir::Files), QStringList());
    }

    void approvalNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("24 digits") << "202603314100001234567890"
                                   << "202603314100001234567890";
        // Hyphens are dropped before the 24-digit check.
        QTest::newRow("grouped as the portal shows it") << "20260331-41000012-34567890"
                                                        << "202603314100001234567890";
        QTest::newRow("23 digits") << "20260331410000123456789"
                                   << "";
        QTest::newRow("25 digits") << "2026033141000012345678901"
                                   << "";
        // The last character is a letter, so a length check alone would pass it.
        QTest::newRow("a letter") << "20260331410000123456789O"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void approvalNumbers() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        InvoiceService invoices(db(), BookKind::Tax);
        QCOMPARE(invoices.save(test::oneLineInvoice("2026-03-31"), false).status,
                 InvoiceOutcome::Saved);
        const ETaxOutcome o =
            ETaxInvoices(db(), BookKind::Tax).recordApproval("2026-03-31", "03", "12", typed);
        // A refused number stores nothing: etax_no stays null, which reads as empty.
        QCOMPARE(o.ok, !stored.isEmpty());
        if (!o.ok) QCOMPARE(o.message, QString(ETaxInvoices::kBadApproval));
        QCOMPARE(db().scalar("select coalesce(etax_no, '') from tax").toString(), stored);
    }

    // Once approved, the invoice and the rows carrying its mark stay as they are, whoever
    // writes: the invoice's own save and delete, the books, the deletion of its customer, site
    // or product.
    void approvalLocksInvoiceAndRows() {
        const Invoice inv = invoiceWithRows();
        ETaxInvoices etax(db(), BookKind::Tax);
        QVERIFY(etax.recordApproval(inv.ilja, inv.kawn, inv.ho, "202603314100001234567890").ok);
        // The same number again is no change; another one is refused.
        QVERIFY(etax.recordApproval(inv.ilja, inv.kawn, inv.ho, "202603314100001234567890").ok);
        QVERIFY(!etax.recordApproval(inv.ilja, inv.kawn, inv.ho, "202603314100009999999999").ok);
        const QStringList before = marks();
        // Four marks of 03-12: rows 01 and 02 in each of r_mast and tax_mast.
        QCOMPARE(before.filter("=03-12").size(), 4);

        InvoiceService invoices(db(), BookKind::Tax);
        const InvoiceOutcome removed = invoices.remove(2026, "03", "12");
        QCOMPARE(removed.status, InvoiceOutcome::Refused);
        QCOMPARE(removed.message, QString(invoice_lock::kLocked));
        Invoice changed = inv;
        // Any change to the lines, with the totals recomputed by sumLines, so that only the lock
        // can refuse the save.
        changed.lines[0].kum = 1;
        changed.sumLines();
        const InvoiceOutcome replaced = invoices.save(changed, true);
        QCOMPARE(replaced.status, InvoiceOutcome::Refused);
        QCOMPARE(replaced.message, QString(invoice_lock::kLocked));

        SalesBook taxBook(db(), session, BookKind::Tax);
        // Deleting a marked tax-book row must fail; only ok is checked here, not the message.
        QVERIFY(!taxBook.remove("2026-03-02", "01", "x").ok);
        // The confirmation callback always answers yes, so only the lock can stop the delete.
        const MasterOutcome site =
            SiteService(db()).remove("A001", "001", [](const QString&) { return true; });
        QCOMPARE(site.message, QString(invoice_lock::kLocked));
        // Site, product and customer deletion each return the same lock text, each in its own
        // field.
        QCOMPARE(ProductService(db(), session).deleteProduct("0101").refusal,
                 QString(invoice_lock::kLocked));
        QCOMPARE(CustomerService(db()).remove("A001").message, QString(invoice_lock::kLocked));

        // After every refused attempt nothing has moved: the same marks, one invoice, the same
        // total, and A001's four r_hyunjang rows still there.
        QCOMPARE(marks(), before);
        QCOMPARE(db().scalar("select count(*) from tax").toInt(), 1);
        QCOMPARE(db().scalar("select hap from tax").toDouble(), 264000.0);
        QCOMPARE(db().scalar("select count(*) from r_hyunjang where grcd = 'A001'").toInt(), 4);

        // An invoice without a number still goes as before: its site's rows can be deleted.
        db().exec("update tax set etax_no = null");
        QVERIFY(invoices.remove(2026, "03", "12").status == InvoiceOutcome::Saved);
        QVERIFY(
            SiteService(db()).remove("A001", "001", [](const QString&) { return true; }).status ==
            MasterOutcome::Status::Done);
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestETax)
#include "test_etax.moc"
