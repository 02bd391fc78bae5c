#include "demo/demo_plant.h"

#include "core/database.h"

namespace mixdesk::demo {

QString Summary::describe() const
{
    return QString("customers %1, sites %2, products %3, trucks %4, orders %5, tickets %6, "
                   "sales lines %7, receipts %8")
        .arg(customers)
        .arg(sites)
        .arg(products)
        .arg(trucks)
        .arg(orders)
        .arg(tickets)
        .arg(salesLines)
        .arg(receipts);
}

Summary generate(Database&, const Options&) { return {}; }

}  // namespace mixdesk::demo
