#include "report/output.h"

#include <xlsxwriter.h>

#include "report/xlsx.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace mixdesk::report {

namespace {
const char* const kFamily = "NanumGothic";
const char* const kFontFolder = "/usr/share/fonts/truetype/nanum/";

QPageLayout pageLayoutFor(const Page& page) {
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QFont qtFont(const Font& f, const QString& fallbackFamily) {
    QFont font(f.family.isEmpty() ? fallbackFamily : f.family);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}
}  // namespace

QString reportFontFamily() {
    static const QString family = [] {
        if (QFontDatabase::families().contains(kFamily)) return QString(kFamily);
        QString loaded;
        for (const char* file : {"NanumGothic.ttf", "NanumGothicBold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString(kFontFolder) + file);
            if (id >= 0 && loaded.isEmpty())
                loaded = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        return loaded.isEmpty() ? QString(kFamily) : loaded;
    }();
    return family;
}

namespace {
// A long printout repeats the same figures, names and dates thousands of times, and shaping a
// text is most of what measuring and drawing it costs: the widths and glyphs of the texts met
// before are kept per font and device resolution.
class Widths {
public:
    double of(const QString& text) {
        const auto it = widths_.constFind(text);
        if (it != widths_.cend()) return *it;
        // Bounded: a printout of many distinct texts starts over rather than growing.
        if (widths_.size() >= kMost) widths_.clear();
        const double w = metrics_.horizontalAdvance(text);
        widths_.insert(text, w);
        return w;
    }
    // The text shaped on one line whose top is at 0.
    const QList<QGlyphRun>& glyphs(const QString& text) {
        const auto it = glyphs_.constFind(text);
        if (it != glyphs_.cend()) return *it;
        if (glyphs_.size() >= kMost) glyphs_.clear();
        QTextLayout layout(text, font_);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        return *glyphs_.insert(text, layout.glyphRuns());
    }
    const QFontMetricsF& metrics() const { return metrics_; }

    Widths(const QFont& font, const QPaintDevice* device)
        : font_(font, device), metrics_(font, device) {}

private:
    static constexpr qsizetype kMost = 200000;
    QFont font_;
    QFontMetricsF metrics_;
    QHash<QString, double> widths_;
    QHash<QString, QList<QGlyphRun>> glyphs_;
};

bool sameFont(const Font& a, const Font& b) {
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
}

// The measures of one font on one kind of device at one resolution; a report uses a handful
// of fonts.
Widths& widthsFor(const Font& font, const QPaintDevice* device) {
    struct Entry {
        Font font;
        int type, dpiX, dpiY;
        std::unique_ptr<Widths> widths;
    };
    // Fonts are the GUI thread's; the measures go before the application that loaded them.
    static std::vector<Entry> entries;
    if (entries.empty()) qAddPostRoutine([] { entries.clear(); });
    const int type = device->devType(), dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    for (Entry& e : entries)
        if (e.type == type && e.dpiX == dpiX && e.dpiY == dpiY && sameFont(e.font, font))
            return *e.widths;
    if (entries.size() >= 64) entries.clear();
    entries.push_back({font, type, dpiX, dpiY,
                       std::make_unique<Widths>(qtFont(font, reportFontFamily()), device)});
    return *entries.back().widths;
}
}  // namespace

double textWidth(const QString& text, const Font& font) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    // Measured at the PDF's resolution, where the glyph advances are the printed ones.
    static const double dpi = 600;
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_Mono);
        i.setDotsPerMeterX(qRound(dpi / 0.0254));
        i.setDotsPerMeterY(qRound(dpi / 0.0254));
        return i;
    }();
    return widthsFor(font, &device).of(text) * 25.4 / dpi;
}

namespace {
// Texts the fast path below draws as Qt's rectangle form would: one line, no tabs.
bool plainLine(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20) return false;
    return true;
}

