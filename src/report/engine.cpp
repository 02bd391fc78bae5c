#include "report/engine.h"

#include <QHash>
#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "report/engine_state.h"
#include "report/output.h"

namespace mixdesk::report {

namespace {

const char* const kDateTimeFormat = "yyyy-MM-dd hh:mm:ss";
// mm a text may pass its cell by: side bearings that leave no ink there.
const double kFitTolerance = 0.1;

// Amounts, quantities, dates, times and telephone numbers: digits and their punctuation. A
// loop, not a pattern: it is asked of every text that does not fit its cell.
bool isFigure(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < '0' || u > '9') && !QStringView(u" \t\n\v\f\r.,:%()/+*~-").contains(c))
            return false;
    }
    return true;
}

class Engine {
public:
    Engine(const Layout& layout, const Rows& rows) : l_(layout), s_(layout, rows), ctx_(s_) {
        const QSizeF page = l_.pageSize();
        origin_ = QPointF(l_.margins.left, l_.margins.top) + l_.offset;
        bodyHeight_ = (page.height() - l_.margins.top - l_.margins.bottom) / l_.scale;
        footerTop_ = bodyHeight_ - bandHeight(l_.pageFooter);
        for (size_t i = 0; i < l_.aggregates.size(); ++i)
            s_.aggregateIndex.insert(l_.aggregates[i].name, int(i));
        s_.aggregates.resize(l_.aggregates.size());
        open_.assign(l_.groups.size(), false);
        for (size_t i = 0; i < l_.aggregates.size(); ++i)
            s_.aggregates[i].sum.decimals = l_.aggregates[i].decimals;
        doc_.title = l_.title;
        if (l_.collectSheet) prepareSheet();
    }

    ReportDocument run() {
        const Rows& rows = s_.rows;
        const int groupCount = int(l_.groups.size());
        std::vector<QVariant> keys(static_cast<size_t>(groupCount));
        std::vector<QVariant> previous(keys.size());
        groupStartPending_ = true;
        for (int i = 0; i < rows.size(); ++i) {
            s_.upcoming = i;
            s_.record = i;
            for (int g = 0; g < groupCount; ++g) keys[size_t(g)] = l_.groups[size_t(g)].key(ctx_);
            int level = 0;
            if (i > 0) {
                level = groupCount;
                for (int g = 0; g < groupCount; ++g)
                    if (keys[size_t(g)] != previous[size_t(g)]) {
                        level = g;
                        break;
                    }
                if (level < groupCount) {
                    if (level == 0) groupStartPending_ = true;
                    s_.record = i - 1;
                    printFooters(level);
                    s_.record = i;
                }
            }
            for (int g = level; g < groupCount; ++g) startGroup(g);
            previous = keys;
            accumulate();
            printBand(l_.detail, BandKind::Detail);
            groupStartPending_ = false;
        }
        s_.upcoming = -1;
        s_.record = rows.size() - 1;
        if (rows.size() > 0) printFooters(0, /*last=*/true);
        printBand(l_.summary, BandKind::Other);
        if (!page_) startPage();
        finishPage();
        fillPageCounts();
        return std::move(doc_);
    }

private:
    enum class BandKind { Detail, Other };

    double bandHeight(const Band& b) const { return b.height; }

    QPointF toPaper(double x, double y) const {
        return origin_ + QPointF(x * l_.scale, y * l_.scale);
    }

    QRectF toPaper(const QRectF& r, double bandTop) const {
        return QRectF(toPaper(r.left(), bandTop + r.top()),
                      QSizeF(r.width() * l_.scale, r.height() * l_.scale));
    }

