// Demo invoices, orders, loads, carriers and prices, generated after the
// shared entities (companies, clients, agents...) of DemoWorld exist, from
// the same random stream.
#pragma once

#include "hostdb/DemoData.h"

namespace db {
class Session;
}

namespace hostdb {

void generateInvoiceDemoData(db::Session& session, DemoRandom& random, const DemoWorld& world, int scale,
                             const QString& invoicesUnit = QStringLiteral("invoices"));

} // namespace hostdb