// Draws a one-line text at the baseline where the rectangle form of drawText puts it (the line's
// ascent and descent centred in the rectangle, aligned by its advance) without the text layout
// that form builds per call. The words are drawn one by one at their places: NanumGothic maps
// control characters to its space glyph, so a drawn space would read back from a PDF as U+0001;
// gaps read as spaces.
void drawWords(QPainter& painter, Widths& widths, const QRectF& r, Qt::Alignment h,
               const QString& text) {
    if (!plainLine(text)) {
        painter.drawText(r, int(h | Qt::AlignVCenter | Qt::TextDontClip), text);
        return;
    }
    const QFontMetricsF& fm = widths.metrics();
    const double baseline = r.top() + (r.height() - fm.ascent() - fm.descent()) / 2 + fm.ascent();
    double x = r.left();
    if (h != Qt::AlignLeft) {
        const double width = widths.of(text);
        x = h == Qt::AlignRight ? r.right() - width : r.left() + (r.width() - width) / 2;
    }
    const auto draw = [&](const QString& t) {
        for (const QGlyphRun& run : widths.glyphs(t))
            painter.drawGlyphRun(QPointF(x, baseline - fm.ascent()), run);
    };
    if (!text.contains(' ')) {
        draw(text);
        return;
    }
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype j = i;
        const bool space = text[i] == ' ';
        while (j < text.size() && (text[j] == ' ') == space) ++j;
        const QString run = text.mid(i, j - i);
        if (!space) draw(run);
        x += widths.of(run);
        i = j;
    }
}
}  // namespace

void paintPage(QPainter& painter, const Page& page, double dotsPerMm) {
    const QString family = reportFontFamily();
    auto px = [dotsPerMm](const QRectF& r) {
        return QRectF(r.left() * dotsPerMm, r.top() * dotsPerMm, r.width() * dotsPerMm,
                      r.height() * dotsPerMm);
    };
    painter.save();
    for (const ImageShape& img : page.images) painter.drawImage(px(img.rect), img.image);
    for (const LineShape& line : page.lines) {
        QPen pen(Qt::black, std::max(line.width * dotsPerMm, 1.0));
        pen.setStyle(line.dashed ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(line.from * dotsPerMm, line.to * dotsPerMm);
    }
    painter.setBrush(Qt::NoBrush);
    for (const BoxShape& box : page.boxes) {
        painter.setPen(QPen(Qt::black, std::max(box.width * dotsPerMm, 1.0)));
        if (box.ellipse)
            painter.drawEllipse(px(box.rect));
        else
            painter.drawRect(px(box.rect));
    }
    painter.setPen(Qt::black);
    const Font* font = nullptr;
    Widths* widths = nullptr;
    for (const TextCell& cell : page.texts) {
        // Most cells share the font of the cell before: set and measured again only on a change.
        const Font& f = cell.font;
        if (!font || font->size != f.size || font->bold != f.bold || font->italic != f.italic ||
            font->family != f.family) {
            painter.setFont(qtFont(f, family));
            widths = &widthsFor(f, painter.device());
            font = &f;
        }
        const Qt::Alignment h = cell.align == Align::Left    ? Qt::AlignLeft
                                : cell.align == Align::Right ? Qt::AlignRight
                                                             : Qt::AlignHCenter;
        const QRectF r = px(cell.rect);
        // A text measured to fit its cell needs no clip; each clip is a state saved, set and
        // restored in the PDF.
        if (cell.width > 0 && cell.width <= cell.rect.width()) {
            drawWords(painter, *widths, r, h, cell.text);
            continue;
        }
        painter.save();
        painter.setClipRect(r.adjusted(0, -r.height(), 0, r.height()));
        drawWords(painter, *widths, r, h, cell.text);
        painter.restore();
    }
    painter.restore();
}

void render(const ReportDocument& doc, QPagedPaintDevice& device, int first, int last) {
    if (doc.pages.empty()) return;
    if (last < 0 || last >= doc.pageCount()) last = doc.pageCount() - 1;
    first = std::clamp(first, 0, last);
    device.setPageLayout(pageLayoutFor(doc.pages[size_t(first)]));
    QPainter painter(&device);
    for (int p = first; p <= last; ++p) {
        const Page& page = doc.pages[size_t(p)];
        if (p > first) {
            const QPageLayout wanted = pageLayoutFor(page);
            if (!wanted.isEquivalentTo(device.pageLayout())) device.setPageLayout(wanted);
            device.newPage();
        }
        const double dotsPerMm = device.logicalDpiX() / 25.4;
        // A printer keeps the sheet of its first page for the whole job: a page of the other
        // orientation is turned a quarter to fit the sheet.
        const bool pageLandscape = page.size.width() > page.size.height();
        const bool sheetLandscape = device.pageLayout().orientation() == QPageLayout::Landscape;
        painter.save();
        if (pageLandscape != sheetLandscape) {
            painter.translate(device.pageLayout().fullRectPixels(device.logicalDpiX()).width(), 0);
            painter.rotate(90);
        }
        paintPage(painter, page, dotsPerMm);
        painter.restore();
    }
    painter.end();
}

bool writePdf(const ReportDocument& doc, const QString& path, QString* error) {
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) {
        if (error) *error = probe.errorString();
        return false;
    }
    probe.close();
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator("Mixdesk");
    writer.setTitle(doc.title);
    if (doc.pages.empty()) {
        // An empty document still makes a valid, blank file.
        QPainter painter(&writer);
        return true;
    }
    render(doc, writer);
    return true;
}