    void startPage() {
        // Pages of one report hold about as many cells as the fullest one before: a page
        // that outgrows its room moves every cell it holds.
        if (page_) {
            mostTexts_ = std::max(mostTexts_, page_->texts.size());
            mostLines_ = std::max(mostLines_, page_->lines.size());
        }
        doc_.pages.emplace_back();
        page_ = &doc_.pages.back();
        page_->texts.reserve(mostTexts_);
        page_->lines.reserve(mostLines_);
        page_->size = l_.pageSize();
        ++s_.page;
        s_.pageLine = l_.rowRule.start;
        y_ = 0;
        lastTexts_.clear();
        // The page header reads the current record: the one whose detail or group header
        // opens the page, or the group's last one when its footer moved here.
        firstOfGroup_ = groupStartPending_;
        place(l_.pageHeader);
        place(l_.columnHeader);
        for (size_t g = 0; g < l_.groups.size(); ++g)
            if (open_[g] && l_.groups[g].repeatHeader) {
                s_.continued = true;
                place(l_.groups[g].header);
                s_.continued = false;
            }
        bodyStart_ = y_;
    }

    void finishPage() {
        if (!page_) return;
        if (!l_.pageFooter.isEmpty()) {
            y_ = footerTop_;
            place(l_.pageFooter);
        }
    }

    void newPage() {
        finishPage();
        startPage();
    }

    bool printable(const Band& band) const {
        return !band.isEmpty() && (!band.printIf || band.printIf(ctx_));
    }

    // Lays a band at the cursor, on a new page when it does not fit below what is there.
    void printBand(const Band& band, BandKind kind) {
        if (!page_) startPage();
        if (!printable(band)) return;
        if (y_ + band.height > footerTop_ + 1e-9 && y_ > bodyStart_ + 1e-9) newPage();
        if (kind == BandKind::Detail) ++s_.pageLine;  // raised first, on the page it prints on
        place(band);
        if (kind == BandKind::Detail) {
            if (l_.collectSheet) collectRow();
            const RowRule& r = l_.rowRule;
            if (r.every > 0 && s_.pageLine % r.every == 0) {
                const double x2 = r.x2 < 0 ? l_.bodyWidth() : r.x2;
                page_->lines.push_back({toPaper(r.x1, y_), toPaper(x2, y_), r.width, r.dashed});
            }
        }
    }

    // Puts a band's items at the cursor and moves the cursor below it.
    void place(const Band& band) {
        if (!printable(band)) return;
        for (const Item& item : band.items) placeItem(item);
        if (band.frame)
            page_->boxes.push_back(
                {toPaper(QRectF(0, 0, l_.bodyWidth(), band.height), y_), 0.2, false});
        y_ += band.height;
    }

    // A free text of the data (a name, a memo) may be cut at its cell's edge; captions and
    // figures must show whole, so one that does not fit is recorded.
    void addText(const Item& item, const QString& text) {
        if (item.suppressRepeated) {
            QString& last = lastTexts_[&item];
            const bool same = last == text;
            last = text;
            if (same) return;
        }
        if (text.isEmpty()) return;
        TextCell cell{toPaper(item.rect, y_), text, scaled(item.font), item.align};
        cell.width = textWidth(text, cell.font);
        const bool data = item.kind == Item::Kind::Field || item.kind == Item::Kind::Computed ||
                          item.kind == Item::Kind::Variable;
        // Only a text wider than its cell is asked whether it is a figure.
        const bool wide = cell.width > cell.rect.width();
        const bool figure = wide && isFigure(text);
        const double smallest = l_.smallestFigure * l_.scale;
        if (data && figure && smallest > 0 && smallest < cell.font.size) {
            // The width grows with the size; glyphs snap to whole device pixels, so the first
            // guess may still be a hair too wide and the size steps down from there.
            double size = std::max(smallest, cell.font.size * cell.rect.width() / cell.width);
            for (;; size = std::max(smallest, size - 0.25)) {
                cell.font.size = size;
                cell.width = textWidth(text, cell.font);
                if (cell.width <= cell.rect.width() || size <= smallest) break;
            }
        }
        if (wide && cell.width > cell.rect.width() + kFitTolerance && (!data || figure))
            doc_.overflows.push_back(
                {int(doc_.pages.size()) - 1, text, cell.width, cell.rect.width()});
        page_->texts.push_back(std::move(cell));
    }

