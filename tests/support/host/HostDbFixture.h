// The host schema tests' fixture: a memory host database as user ANA.
#pragma once

#include "MemoryHostDb.h"

#include "db/DatabaseError.h"

#include <gtest/gtest.h>

class HostDbFixture : public ::testing::Test, public testsupport::MemoryHostDb {
public:
    HostDbFixture()
        : MemoryHostDb(QStringLiteral("ANA")) {}
    void TearDown() override { qunsetenv("ZANTO_ROLE_PASSWORD"); }

    // Company codigo, named "Empresa codigo".
    void company(int codigo, int ativa = 1) {
        addCompany(codigo, QStringLiteral("Empresa %1").arg(codigo), ativa);
    }
};
