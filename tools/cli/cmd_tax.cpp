// `mixdesk-cli tax-move`: sales rows into the tax book, invoiced tax rows into the union book;
// `invoice save|delete|list`: the invoices of those books, with their marks;
// `copy-invoice-marks`: the tax book's invoice marks back onto the sales book;
// `invoice export|approval`: the electronic path; `check business-numbers`.
#include <QDate>
#include <QDir>

#include "cli/cli.h"
#include "core/codes.h"
#include "core/dates.h"
#include "core/session.h"
#include "masters/customer_service.h"
#include "tax/etax_invoices.h"
#include "tax/invoice_service.h"
#include "tax/tax_moves.h"
#include "tax/tax_registers.h"

namespace mixdesk::cli {

namespace {

// Maps the required --book word to one of the two books; any other word, even one that differs
// only in case, is a usage error rather than a default.
BookKind taxBook(Args& a) {
    const QString b = a.required("--book");
    if (b == "tax") return BookKind::Tax;
    if (b == "union") return BookKind::Union;
    throw UsageError("--book is tax or union");
}

// Returns the text unchanged once dates::isDay accepts it, so callers compare days as strings; for
// YYYY-MM-DD values this gives the same order as comparing the dates.
QString dayOption(Args& a, const QString& name) {
    const QString d = a.required(name);
    if (!dates::isDay(d)) throw UsageError(name + " takes a day YYYY-MM-DD");
    return d;
}

// simplified() collapses every run of whitespace, newlines included, into one space and trims the
// ends. For example "a\r\nb" becomes "a \nb" after the replace and then "a b", so a multi-line
// message from the books fits on one error line.
QString oneLine(QString text) {
    return text.replace('\r', ' ').simplified();
}

// Builds the period filter, with an optional customer and site, that tax-move and invoice save
// share.
MoveFilter filterOf(Args& a) {
    MoveFilter f;
    f.from = dayOption(a, "--from");
    f.to = dayOption(a, "--to");
    if (f.from > f.to) throw UsageError("--from is after --to");
    f.grcd = a.value("--customer");
    f.code = a.value("--site");
    // The customer and the site are both given or both left out, so byCustomer being true means
    // grcd and code are both set.
    if (f.grcd.isEmpty() != f.code.isEmpty()) throw UsageError("--customer and --site go together");
    f.byCustomer = !f.grcd.isEmpty();
    return f;
}

// section(':', 1) keeps everything after the first colon. "2026-03-05:7" gives the sequence "7",
// while a key with no sequence or with three digits after the colon is refused.
RowKey rowKey(const QString& text) {
    const QString ilja = text.section(':', 0, 0), seq = text.section(':', 1);
    if (!dates::isDay(ilja) || seq.isEmpty() || seq.size() > 2)
        throw UsageError("--row takes DATE:SEQ, not " + cite(text));
    // A one-digit sequence gets a leading zero, so ":7" and ":07" name the same two-digit row
    // sequence.
    return {ilja, seq.size() == 1 ? "0" + seq : seq};
}

int taxMove(Context& c) {
    const BookKind book = taxBook(c.args);
    const MoveFilter f = filterOf(c.args);
    // --all is the default when neither --all nor --row is given.
    const QString how = c.args.oneOf({"--all", "--row"}, {"--all"});
    std::vector<RowKey> keys;
    if (how == "--row") {
        // The value of --row gives the first key and each positional word adds another, so "--row
        // D:1 D:2" moves two rows.
        keys.push_back(rowKey(c.args.value("--row")));
        for (const QString& p : c.args.positionals()) keys.push_back(rowKey(p));
    }
    // Every option is read before finish and before the session is loaded, so a usage problem
    // stops the command before any database work is done.
    c.args.finish();
    Session s;
    s.loadFromDatabase(c.db());
    TaxMoves moves(c.db(), s, book);
    // With --all the filter chooses the rows; with --row only the listed keys move, although the
    // period options are still required and checked.
    const MoveOutcome o = how == "--all" ? moves.moveAll(f) : moves.move(keys);
    if (!o.ok) throw UsageError(oneLine(o.message));
    // On success only the count from the outcome is printed.
    c.out << o.count << "\n";
    return 0;
}

int invoiceSave(Context& c) {
    const BookKind book = taxBook(c.args);
    const QString date = dayOption(c.args, "--date");
    MoveFilter f = filterOf(c.args);
    // An invoice always belongs to one customer-site pair, so the filter must name both.
    if (!f.byCustomer) throw UsageError("missing --customer and --site");
    const QString lines = c.args.value("--lines", "1");
    // Only "4" chooses the four-line form in prefill; "1", the default, chooses the one-line form.
    if (lines != "1" && lines != "4") throw UsageError("--lines is 1 or 4");
    const bool claim = c.args.flag("--claim");
    // Without --remark the invoice keeps the site name the pre-fill puts there.
    const QString unset(QChar(0));
    const QString remark = c.args.value("--remark", unset);
    const bool hasRemark = remark != unset;
    c.args.finish();
    Session s;
    s.loadFromDatabase(c.db());
    TaxMoves moves(c.db(), s, book);
    InvoiceDraft d = moves.prefill(f, lines == "4");
    if (!d.error.isEmpty()) throw UsageError(oneLine(d.error));
    // The pre-filled invoice keeps its lines and totals; only the day, the claim mark and, if
    // given, the remark are replaced.
    Invoice inv = d.invoice;
    inv.ilja = date;
    inv.claim = claim;
    if (hasRemark) inv.bigo = remark;
    InvoiceService invoices(c.db(), book);
    const InvoiceOutcome o = invoices.saveNew(inv);
    if (o.status != InvoiceOutcome::Saved) throw UsageError(oneLine(o.message));
    // A save can succeed with a message; that message goes to stderr as a note, and stdout keeps
    // only the result line.
    if (!o.message.isEmpty()) c.err << o.message << "\n";
    // The year used for the lookup is the first four characters of --date. The printed line is
    // kawn, ho and the three totals as stored after the save.
    const std::optional<Invoice> saved = invoices.find(date.left(4).toInt(), o.kawn, o.ho);
    c.out << o.kawn << ',' << o.ho << ',' << saved->hap_kum << ',' << saved->hap_vatkum << ','
          << saved->hap << "\n";
    return 0;
}

int invoiceDelete(Context& c) {
    const BookKind book = taxBook(c.args);
    const QString date = dayOption(c.args, "--date");
    const QString kawn = c.args.required("--kawn"), ho = c.args.required("--ho");
    c.args.finish();
    InvoiceService invoices(c.db(), book);
    const std::optional<Invoice> stored = invoices.find(date.left(4).toInt(), kawn, ho);
    // A kawn-ho pair that exists in that year but is stored on a different day is refused, so a
    // mistyped date cannot delete another invoice.
    if (!stored || stored->ilja != date)
        throw UsageError(QString("no invoice %1-%2 on %3").arg(cite(kawn), cite(ho), date));
    const InvoiceOutcome o = invoices.remove(date.left(4).toInt(), kawn, ho);
    // The remove outcome uses the same Saved status as a save.
    if (o.status != InvoiceOutcome::Saved) throw UsageError(oneLine(o.message));
    c.out << o.kawn << ',' << o.ho << "\n";
    return 0;
}

int invoiceList(Context& c) {
    const BookKind book = taxBook(c.args);
    const QString year = c.args.required("--year");
    // dates::isYear must accept the text before it is converted with toInt.
    if (!dates::isYear(year)) throw UsageError("--year takes a year such as 2026");
    c.args.finish();
    InvoiceService invoices(c.db(), book);
    // The header names the eight fields that are printed for each invoice of the year.
    c.out << "ilja,kawn,ho,grcd,code,hap_kum,hap_vatkum,hap\n";
    for (const Invoice& i : invoices.list(year.toInt()))
        c.out << i.ilja << ',' << i.kawn << ',' << i.ho << ',' << i.grcd << ',' << i.code << ','
              << i.hap_kum << ',' << i.hap_vatkum << ',' << i.hap << "\n";
    return 0;
}

// The stored invoice of --date, --kawn and --ho.
Invoice invoiceOn(Context& c, InvoiceService& invoices, const QString& date) {
    // This calls finish, so each caller must read all of its other options, such as --xml or
    // --number, before calling it.
    const QString kawn = c.args.required("--kawn"), ho = c.args.required("--ho");
    c.args.finish();
    std::optional<Invoice> inv = invoices.findOn(date, kawn, ho);
    if (!inv) throw UsageError(QString("no invoice %1-%2 on %3").arg(cite(kawn), cite(ho), date));
    return *inv;
}

int invoiceExport(Context& c) {
    const BookKind book = taxBook(c.args);
    // No default is given here: either the one-invoice form (--xml) or the period form (--folder)
    // has to be chosen.
    const QString how = c.args.oneOf({"--xml", "--folder"});
    // One timestamp is taken for the whole export, so every file written in one run carries the
    // same time.
    const QDateTime now = QDateTime::currentDateTime();
    ETaxOutcome o;
    if (how == "--xml") {
        const QString date = dayOption(c.args, "--date");
        const QString file = c.args.value("--xml");
        InvoiceService invoices(c.db(), book);
        // invoiceOn reads --kawn and --ho and finishes the arguments after --date and --xml have
        // been taken.
        const Invoice inv = invoiceOn(c, invoices, date);
        o = ETaxInvoices(c.db(), book).exportTo(inv, file, now);
    } else {
        const QString from = dayOption(c.args, "--from"), to = dayOption(c.args, "--to");
        if (from > to) throw UsageError("--from is after --to");
        const QString folder = c.args.value("--folder");
        c.args.finish();
        // The folder must already exist; the command checks this before asking for any export.
        if (!QDir(folder).exists()) throw UsageError("no folder " + cite(folder));
        o = ETaxInvoices(c.db(), book).exportPeriod(from, to, folder, now);
    }
    if (!o.ok) throw UsageError(oneLine(o.message));
    // Each file the export wrote is printed on its own line, which lets a script pick up the
    // output.
    for (const QString& f : o.files) c.out << f << "\n";
    return 0;
}

int invoiceApproval(Context& c) {
    const BookKind book = taxBook(c.args);
    const QString date = dayOption(c.args, "--date");
    // --number is read before invoiceOn, because invoiceOn finishes the arguments.
    const QString number = c.args.required("--number");
    InvoiceService invoices(c.db(), book);
    const Invoice inv = invoiceOn(c, invoices, date);
    // The approval is recorded against the stored invoice's own day, kawn and ho, not against the
    // raw option text.
    const ETaxOutcome o =
        ETaxInvoices(c.db(), book).recordApproval(inv.ilja, inv.kawn, inv.ho, number);
    if (!o.ok) throw UsageError(oneLine(o.message));
    c.out << inv.kawn << ',' << inv.ho << ',' << number << "\n";
    return 0;
}

// Prints a header and then one line for each customer whose saupja fails
// codes::validBusinessNumber; an empty list means every customer passed.
int checkBusinessNumbers(Context& c) {
    c.args.finish();
    c.out << "grcd,name,saupja\n";
    for (const Customer& cu : CustomerService(c.db()).list())
        if (!codes::validBusinessNumber(cu.saupja))
            c.out << cu.grcd << ',' << cu.name << ',' << cu.saupja << "\n";
    return 0;
}

int copyMarks(Context& c) {
    const QString from = dayOption(c.args, "--from"), to = dayOption(c.args, "--to");
    if (from > to) throw UsageError("--from is after --to");
    c.args.finish();
    // Prints the count that copyInvoiceMarks returns; the usage text describes it as the number of
    // sales rows marked.
    c.out << copyInvoiceMarks(c.db(), from, to) << "\n";
    return 0;
}

// Initialising this flag registers the table when the program starts. Each entry gives the
// command's words, its usage line and its handler.
const bool registered = registerCommands({
    {"tax-move",
     "tax-move --book tax|union --from D --to D [--customer G --site C] "
     "(--all | --row DATE:SEQ [DATE:SEQ ...])",
     taxMove},
    {"invoice save",
     "invoice save --book tax|union --date D --customer G --site C --from D --to D "
     "[--lines 1|4] [--claim] [--remark T]",
     invoiceSave},
    {"invoice delete", "invoice delete --book tax|union --date D --kawn K --ho H", invoiceDelete},
    {"invoice list", "invoice list --book tax|union --year Y", invoiceList},
    {"invoice export",
     "invoice export --book tax|union (--date D --kawn K --ho H --xml FILE | --from D --to D "
     "--folder DIR) (prints the files written)",
     invoiceExport},
    {"invoice approval",
     "invoice approval --book tax|union --date D --kawn K --ho H --number N (24 digits)",
     invoiceApproval},
    {"check business-numbers",
     "check business-numbers (lists the customers whose registration number fails the check)",
     checkBusinessNumbers},
    {"copy-invoice-marks", "copy-invoice-marks --from D --to D (prints the sales rows marked)",
     copyMarks},
});

}  // namespace
}  // namespace mixdesk::cli