    Font scaled(Font f) const {
        f.size *= l_.scale;
        return f;
    }

    void placeItem(const Item& item) {
        if (!l_.columnVisible(item.column)) return;
        if (item.visible && !item.visible(ctx_)) return;
        switch (item.kind) {
            case Item::Kind::Text:
                addText(item, item.text);
                break;
            case Item::Kind::Field:
                addText(item, formatValue(ctx_.field(item.name), item.format));
                break;
            case Item::Kind::Computed:
                addText(item, formatValue(item.value(ctx_), item.format));
                break;
            case Item::Kind::Variable:
                addText(item, formatValue(l_.variables.value(item.name), item.format));
                break;
            case Item::Kind::PageNumber:
                addText(item, item.text + QString::number(s_.page));
                break;
            case Item::Kind::PageCount:
                // Filled in once the number of pages is known.
                page_->texts.push_back(
                    {toPaper(item.rect, y_), item.text, scaled(item.font), item.align});
                pageCounts_.push_back(
                    {int(doc_.pages.size()) - 1, int(page_->texts.size()) - 1, item.text});
                break;
            case Item::Kind::PrintDateTime:
                addText(item, item.text + l_.printedAt.toString(kDateTimeFormat));
                break;
            case Item::Kind::Line:
                page_->lines.push_back({toPaper(item.rect.left(), y_ + item.rect.top()),
                                        toPaper(item.rect.right(), y_ + item.rect.bottom()),
                                        item.penWidth * l_.scale, item.dashed});
                break;
            case Item::Kind::Box:
            case Item::Kind::Ellipse:
                page_->boxes.push_back({toPaper(item.rect, y_), item.penWidth * l_.scale,
                                        item.kind == Item::Kind::Ellipse});
                break;
            case Item::Kind::Image:
                if (item.image.isNull()) break;
                if (item.when == ImageWhen::FirstPage && s_.page != 1) break;
                if (item.when == ImageWhen::FirstPageOfGroup && !firstOfGroup_) break;
                page_->images.push_back({toPaper(item.rect, y_), item.image});
                break;
        }
    }

    void accumulate() {
        for (size_t i = 0; i < l_.aggregates.size(); ++i) {
            const Aggregate& a = l_.aggregates[i];
            AggregateState& st = s_.aggregates[i];
            ++st.count;
            if (a.kind == Aggregate::Kind::Sum) {
                const QVariant v = a.value(ctx_);
                st.sum += v.metaType() == QMetaType::fromType<Decimal>()
                              ? v.value<Decimal>()
                              : Decimal::fromDouble(v.toDouble(), a.decimals);
            } else if (a.kind == Aggregate::Kind::Last)
                st.last = a.value(ctx_);
        }
    }

    void startGroup(int g) {
        const Group& group = l_.groups[size_t(g)];
        for (size_t i = 0; i < l_.aggregates.size(); ++i)
            if (l_.aggregates[i].resetGroup == group.name) {
                s_.aggregates[i] = AggregateState{};
                s_.aggregates[i].sum.decimals = l_.aggregates[i].decimals;
            }
        lastTexts_.clear();
        printBand(group.header, BandKind::Other);
        open_[size_t(g)] = true;
    }

    // Footers from the innermost group out to `level`; a new page after a footer that asks
    // for it, unless this is the end of the report.
    void printFooters(int level, bool last = false) {
        bool breakPage = false;
        for (int g = int(l_.groups.size()) - 1; g >= level; --g) {
            printBand(l_.groups[size_t(g)].footer, BandKind::Other);
            open_[size_t(g)] = false;
            breakPage = breakPage || l_.groups[size_t(g)].newPageAfter;
        }
        if (breakPage && !last) {
            // That page belongs to the next group: its header reads the next group's record.
            const int saved = s_.record;
            s_.record = s_.upcoming;
            newPage();
            s_.record = saved;
        }
    }