QString pageText(const Page& page) {
    // Cells whose tops lie within half a millimetre share a line.
    std::vector<const TextCell*> cells;
    cells.reserve(page.texts.size());
    for (const TextCell& c : page.texts) cells.push_back(&c);
    std::stable_sort(cells.begin(), cells.end(), [](const TextCell* a, const TextCell* b) {
        return a->rect.top() < b->rect.top();
    });
    QStringList lines;
    size_t i = 0;
    while (i < cells.size()) {
        const double top = cells[i]->rect.top();
        size_t j = i;
        while (j < cells.size() && cells[j]->rect.top() - top <= 0.5) ++j;
        std::stable_sort(
            cells.begin() + long(i), cells.begin() + long(j),
            [](const TextCell* a, const TextCell* b) { return a->rect.left() < b->rect.left(); });
        QStringList parts;
        for (size_t k = i; k < j; ++k) parts << cells[k]->text;
        lines << parts.join(' ');
        i = j;
    }
    return lines.join('\n');
}

QString documentText(const ReportDocument& doc) {
    QStringList pages;
    for (const Page& p : doc.pages) pages << pageText(p);
    return pages.join("\n\f\n");
}

namespace {
// The spreadsheet's number format for a display mask.
QString excelFormat(const QString& mask) {
    if (mask == "%.0n" || mask == "%0.n") return "#,##0";
    if (mask.startsWith("%.") && mask.endsWith('n')) {
        const int places = mask.mid(2, mask.size() - 3).toInt();
        return "#,##0." + QString(places, '0');
    }
    return mask;
}
}  // namespace

bool writeXlsx(const ReportDocument& doc, const QString& path, QString* error) {
    return writeXlsxFrom(doc, path, 0, error);
}

namespace {
std::map<QString, int>& headingRows() {
    static std::map<QString, int> rows;
    return rows;
}
}  // namespace

void setXlsxHeadingRow(const QString& reportName, int headingRow) {
    headingRows()[reportName] = headingRow;
}

int xlsxHeadingRow(const QString& reportName) {
    const auto it = headingRows().find(reportName);
    return it == headingRows().end() ? 0 : it->second;
}

bool writeXlsxFrom(const ReportDocument& doc, const QString& path, int headingRow, QString* error) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) {
        if (error) *error = "cannot create " + path;
        return false;
    }
    const QByteArray sheetName = (doc.title.isEmpty() ? QString("Sheet1") : doc.title.left(31))
                                     .remove(QRegularExpression(R"([\[\]:*?/\\])"))
                                     .trimmed()
                                     .toUtf8();
    lxw_worksheet* sheet =
        workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.constData());
    lxw_format* head = workbook_add_format(book);
    format_set_bold(head);
    // One format per mask, looked up once per column rather than once per cell.
    std::map<QString, lxw_format*> formats;
    std::vector<lxw_format*> columnFormats;
    for (const QString& mask : doc.sheet.masks) {
        lxw_format*& f = formats[mask];
        if (!f && !mask.isEmpty()) {
            f = workbook_add_format(book);
            format_set_num_format(f, excelFormat(mask).toUtf8().constData());
        }
        columnFormats.push_back(f);
    }
    for (int c = 0; c < doc.sheet.headings.size(); ++c)
        worksheet_write_string(sheet, lxw_row_t(headingRow), lxw_col_t(c),
                               doc.sheet.headings[c].toUtf8().constData(), head);
    lxw_row_t r = lxw_row_t(headingRow) + 1;
    QByteArray utf8;
    for (const QVariantList& row : doc.sheet.rows) {
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& v = row[c];
            if (v.isNull()) continue;
            const auto col = lxw_col_t(c);
            lxw_format* fmt = size_t(c) < columnFormats.size() ? columnFormats[size_t(c)] : nullptr;
            switch (v.metaType().id()) {
                case QMetaType::Double:
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::Float:
                    worksheet_write_number(sheet, r, col, v.toDouble(), fmt);
                    break;
                default:
                    utf8 = v.toString().toUtf8();
                    worksheet_write_string(sheet, r, col, utf8.constData(), nullptr);
            }
        }
        ++r;
    }
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

}  // namespace mixdesk::report
