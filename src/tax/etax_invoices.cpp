/*
 * Turns stored invoices of one book into the national standard's unsigned tax invoice XML, writes
 * each one to a file, stamps its row as exported, and later records the approval number the
 * service returned. document() reads the supplier from the company register and the buyer from the
 * customer table. It refuses an invoice with a bad business number, a recall, or lines that do not
 * sum to the totals; otherwise it writes the header, the two parties, the payment means and one
 * item per non-blank line. exportTo and exportAll both go through write(), which saves the file
 * before it updates the row; exportAll builds every document before writing any of them.
 */
#include "tax/etax_invoices.h"

#include <QDate>
#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <map>

#include "core/codes.h"
#include "core/database.h"

namespace mixdesk {

namespace etax {

// Accepts exactly 24 characters, each an ASCII 0 to 9. Hyphens must be removed by the caller
// first, as recordApproval does.
bool validApprovalNumber(const QString& number) {
    if (number.size() != 24) return false;
    for (QChar c : number)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace etax

// An approval number wins over the export stamp, so an approved invoice reads Approved even if
// etax_sent is empty. Otherwise, a non-empty etax_sent means Exported.
ETaxState etaxState(const Invoice& inv) {
    if (inv.approved()) return ETaxState::Approved;
    return inv.etax_sent.isEmpty() ? ETaxState::NotExported : ETaxState::Exported;
}

QString etaxStateText(const Invoice& inv) {
    switch (etaxState(inv)) {
        case ETaxState::Approved:
            return "승인 " + inv.etax_no;
        case ETaxState::Exported:
            // write() stores etax_sent as yyyyMMddHHmmss; here it is cut to minute precision for
            // display.
            return "작성 " + QDateTime::fromString(inv.etax_sent, "yyyyMMddHHmmss")
                                 .toString("yyyy-MM-dd HH:mm");
        case ETaxState::NotExported:
            break;
    }
    return "미작성";
}

namespace {

// Filled positionally by brace initialisation in document(), so the order of these members must
// match the order of the query columns there.
struct Party {
    QString id, typeCode, name, classification, representative;
    QString dept, person, tel, email, address;
};

// Keeps digits only, so a telephone number typed with hyphens or spaces is written as one plain
// run of digits.
QString digitsOnly(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.isDigit()) out += c;
    return out;
}

// Elements with nothing known are left out, as the standard allows for the contact fields.
void writeKnown(QXmlStreamWriter& w, const QString& name, const QString& value) {
    if (!value.isEmpty()) w.writeTextElement(name, value);
}

// The invoicee block differs from the invoicer's in two ways: it has a SpecifiedOrganization
// carrying the registration-number business type, and its contact element is PrimaryDefinedContact
// instead of DefinedContact.
void writeParty(QXmlStreamWriter& w, const QString& element, const Party& p, bool invoicee) {
    w.writeStartElement(element);
    w.writeTextElement("ID", p.id);
    w.writeTextElement("TypeCode", p.typeCode);
    w.writeTextElement("NameText", p.name);
    w.writeTextElement("ClassificationCode", p.classification);
    if (invoicee) {
        w.writeStartElement("SpecifiedOrganization");
        w.writeTextElement("BusinessTypeCode", etax::kByRegistrationNumber);
        w.writeEndElement();
    }
    w.writeStartElement("SpecifiedPerson");
    w.writeTextElement("NameText", p.representative);
    w.writeEndElement();
    w.writeStartElement(invoicee ? "PrimaryDefinedContact" : "DefinedContact");
    writeKnown(w, "DepartmentNameText", p.dept);
    writeKnown(w, "PersonNameText", p.person);
    writeKnown(w, "TelephoneCommunication", digitsOnly(p.tel));
    writeKnown(w, "URICommunication", p.email);
    w.writeEndElement();
    w.writeStartElement("SpecifiedAddress");
    w.writeTextElement("LineOneText", p.address);
    w.writeEndElement();
    w.writeEndElement();
}

// The line's supply date: its typed month/day in the invoice's year, or the year before for a
// December delivery invoiced in January; without one, the last delivery of its standard among
// the covered rows, else the invoice date.
QString lineDate(const InvoiceLine& l, const QDate& issued, const QString& lastDelivery) {
    // Only the first five characters (MM/dd) are read. The leap-year prefix lets a typed 02/29
    // parse; in a non-leap invoice year the rebuilt date below is invalid, and the issue date is
    // used instead.
    const QDate md = QDate::fromString(QString("2000/") + l.ul.left(5), "yyyy/MM/dd");
    if (!md.isValid()) {
        const QDate last = QDate::fromString(lastDelivery, "yyyy-MM-dd");
        return (last.isValid() ? last : issued).toString("yyyyMMdd");
    }
    // A month later than the issue month belongs to the year before. A line typed as December 28
    // on an invoice issued in January becomes December 28 of the previous year, while a month up
    // to the issue month keeps the issue year.
    const int year = md.month() > issued.month() ? issued.year() - 1 : issued.year();
    const QDate d(year, md.month(), md.day());
    return (d.isValid() ? d : issued).toString("yyyyMMdd");
}

}  // namespace

ETaxInvoices::ETaxInvoices(Database& db, BookKind book) : db_(db), invoices_(db, book) {}

// The book chooses the middle word, so tax and union exports of the same date and mark get
// different names in a shared folder.
QString ETaxInvoices::fileName(const Invoice& inv) const {
    return QString("%1_%2_%3.xml")
        .arg(inv.ilja, invoices_.book() == BookKind::Union ? "union" : "tax", inv.mark());
}

QString ETaxInvoices::documentId(const Invoice& inv) const {
    return QString("MIXDESK-%1-%2-%3")
        .arg(invoices_.book() == BookKind::Union ? "J" : "T", QString(inv.ilja).remove('-'),
             inv.mark());
}

QByteArray ETaxInvoices::document(const Invoice& inv, const QDateTime& at, QString* error) {
    // Only the first enrol row by saup is used. With no row, the supplier and product stay empty,
    // and the business-number check below decides what happens.
    Query e = db_.query(
        "select saupja, uptae, name, jongmok, daepyo, dept, person, tel, email, address, japum "
        "from enrol order by saup");
    Party supplier;
    QString product;
    if (e.next()) {
        // supplier.id holds the digits-only number, and that stripped form is what the supplier
        // check tests.
        supplier = {codes::businessNumberDigits(e.text(0)),
                    e.text(1),
                    e.text(2),
                    e.text(3),
                    e.text(4),
                    e.text(5),
                    e.text(6),
                    e.text(7),
                    e.text(8),
                    e.text(9)};
        product = e.text(10);
    }
    Query c = db_.query(
        "select saupja, uptae, name, jongmok, daepyo, tel, address1, address2 from customer "
        "where grcd = ?",
        {inv.grcd});
    Party buyer;
    QString buyerNumber;
    if (c.next()) {
        // The raw buyer number is kept for the check and the refusal text, while the XML ID gets
        // the digits-only form. Department, person and email are not read for the buyer, so
        // writeKnown omits them; address1 and address2 are joined with no separator.
        buyerNumber = c.text(0);
        buyer = {codes::businessNumberDigits(buyerNumber),
                 c.text(1),
                 c.text(2),
                 c.text(3),
                 c.text(4),
                 {},
                 {},
                 c.text(5),
                 {},
                 c.text(6) + c.text(7)};
    }
    const QString which = QString("%1 %2").arg(inv.ilja, inv.mark());
    QString refusal;
    // The checks run in order (supplier, buyer, recall, then totals), and only the first one that
    // fails is reported.
    if (!codes::validBusinessNumber(supplier.id))
        refusal = kBadSupplier + supplier.name;
    else if (!codes::validBusinessNumber(buyerNumber))
        refusal = QString("%1%2 %3 (%4)").arg(kBadBuyer, inv.grcd, inv.grcd_name, buyerNumber);
    else if (inv.recalled)
        refusal = kRecalled + which;
    qint64 supply = 0, vat = 0;
    // Only non-blank lines count. For example, supplies of 100000 and 50000 with VAT of 10000 and
    // 5000 pass only if hap_kum is 150000, hap_vatkum is 15000 and hap is 165000.
    for (const InvoiceLine& l : inv.lines)
        if (!l.blank()) {
            supply += l.kum;
            vat += l.vatkum;
        }
    if (refusal.isEmpty() &&
        (supply != inv.hap_kum || vat != inv.hap_vatkum || supply + vat != inv.hap))
        refusal = kTotalsDiffer + which;
    // exportTo and exportAll treat an empty array as the refusal signal; a built document is never
    // empty because it always holds at least the XML declaration.
    if (!refusal.isEmpty()) {
        if (error) *error = refusal;
        return {};
    }

    // The kind shown before a product is not stored, nor is a pre-filled line's date; the
    // covered rows of that standard know both.
    std::map<QString, std::pair<QString, QString>> byStandard;  // kind, last delivery
    // The first kind seen for each standard is kept. The last delivery is the greatest ilja by
    // string comparison, which orders yyyy-MM-dd dates correctly.
    for (const SalesRow& r : invoices_.coveredRows(inv)) {
        auto& [kind, last] = byStandard[r.standard];
        if (kind.isEmpty()) kind = r.kind;
        last = std::max(last, r.ilja);
    }

    // The invoice date comes from ilja, while `at` is the moment of export; the two IssueDateTime
    // elements below use them separately.
    const QDate issued = QDate::fromString(inv.ilja, "yyyy-MM-dd");
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDefaultNamespace(etax::kNamespace);
    w.writeStartElement(etax::kNamespace, "TaxInvoice");

    w.writeStartElement("ExchangedDocument");
    w.writeTextElement("ID", documentId(inv));
    w.writeTextElement("IssueDateTime", at.toString("yyyyMMddHHmmss"));
    w.writeEndElement();

    w.writeStartElement("TaxInvoiceDocument");
    w.writeTextElement("IssueID", inv.etax_no);
    w.writeTextElement("TypeCode", etax::kTypeRegular);
    w.writeTextElement("IssueDateTime", issued.toString("yyyyMMdd"));
    w.writeTextElement("PurposeCode", inv.claim ? etax::kPurposeClaim : etax::kPurposeReceipt);
    w.writeEndElement();

    w.writeStartElement("TaxInvoiceTradeSettlement");
    writeParty(w, "InvoicerParty", supplier, false);
    writeParty(w, "InvoiceeParty", buyer, true);
    // All four payment means are always written. The one paymentOf picks gets the grand total and
    // the others get 0, so a claim invoice of 165000 writes 0, 0, 0, 165000.
    for (etax::Payment p : etax::kPayments) {
        w.writeStartElement("SpecifiedPaymentMeans");
        w.writeTextElement("TypeCode", QString::number(int(p)));
        w.writeTextElement("PaidAmount", QString::number(p == etax::paymentOf(inv) ? inv.hap : 0));
        w.writeEndElement();
    }
    w.writeStartElement("SpecifiedMonetarySummation");
    // These are the stored totals, which the check above has already tied to the lines.
    w.writeTextElement("ChargeTotalAmount", QString::number(inv.hap_kum));
    w.writeTextElement("TaxTotalAmount", QString::number(inv.hap_vatkum));
    w.writeTextElement("GrandTotalAmount", QString::number(inv.hap));
    w.writeEndElement();
    w.writeEndElement();

    int seq = 0;
    // seq counts only the lines that are written, so blank lines leave no gaps in SequenceNumeric.
    for (const InvoiceLine& l : inv.lines) {
        if (l.blank()) continue;
        // A line's japum is looked up among the covered rows' standards. The line's own kind wins,
        // then the first kind found for that standard, else no kind.
        const auto known = byStandard.find(l.japum);
        const QString kind = !l.kind.isEmpty()           ? l.kind
                             : known != byStandard.end() ? known->second.first
                                                         : QString();
        const QString lastDelivery = known != byStandard.end() ? known->second.second : QString();
        w.writeStartElement("TaxInvoiceTradeLineItem");
        w.writeTextElement("SequenceNumeric", QString::number(++seq));
        w.writeTextElement("DescriptionText", inv.bigo);
        w.writeTextElement("InvoiceAmount", QString::number(l.kum));
        w.writeTextElement("ChargeableUnitQuantity", l.m3.toString());
        w.writeTextElement("InformationText", l.japum);
        // "레미콘" and the kind, unless the kind says no more than the product.
        w.writeTextElement("NameText", kind.isEmpty() || kind == product
                                           ? product
                                           : (product + " " + kind).trimmed());
        w.writeTextElement("PurchaseExpiryDateTime", lineDate(l, issued, lastDelivery));
        w.writeStartElement("TotalTax");
        w.writeTextElement("CalculatedAmount", QString::number(l.vatkum));
        w.writeEndElement();
        w.writeStartElement("UnitPrice");
        // UnitAmount is written as an integer after the unit price goes through roundHalfEven.
        w.writeTextElement("UnitAmount", QString::number(l.danga.roundHalfEven()));
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool ETaxInvoices::write(const Invoice& inv, const QByteArray& xml, const QString& path,
                         const QDateTime& at) {
    QSaveFile f(path);
    // QSaveFile replaces `path` only on commit, so a failed write leaves any earlier file in place
    // and the row unstamped.
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit()) return false;
    // The stamp is set only while etax_no is empty, so an approved invoice keeps its record. The
    // update's outcome does not change the value returned.
    db_.exec("update " + invoices_.table() +
                 " set etax_sent = ? where ilja = ? and kawn = ? and ho = ? and "
                 "coalesce(etax_no, '') = ''",
             {at.toString("yyyyMMddHHmmss"), inv.ilja, inv.kawn, inv.ho});
    return true;
}

ETaxOutcome ETaxInvoices::exportTo(const Invoice& inv, const QString& path, const QDateTime& at) {
    QString error;
    const QByteArray xml = document(inv, at, &error);
    if (xml.isEmpty()) return {false, error, {}};
    if (!write(inv, xml, path, at)) return {false, kNoFile + path, {}};
    return {true, {}, {path}};
}

ETaxOutcome ETaxInvoices::exportPeriod(const QString& from, const QString& to,
                                       const QString& folder, const QDateTime& at) {
    return exportAll(pending(from, to), folder, at);
}

ETaxOutcome ETaxInvoices::exportAll(const std::vector<Invoice>& invoices, const QString& folder,
                                    const QDateTime& at) {
    // Every document is built first, so a single refusal returns before any file is written.
    std::vector<std::pair<Invoice, QByteArray>> docs;
    for (const Invoice& inv : invoices) {
        if (inv.approved() || inv.recalled) continue;
        QString error;
        QByteArray xml = document(inv, at, &error);
        if (xml.isEmpty()) return {false, error, {}};
        docs.emplace_back(inv, std::move(xml));
    }
    ETaxOutcome out;
    for (const auto& [inv, xml] : docs) {
        const QString path = QDir(folder).filePath(fileName(inv));
        // A failed write stops the loop. Files already written stay on disk, keep their row stamps
        // and are listed in the outcome.
        if (!write(inv, xml, path, at)) return {false, kNoFile + path, out.files};
        out.files << path;
    }
    return out;
}

std::vector<Invoice> ETaxInvoices::pending(const QString& from, const QString& to) {
    InvoiceSearch s;
    s.from = from;
    s.to = to;
    s.by = InvoiceSearch::Date;
    std::vector<Invoice> out;
    for (Invoice& inv : invoices_.search(s))
        if (!inv.approved() && !inv.recalled) out.push_back(std::move(inv));
    return out;
}

ETaxOutcome ETaxInvoices::recordApproval(const QString& ilja, const QString& kawn,
                                         const QString& ho, const QString& typed) {
    // The portal shows the number in groups: "20261213-41000012-34567890".
    const QString number = QString(typed).remove('-').trimmed();
    if (!etax::validApprovalNumber(number)) return {false, kBadApproval, {}};
    // The year is the first four characters of ilja, and it is joined to the book's table name to
    // form the lock name.
    const int year = ilja.left(4).toInt();
    Transaction t(db_);
    // The same lock as the invoice's save and delete: an approval never lands on a row that a
    // concurrent delete or replacement is about to remove.
    db_.lockNumbers(invoices_.table() + " " + QString::number(year));
    const std::optional<Invoice> stored = invoices_.findOn(ilja, kawn, ho);
    // These early returns leave the transaction uncommitted.
    if (!stored) return {false, InvoiceService::kGone, {}};
    if (stored->approved()) {
        // Recording the same number again is a success that changes nothing.
        if (stored->etax_no == number) return {};
        return {false, kOtherApproval + stored->etax_no, {}};
    }
    db_.exec(
        "update " + invoices_.table() + " set etax_no = ? where ilja = ? and kawn = ? and ho = ?",
        {number, stored->ilja, stored->kawn, stored->ho});
    t.commit();
    return {};
}

}  // namespace mixdesk