    // The sheet's columns: first the values printed above the rows (the page header's fields,
    // the group headings), so that every row carries its customer, site or salesperson and a
    // sheet can be sorted and filtered; then the detail's values.
    void prepareSheet() {
        for (const Item& item : l_.pageHeader.items)
            if (item.kind == Item::Kind::Field) addLeadingColumn(l_.pageHeader, item);
        for (const Group& g : l_.groups)
            for (const Item& item : g.header.items)
                if (item.kind == Item::Kind::Field || item.kind == Item::Kind::Computed)
                    addLeadingColumn(g.header, item);
        const size_t leading = sheetItems_.size();
        for (const Item& item : l_.detail.items) {
            if (item.kind != Item::Kind::Field && item.kind != Item::Kind::Computed &&
                item.kind != Item::Kind::Variable)
                continue;
            if (!l_.columnVisible(item.column)) continue;
            sheetItems_.push_back(&item);
        }
        std::stable_sort(sheetItems_.begin() + long(leading), sheetItems_.end(),
                         [](const Item* a, const Item* b) {
                             return a->rect.top() + 0.5 < b->rect.top() ||
                                    (sameLine(*a, *b) && a->rect.left() < b->rect.left());
                         });
        for (size_t i = leading; i < sheetItems_.size(); ++i) {
            doc_.sheet.headings << detailHeading(*sheetItems_[i], leading);
            doc_.sheet.masks << sheetItems_[i]->format;
        }
    }

    static bool sameLine(const Item& a, const Item& b) {
        return std::abs(a.rect.top() - b.rect.top()) <= 0.5;
    }

    static bool over(const Item& heading, const Item& item) {
        const double centre = item.rect.center().x();
        return heading.rect.left() <= centre && centre <= heading.rect.right();
    }

    // Spaces that spread a short heading over its column on paper.
    static QString compact(const QString& text) {
        return QString(text).remove(' ').remove('[').remove(']').remove(':');
    }

    // The nearest static text that ends left of the item on its line.
    static const Item* labelLeftOf(const Band& band, const Item& item) {
        const Item* label = nullptr;
        for (const Item& t : band.items)
            if (t.kind == Item::Kind::Text && sameLine(t, item) &&
                t.rect.right() <= item.rect.left() + 0.5 && !compact(t.text).isEmpty() &&
                (!label || t.rect.right() > label->rect.right()))
                label = &t;
        return label;
    }

    void addLeadingColumn(const Band& band, const Item& item) {
        if (!l_.columnVisible(item.column)) return;
        for (const Item* taken : sheetItems_)
            if (taken->kind == Item::Kind::Field && taken->name == item.name) return;
        QString heading = item.heading;
        // Else the label printed just left of the value: "[담당자]", "규 격:".
        if (const Item* label = labelLeftOf(band, item); heading.isEmpty() && label)
            heading = compact(label->text);
        if (heading.isEmpty()) heading = item.name;
        sheetItems_.push_back(&item);
        doc_.sheet.headings << heading;
        doc_.sheet.masks << item.format;
    }

