#pragma once

#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

#include "report/formats.h"
#include "report/layout_types.h"

namespace mixdesk {
class Settings;
}

namespace mixdesk::report {

class Rows;
struct EngineState;

// What a computed value, a condition or a group key sees while a band is laid out.
class Context {
public:
    explicit Context(const EngineState& state) : s_(state) {}

    // The current record: the detail's own record; for a page header the record about to be
    // printed; for a group footer the group's last record; for the summary the last record.
    bool hasRecord() const;
    int recordIndex() const;  // -1 when the report has no rows
    bool hasNext() const;     // a record follows the current one
    QVariant field(const QString& name) const;
    QString text(const QString& name) const;
    double number(const QString& name) const;
    // A field of another record (for look-ahead); null when out of range.
    QVariant fieldAt(int record, const QString& name) const;
    int recordCount() const;

    // Declared aggregates (Layout::sum, count, last), as accumulated so far; a name that was
    // not declared throws std::out_of_range.
    Decimal sum(const QString& name) const;
    qint64 count(const QString& name) const;
    QVariant last(const QString& name) const;
    // Values the caller fills by name (Layout::setVariable).
    QVariant variable(const QString& name) const;

    int page() const;      // 1-based
    int pageLine() const;  // the row counter of the page (see RowRule)
    // True while a group header is repeated at the top of a page its group continues on.
    bool continued() const;
    const QDateTime& printedAt() const;

private:
    const EngineState& s_;
};

using Value = std::function<QVariant(const Context&)>;
using Condition = std::function<bool(const Context&)>;

// Value of a field of the current record, for group keys and computed items.
Value fieldValue(const QString& name);

enum class ImageWhen { EveryPage, FirstPage, FirstPageOfGroup };

// One thing printed in a band. Positions are mm from the band's top-left corner (the band
// starts at the left margin); a line runs from rect.topLeft() to rect.bottomRight().
struct Item {
    enum class Kind {
        Text,      // `text`
        Field,     // field `name` of the current record, through `format`
        Computed,  // `value`, through `format`
        Variable,  // caller's value `name`, through `format`
        Line,
        Box,
        Ellipse,
        Image,          // `image`, printed as `when` says; a null image prints nothing
        PageNumber,     // `text` followed by the page number
        PageCount,      // `text` followed by the number of pages
        PrintDateTime,  // `text` followed by the print date and time
    };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    QString name;
    Value value;
    QString format;
    Font font;
    Align align = Align::Left;
    QString column;   // switchable column this item belongs to; empty: always printed
    QString heading;  // spreadsheet heading; empty: the column header text above the item
    double penWidth = 0.2;
    bool dashed = false;
    QImage image;
    ImageWhen when = ImageWhen::EveryPage;
    bool suppressRepeated = false;  // print only when the text differs from the line above
    Condition visible;              // printed only when it holds

    Item& bold(bool on = true) {
        font.bold = on;
        return *this;
    }
    Item& size(double points) {
        font.size = points;
        return *this;
    }
    Item& family(const QString& f) {
        font.family = f;
        return *this;
    }
    Item& left() {
        align = Align::Left;
        return *this;
    }
    Item& center() {
        align = Align::Center;
        return *this;
    }
    Item& right() {
        align = Align::Right;
        return *this;
    }
    Item& mask(const QString& m) {
        format = m;
        return *this;
    }
    Item& inColumn(const QString& id) {
        column = id;
        return *this;
    }
    Item& titled(const QString& h) {
        heading = h;
        return *this;
    }
    Item& pen(double mm) {
        penWidth = mm;
        return *this;
    }
    Item& dash(bool on = true) {
        dashed = on;
        return *this;
    }
    Item& suppressRepeats(bool on = true) {
        suppressRepeated = on;
        return *this;
    }
    Item& showIf(Condition c) {
        visible = std::move(c);
        return *this;
    }
};

// A horizontal strip of the page. The height is in mm; a detail of two lines is simply taller.
struct Band {
    double height = 0;
    std::vector<Item> items;
    Condition printIf;   // the band is left out when it does not hold
    bool frame = false;  // a box around the band

    bool isEmpty() const { return height <= 0 && items.empty(); }

