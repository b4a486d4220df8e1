#pragma once
#include "components/Connection.h"
#include "shell/ScriptedSuite.h"
#include "shell/Session.h"
#include "suite/DrugCatalogComponent.h"

#include <memory>

namespace qx::bench {

// A save bench's sign-in: the scripted user E0001 at workstation BENCH and the drug catalogue on
// the bench's database, in the components the windows call; both are let go when it ends.
class SaveBenchSession {
public:
    explicit SaveBenchSession(Connection& c) {
        auto login = std::make_shared<test::ScriptedCurrentUser>(c);
        login->ShowMain();
        gComponents.gCurrentUser = login;
        drug = std::make_shared<suite::DrugCatalogComponent>([&c] { return &c; });
        drug->InitConnect(c.connectionString());
        gComponents.gDrug = drug;
        gEmployeeCode = QStringLiteral("E0001");
        gHostID = QStringLiteral("BENCH");
    }
    ~SaveBenchSession() {
        gComponents.gDrug.reset();
        gComponents.gCurrentUser.reset();
    }
    SaveBenchSession(const SaveBenchSession&) = delete;
    SaveBenchSession& operator=(const SaveBenchSession&) = delete;

    std::shared_ptr<suite::DrugCatalogComponent> drug;
};

} // namespace qx::bench
