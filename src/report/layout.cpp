/*
 * Implements the layout's declarations and the read-only view of engine state that its callbacks
 * receive. Context holds a reference to an EngineState and answers every query from it at call
 * time. A Value or Condition therefore sees the record, page and aggregates as they stand when the
 * engine evaluates it. Band's builders each append one Item and return a reference to it for
 * chained setters. Layout's methods record groups, aggregates, variables and hidden columns for
 * layOut().
 */
#include "report/layout.h"

#include <stdexcept>

#include "core/settings.h"
#include "report/engine_state.h"

namespace mixdesk::report {

// ---- Context

bool Context::hasRecord() const {
    // record starts at -1, so there is no current record before the first one or in a report
    // without rows.
    return s_.record >= 0 && s_.record < s_.rows.size();
}
int Context::recordIndex() const {
    return s_.record;
}
bool Context::hasNext() const {
    // At record -1 this holds whenever there is at least one row.
    return s_.record + 1 < s_.rows.size();
}
QVariant Context::field(const QString& name) const {
    return s_.rows.value(s_.record, name);
}
QString Context::text(const QString& name) const {
    return field(name).toString();
}
double Context::number(const QString& name) const {
    // QVariant's conversions apply: a null field gives an empty string in text() and 0.0 here, as
    // does text that is not a number.
    return field(name).toDouble();
}
QVariant Context::fieldAt(int record, const QString& name) const {
    return s_.rows.value(record, name);
}
int Context::recordCount() const {
    return s_.rows.size();
}

namespace {
// A name no aggregate carries is a fault of the layout: it fails loudly rather than print 0.
const AggregateState& findAggregate(const EngineState& s, const QString& name) {
    // aggregateIndex maps a declared name to its position in s.aggregates.
    const auto it = s.aggregateIndex.constFind(name);
    if (it == s.aggregateIndex.constEnd())
        throw std::out_of_range("report layout has no aggregate " + name.toStdString());
    return s.aggregates[size_t(*it)];
}
}  // namespace

Decimal Context::sum(const QString& name) const {
    // Returned by value, as accumulated at the moment of the call.
    return findAggregate(s_, name).sum;
}

qint64 Context::count(const QString& name) const {
    return findAggregate(s_, name).count;
}

QVariant Context::last(const QString& name) const {
    return findAggregate(s_, name).last;
}

QVariant Context::variable(const QString& name) const {
    // An unknown name gives QVariantMap's default, an invalid QVariant.
    return s_.layout.variables.value(name);
}
int Context::page() const {
    return s_.page;
}
int Context::pageLine() const {
    return s_.pageLine;
}
bool Context::continued() const {
    return s_.continued;
}
const QDateTime& Context::printedAt() const {
    return s_.layout.printedAt;
}

Value fieldValue(const QString& name) {
    // The name is captured by value, so the Value outlives the caller's string.
    return [name](const Context& c) { return c.field(name); };
}

// ---- Band

namespace {
Item& add(Band& band, Item::Kind kind, double x, double y, double w, double h) {
    Item item;
    item.kind = kind;
    item.rect = QRectF(x, y, w, h);
    band.items.push_back(std::move(item));
    // The reference points into band.items, and adding another item to the same band may
    // reallocate the vector, so chain the setters (bold(), right(), mask()...) before adding the
    // next item.
    return band.items.back();
}

// A field or a caller's value: printed by name through a display mask.
Item& named(Band& band, Item::Kind kind, const QRectF& r, const QString& name,
            const QString& format) {
    Item& i = add(band, kind, r.x(), r.y(), r.width(), r.height());
    i.name = name;
    i.format = format;
    return i;
}

// Static text, or the prefix of a page number, page count or print date.
Item& withText(Band& band, Item::Kind kind, const QRectF& r, const QString& text) {
    Item& i = add(band, kind, r.x(), r.y(), r.width(), r.height());
    i.text = text;
    return i;
}
}  // namespace

Item& Band::text(double x, double y, double w, double h, const QString& text) {
    return withText(*this, Item::Kind::Text, QRectF(x, y, w, h), text);
}

Item& Band::field(double x, double y, double w, double h, const QString& name,
                  const QString& format) {
    return named(*this, Item::Kind::Field, QRectF(x, y, w, h), name, format);
}

Item& Band::computed(double x, double y, double w, double h, Value value, const QString& format) {
    Item& i = add(*this, Item::Kind::Computed, x, y, w, h);
    i.value = std::move(value);
    i.format = format;
    return i;
}

Item& Band::variable(double x, double y, double w, double h, const QString& name,
                     const QString& format) {
    return named(*this, Item::Kind::Variable, QRectF(x, y, w, h), name, format);
}

Item& Band::line(double x1, double y1, double x2, double y2) {
    // The end point is the rect's far corner, so width or height may be zero or negative: line(0,
    // 1, w, 1) is a rect of height 0.
    return add(*this, Item::Kind::Line, x1, y1, x2 - x1, y2 - y1);
}

Item& Band::box(double x, double y, double w, double h) {
    return add(*this, Item::Kind::Box, x, y, w, h);
}

Item& Band::ellipse(double x, double y, double w, double h) {
    return add(*this, Item::Kind::Ellipse, x, y, w, h);
}

Item& Band::image(double x, double y, double w, double h, const QImage& image, ImageWhen when) {
    Item& i = add(*this, Item::Kind::Image, x, y, w, h);
    i.image = image;
    i.when = when;
    return i;
}

Item& Band::pageNumber(double x, double y, double w, double h, const QString& prefix) {
    return withText(*this, Item::Kind::PageNumber, QRectF(x, y, w, h), prefix);
}

Item& Band::pageCount(double x, double y, double w, double h, const QString& prefix) {
    return withText(*this, Item::Kind::PageCount, QRectF(x, y, w, h), prefix);
}

Item& Band::printDateTime(double x, double y, double w, double h, const QString& prefix) {
    return withText(*this, Item::Kind::PrintDateTime, QRectF(x, y, w, h), prefix);
}

// ---- Layout

Layout::Layout() : printedAt(QDateTime::currentDateTime()) {}

QSizeF Layout::pageSize() const {
    // How the paper size is stored does not matter: 210 x 297 and 297 x 210 both give 297 x 210 in
    // landscape.
    const double shortSide = std::min(paper.width(), paper.height());
    const double longSide = std::max(paper.width(), paper.height());
    return orientation == Orientation::Landscape ? QSizeF(longSide, shortSide)
                                                 : QSizeF(shortSide, longSide);
}

double Layout::bodyWidth() const {
    // In layout mm, before the zoom: A4 portrait with 10 mm side margins at scale 0.8 gives (210 -
    // 20) / 0.8 = 237.5.
    return (pageSize().width() - margins.left - margins.right) / scale;
}

void Layout::setLandscape(bool on) {
    orientation = on ? Orientation::Landscape : Orientation::Portrait;
}

void Layout::setMargins(double left, double top, double right, double bottom) {
    margins = {left, top, right, bottom};
}

Group& Layout::addGroup(const QString& name, Value key) {
    Group g;
    g.name = name;
    g.key = std::move(key);
    groups.push_back(std::move(g));
    // As with Band's items, the next addGroup may invalidate this reference, so set the header and
    // footer first.
    return groups.back();
}

Group& Layout::addGroup(const QString& name, const QString& field) {
    return addGroup(name, fieldValue(field));
}

Group* Layout::group(const QString& name) {
    // Linear search: the first group with the name wins, and nullptr comes back when none has it.
    for (Group& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

void Layout::sum(const QString& name, const QString& field, int decimals,
                 const QString& resetGroup) {
    sum(name, fieldValue(field), decimals, resetGroup);
}

void Layout::sum(const QString& name, Value value, int decimals, const QString& resetGroup) {
    // Aggregates keep their declaration order; resetGroup is stored as given and is not checked
    // against the groups here.
    aggregates.push_back({name, Aggregate::Kind::Sum, std::move(value), decimals, resetGroup});
}

void Layout::count(const QString& name, const QString& resetGroup) {
    // A count has no value and keeps no places.
    aggregates.push_back({name, Aggregate::Kind::Count, {}, 0, resetGroup});
}

void Layout::last(const QString& name, const QString& field, const QString& resetGroup) {
    aggregates.push_back({name, Aggregate::Kind::Last, fieldValue(field), 0, resetGroup});
}

void Layout::setVariable(const QString& name, const QVariant& value) {
    variables[name] = value;
}

void Layout::setColumnVisible(const QString& column, bool visible) {
    // A set holds the hidden columns, so hiding a column twice leaves one entry and showing a
    // column that is not hidden changes nothing.
    if (visible)
        hiddenColumns.remove(column);
    else
        hiddenColumns.insert(column);
}

bool Layout::columnVisible(const QString& column) const {
    // An item with no column belongs to none and is always visible.
    return column.isEmpty() || !hiddenColumns.contains(column);
}

void Layout::applyPrintOffset(const Settings& settings, const QString& form) {
    // Replaces any earlier offset rather than adding to it.
    offset = QPointF(settings.printOffset(form, "x"), settings.printOffset(form, "y"));
}

}  // namespace mixdesk::report
