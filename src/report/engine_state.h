#pragma once

#include <QHash>
#include <vector>

#include "report/layout.h"
#include "report/rows.h"

namespace mixdesk::report {

struct AggregateState {
    Decimal sum;
    qint64 count = 0;
    QVariant last;
};

// What the engine knows while it lays out; read by Context.
struct EngineState {
    EngineState(const Layout& l, const Rows& r) : layout(l), rows(r) {}
    const Layout& layout;
    const Rows& rows;
    int record = -1;
    int upcoming = -1;  // the next record to print, -1 after the last
    int page = 0;
    int pageLine = 0;
    bool continued = false;
    std::vector<AggregateState> aggregates;
    QHash<QString, int> aggregateIndex;
};

}  // namespace mixdesk::report