    // A detail value's heading: the texts of the column header above it. A text that also
    // stands over another value of the same line titles a block of columns and leads the
    // heading ("판 매" + "수량"); the column's own text follows, the n-th of stacked texts for
    // the n-th line of a detail printed on several lines. A detail of several lines that
    // labels its lines ("관수1") puts the label first.
    QString detailHeading(const Item& item, size_t firstDetail) const {
        if (!item.heading.isEmpty()) return item.heading;
        const Band& heads = l_.columnHeader.items.empty() ? l_.pageHeader : l_.columnHeader;
        const std::vector<const Item*> detail(sheetItems_.begin() + long(firstDetail),
                                              sheetItems_.end());
        std::vector<const Item*> blocks, own;
        for (const Item& h : heads.items) {
            if (h.kind != Item::Kind::Text || !l_.columnVisible(h.column) || !over(h, item) ||
                h.text.simplified().isEmpty())
                continue;
            // A text over every value is the report's title, not a column's.
            if (detail.size() > 2 && std::all_of(detail.begin(), detail.end(),
                                                 [&](const Item* o) { return over(h, *o); }))
                continue;
            const bool block = std::any_of(detail.begin(), detail.end(), [&](const Item* o) {
                return std::abs(o->rect.center().x() - item.rect.center().x()) > 1 && over(h, *o);
            });
            (block ? blocks : own).push_back(&h);
        }
        const auto byTop = [](const Item* a, const Item* b) {
            return a->rect.top() < b->rect.top();
        };
        std::stable_sort(blocks.begin(), blocks.end(), byTop);
        std::stable_sort(own.begin(), own.end(), byTop);
        QStringList parts;
        if (const Item* label = labelLeftOf(l_.detail, item); label && isMultiLine(detail))
            parts << compact(label->text);
        for (const Item* b : blocks) parts << b->text.simplified();
        if (!own.empty()) {
            std::vector<const Item*> stack;
            for (const Item* o : detail)
                if (over(*own.front(), *o)) stack.push_back(o);
            const auto at = std::find(stack.begin(), stack.end(), &item) - stack.begin();
            const Item* mine = stack.size() == own.size() ? own[size_t(at)] : own.front();
            parts << (parts.isEmpty() ? mine->text.simplified() : compact(mine->text));
        }
        return parts.isEmpty() ? item.name : parts.join(' ');
    }

    static bool isMultiLine(const std::vector<const Item*>& items) {
        return std::any_of(items.begin(), items.end(),
                           [&](const Item* i) { return !sameLine(*i, *items.front()); });
    }

    void collectRow() {
        QVariantList values;
        values.reserve(qsizetype(sheetItems_.size()));
        for (const Item* item : sheetItems_) {
            QVariant v = item->kind == Item::Kind::Field      ? ctx_.field(item->name)
                         : item->kind == Item::Kind::Variable ? l_.variables.value(item->name)
                                                              : item->value(ctx_);
            if (v.metaType() == QMetaType::fromType<Decimal>()) v = v.value<Decimal>().toDouble();
            values << v;
        }
        doc_.sheet.rows.push_back(std::move(values));
    }

    void fillPageCounts() {
        const QString total = QString::number(doc_.pages.size());
        for (const PageCountRef& r : pageCounts_)
            doc_.pages[size_t(r.page)].texts[size_t(r.text)].text = r.prefix + total;
    }

    struct PageCountRef {
        int page;
        int text;
        QString prefix;
    };

    const Layout& l_;
    EngineState s_;
    Context ctx_;
    ReportDocument doc_;
    Page* page_ = nullptr;
    QPointF origin_;
    double bodyHeight_ = 0;
    double footerTop_ = 0;
    double bodyStart_ = 0;
    double y_ = 0;
    bool groupStartPending_ = true;
    bool firstOfGroup_ = false;
    QHash<const Item*, QString> lastTexts_;
    size_t mostTexts_ = 0;
    size_t mostLines_ = 0;
    std::vector<bool> open_;  // per group: its header printed, its footer not yet
    std::vector<PageCountRef> pageCounts_;
    std::vector<const Item*> sheetItems_;
};

}  // namespace

ReportDocument layOut(const Layout& layout, const Rows& rows) {
#ifdef __GLIBC__
    // A printout takes its pages' memory in many small pieces and frees them all at once. glibc
    // hands a freed top of the heap back to the system past 128 kB, and the next printout faults
    // it in again page by page, which costs more than laying a short report out. Keep up to
    // 64 MB for the next one.
    static const int keepFreedMemory = mallopt(M_TRIM_THRESHOLD, 64 << 20);
    (void)keepFreedMemory;
#endif
    return Engine(layout, rows).run();
}

}  // namespace mixdesk::report