    Item& text(double x, double y, double w, double h, const QString& text);
    Item& field(double x, double y, double w, double h, const QString& name,
                const QString& format = {});
    Item& computed(double x, double y, double w, double h, Value value, const QString& format = {});
    Item& variable(double x, double y, double w, double h, const QString& name,
                   const QString& format = {});
    Item& line(double x1, double y1, double x2, double y2);
    Item& box(double x, double y, double w, double h);
    Item& ellipse(double x, double y, double w, double h);
    Item& image(double x, double y, double w, double h, const QImage& image,
                ImageWhen when = ImageWhen::EveryPage);
    Item& pageNumber(double x, double y, double w, double h, const QString& prefix = {});
    Item& pageCount(double x, double y, double w, double h, const QString& prefix = {});
    Item& printDateTime(double x, double y, double w, double h, const QString& prefix = {});
};

// A break on a key: the header prints before the first record of each run of equal keys,
// the footer after its last. Groups nest in the order they are added (outermost first).
struct Group {
    QString name;
    Value key;
    Band header;
    Band footer;
    bool newPageAfter = false;  // a new page after the footer, except after the last one
    // The header again at the top of every page the group continues on (Context::continued()
    // holds while it prints there).
    bool repeatHeader = false;
};

// The row counter of the page: the page header sets it to `start`, each detail raises it by
// one before printing and is ruled underneath when it is a multiple of `every`. With start 1
// and every 3 the 2nd, 5th, 8th... line of each page is ruled; with start 0, every third line.
struct RowRule {
    int every = 0;  // 0: no rules
    int start = 1;
    bool dashed = false;
    double width = 0.2;
    double x1 = 0;   // mm from the left margin
    double x2 = -1;  // -1: the body's right edge
};

// A declared aggregate, updated for every detail record before the detail prints.
struct Aggregate {
    enum class Kind { Sum, Count, Last };
    QString name;
    Kind kind = Kind::Sum;
    Value value;
    int decimals = 0;    // places kept by a Sum
    QString resetGroup;  // restarts when this group starts; empty: runs over the whole report
};

enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 10, top = 10, right = 10, bottom = 10;  // mm
};

// A report layout: declared once in code per printout, filled with rows by layOut().
class Layout {
public:
    Layout();

    QString title;
    QSizeF paper{210, 297};  // mm, portrait
    Orientation orientation = Orientation::Portrait;
    Margins margins;
    double scale = 1.0;  // printed at this zoom (0.8 = 80 %)
    QPointF offset;      // mm, the installation's adjustment for pre-printed paper

    Band pageHeader;
    Band columnHeader;
    Band detail;
    Band summary;
    Band pageFooter;
    std::vector<Group> groups;
    RowRule rowRule;
    std::vector<Aggregate> aggregates;
    QVariantMap variables;
    QSet<QString> hiddenColumns;
    QDateTime printedAt;  // defaults to now; tests fix it
    // A figure of the data (amount, quantity, date) wider than its cell prints in a smaller
    // font, down to this size in points, so that a rare large total keeps the column's width;
    // a layout with narrower columns sets less, 0 keeps the item's size. One that still does
    // not fit is recorded (ReportDocument::overflows).
    double smallestFigure = 7;
    bool collectSheet = false;  // keep the detail rows for a spreadsheet export

    QSizeF pageSize() const;   // paper as oriented
    double bodyWidth() const;  // between the side margins, in layout mm
    void setLandscape(bool on = true);
    void setMargins(double left, double top, double right, double bottom);

    Group& addGroup(const QString& name, Value key);
    Group& addGroup(const QString& name, const QString& field);
    Group* group(const QString& name);

    // Sum of a field or value, kept exactly at `decimals` places.
    void sum(const QString& name, const QString& field, int decimals,
             const QString& resetGroup = {});
    void sum(const QString& name, Value value, int decimals, const QString& resetGroup = {});
    // Number of records: a running number when shown in the detail.
    void count(const QString& name, const QString& resetGroup = {});
    // The value of the group's (or report's) latest record.
    void last(const QString& name, const QString& field, const QString& resetGroup = {});

    void setVariable(const QString& name, const QVariant& value);
    void setColumnVisible(const QString& column, bool visible);
    bool columnVisible(const QString& column) const;
    // Reads the X/Y adjustment of a pre-printed form from the settings (print/<form>_offset_x).
    void applyPrintOffset(const Settings& settings, const QString& form);
};

}  // namespace mixdesk::report
