// The rights and the discount rates on a shared server: the workstation role cannot write them,
// and the server's functions write them only for the employee a login's key names, with his right
// or a supervisor's approval, logging under him whatever the workstation claims.
#include "Builders.h"
#include "ShellFixture.h"
#include "components/AppError.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/SiteSetup.h"
#include "shell/GuardedSettings.h"
#include "shell/Session.h"
#include "shell/UserLog.h"


namespace qx::test {
namespace {

void addEmployee(Connection& owner, const char* id, const char* password, const char* rights) {
    hospitaldb::EmployeeRecord e;
    e.id = QString::fromLatin1(id);
    e.password = QString::fromLatin1(password);
    e.department = QStringLiteral("15");
    e.lastName = QStringLiteral("CRUZ");
    e.rightCode1 = QString::fromLatin1(rights).left(1);
    e.rightCode2 = QString::fromLatin1(rights).mid(1);
    hospitaldb::writeEmployee(owner, e);
}

QStringList rows(Connection& c, const QString& sql) {
    QStringList out;
    for (Recordset rs = c.query(sql); !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldNames().size(); ++i)
            fields << rs.text(rs.fieldNames().at(i));
        out << fields.join(u'|');
    }
    return out;
}

// A shared server of the test's own with its owner's connection and one as the workstation role;
// the session's employee and key are put back after each test.
class GuardedSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::postgresAvailable())
            GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
        server_ = std::make_unique<TestDatabase>(Engine::PostgreSQL);
        employeeBefore_ = gEmployeeCode;
    }
    void TearDown() override {
        gEmployeeCode = employeeBefore_;
        ForgetWorkingSession();
    }
    Connection& owner() { return server_->connection(); }
    std::unique_ptr<Connection> workstation(const char* role) {
        return OpenAsGrantedRole(*server_, owner(), QString::fromLatin1(role));
    }

private:
    std::unique_ptr<TestDatabase> server_;
    QString employeeBefore_;
};

TEST_F(GuardedSettingsTest, OnlyTheServersFunctionsWriteThemForTheEmployeeTheKeyNames) {
    Connection& owner = this->owner();
    addEmployee(owner, "8", "ADMIN", "AS");       // a supervisor
    addEmployee(owner, "2002", "EDITOR", "A");    // gives rights, approves nothing
    addEmployee(owner, "1003", "PHARMA3", "");
    owner.execute(QStringLiteral("INSERT INTO tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (5, 10, 20, 12)"));
    auto ws = workstation("qx_guarded_ws");

    for (const char* refused :
         {"INSERT INTO tbPharmaUserSettings (EmployeeID, canManualPosting) VALUES ('1003', 1)",
          "UPDATE tbPharmaUserSettings SET canManualPosting = 1", "DELETE FROM tbPharmaUserSettings",
          "INSERT INTO tbPharmaDiscountType (Cash) VALUES (90)", "UPDATE tbPharmaDiscountType SET Cash = 90",
          "DELETE FROM tbPharmaDiscountType",
          "SELECT inventory.qx_save_user_rights('1003', '{canManualPosting}', '{1}')",
          "SELECT inventory.qx_save_discount_rates(NULL, 90, 90, 90, 90)",
          "SELECT inventory.qx_save_user_rights('forged', '1003', '{canManualPosting}', '{1}')"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(ws->executeScript(QString::fromLatin1(refused)), AppError);
    }

    const QList<RightSetting> allManual{{QStringLiteral("canManualPosting"), true}};
    const DiscountRates ninety{90, 90, 90, 90};
    const auto approval = [&](const char* id, const char* password) {
        return CheckEmployeePassword(*ws, QString::fromLatin1(id), QString::fromLatin1(password), PasswordPurpose::Approval);
    };
    // Nobody logged in, an employee without the right, a non-supervisor without or with a
    // non-supervisor's approval: refused, nothing written.
    ForgetWorkingSession();
    EXPECT_THROW(SaveEmployeeRights(*ws, QStringLiteral("1003"), allManual), AppError);
    EXPECT_THROW(SaveDiscountRates(*ws, ninety, QString(), QString()), AppError);
    ASSERT_FALSE(CheckEmployeePassword(*ws, QStringLiteral("1003"), QStringLiteral("PHARMA3"), PasswordPurpose::Login).isEmpty());
    EXPECT_THROW(SaveEmployeeRights(*ws, QStringLiteral("1003"), allManual), AppError);
    ASSERT_FALSE(CheckEmployeePassword(*ws, QStringLiteral("2002"), QStringLiteral("EDITOR"), PasswordPurpose::Login).isEmpty());
    EXPECT_THROW(SaveDiscountRates(*ws, ninety, QString(), QString()), AppError);
    EXPECT_THROW(SaveDiscountRates(*ws, ninety, approval("1003", "PHARMA3"), QStringLiteral("1003")), AppError);
    EXPECT_EQ(rows(owner, QStringLiteral("SELECT EmployeeID FROM tbPharmaUserSettings")), QStringList());
    EXPECT_EQ(rows(owner, QStringLiteral("SELECT Cash, Employee, SeniorCitizen, VAT FROM tbPharmaDiscountType")),
              QStringList{"5|10|20|12"});

    // The employee the key names writes, and is logged, whoever the workstation says works; a
    // supervisor's approval serves once.
    gEmployeeCode = QStringLiteral("1003");
    SaveEmployeeRights(*ws, QStringLiteral("1003"), allManual);
    const QString approved = approval("8", "ADMIN");
    SaveDiscountRates(*ws, ninety, approved, QStringLiteral("8"));
    EXPECT_THROW(SaveDiscountRates(*ws, {1, 1, 1, 1}, approved, QStringLiteral("8")), AppError);
    ASSERT_FALSE(CheckEmployeePassword(*ws, QStringLiteral("8"), QStringLiteral("ADMIN"), PasswordPurpose::Login).isEmpty());
    SaveDiscountRates(*ws, {7, 90, 90, 12.5}, QString(), QString());
    EXPECT_EQ(rows(owner, QStringLiteral("SELECT EmployeeID, canManualPosting, canUnitDose FROM tbPharmaUserSettings")),
              QStringList{"1003|1|0"});
    EXPECT_EQ(rows(owner, QStringLiteral("SELECT Cash, Employee, SeniorCitizen, VAT FROM tbPharmaDiscountType")),
              QStringList{"7|90|90|12.5"});
    EXPECT_EQ(rows(owner, QStringLiteral("SELECT EmployeeID, Activity FROM tbInvUserLog WHERE Activity LIKE 'Changed%' "
                                         "ORDER BY LogID")),
              (QStringList{"2002|Changed User Rights of Employee# : 1003 | Granted : Manual Posting",
                           "2002|Changed Discount Percentage : Cash 5, Employee 10, Senior Citizen 20, VAT 12 to Cash 90, "
                           "Employee 90, Senior Citizen 90, VAT 90 | Approved by : 8",
                           "8|Changed Discount Percentage : Cash 90, Employee 90, Senior Citizen 90, VAT 90 to Cash 7, "
                           "Employee 90, Senior Citizen 90, VAT 12.5"}));
}

// The user log on a shared server: the role cannot write it directly or through the function with a
// key it made up; the program's lines go under the employee of the login's key, whoever the
// workstation says works, and none is taken without a login.
TEST_F(GuardedSettingsTest, TheUserLogIsWrittenOnlyUnderTheEmployeeOfTheLoginsKey) {
    Connection& owner = this->owner();
    addEmployee(owner, "1003", "PHARMA3", "");
    auto ws = workstation("qx_logging_ws");
    for (const char* refused :
         {"INSERT INTO tbInvUserLog (EmployeeID, Module, Activity, LogDate) VALUES ('8', 'Pharmacy', 'Login User', "
          "'2026-12-13 08:00:00')",
          "UPDATE tbInvUserLog SET EmployeeID = '8'", "DELETE FROM tbInvUserLog",
          "SELECT inventory.qx_save_user_log('Login User')", "SELECT inventory.qx_save_user_log('forged', 'Login User')"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(ws->executeScript(QString::fromLatin1(refused)), AppError);
    }
    ForgetWorkingSession();
    gEmployeeCode = QStringLiteral("8");
    EXPECT_THROW(SaveUserLog(*ws, QStringLiteral("Login User : nobody")), AppError);
    ASSERT_FALSE(CheckEmployeePassword(*ws, QStringLiteral("1003"), QStringLiteral("PHARMA3"), PasswordPurpose::Login).isEmpty());
    SaveUserLog(*ws, QStringLiteral("Login User : PHARMA3"));
    {
        Transaction tx(*ws);
        SaveUserLog(*ws, QStringLiteral("rolled back with its save"));
    }
    EXPECT_EQ(rows(owner, QStringLiteral("SELECT EmployeeID, Module, Activity FROM tbInvUserLog ORDER BY LogID")),
              QStringList{"1003|Pharmacy|Login User : PHARMA3"});
}

// A login's key on a shared server ends at a lock, at the logout and once unused past the site's
// idle limit: every function that takes a key refuses it then, as a sign-in to be made again, and a
// save refused so is rolled back whole. The server's notion of the key's age is pinned by its last use.
TEST_F(GuardedSettingsTest, ALoginsKeyEndsAtALockAtTheLogoutAndAfterTheIdleLimit) {
    Connection& owner = this->owner();
    addEmployee(owner, "8", "ADMIN", "AS");
    addEmployee(owner, "1003", "PHARMA3", "");
    auto ws = workstation("qx_expiry_ws");
    const QList<RightSetting> manual{{QStringLiteral("canManualPosting"), true}};
    const auto login = [&](const char* id, const char* password, PasswordPurpose purpose) {
        const QString key = CheckEmployeePassword(*ws, QString::fromLatin1(id), QString::fromLatin1(password), purpose);
        EXPECT_FALSE(key.isEmpty());
        return key;
    };
    const auto lastUseAgo = [&](int seconds, const QString& key = WorkingSessionKey()) {
        owner.execute(QStringLiteral("UPDATE password.qxSessions SET LastUsedAt = now() - make_interval(secs => ?) "
                                     "WHERE SessionKey = ?"),
                      {seconds, key});
    };
    // Every function that takes the working key refuses it, told as a sign-in to make again.
    const auto expectRefused = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::function<void()> uses[] = {
            [&] { SaveUserLog(*ws, QStringLiteral("refused")); },
            [&] { SaveEmployeeRights(*ws, QStringLiteral("1003"), manual); },
            [&] { SaveDiscountRates(*ws, {1, 2, 3, 4}, QString(), QString()); },
            [&] { KeepWorkingSessionAlive(*ws); },
        };
        for (const auto& use : uses) {
            try {
                use();
                ADD_FAILURE() << "taken";
            } catch (const AppError& e) {
                EXPECT_EQ(e.description(), kSessionEndedText);
                EXPECT_TRUE(e.ordinary());
            }
        }
    };
    const auto expectTaken = [&](const char* line) {
        SCOPED_TRACE(line);
        EXPECT_NO_THROW(SaveUserLog(*ws, QString::fromLatin1(line)));
    };

    login("8", "ADMIN", PasswordPurpose::Login);
    expectTaken("at work");
    // A lock ends the key; the unlock's new one works, the locked one still not.
    const QString locked = WorkingSessionKey();
    EndWorkingSession(*ws);
    expectRefused("after a lock");
    {
        // A save refused so keeps none of its rows: its first write is refused already.
        Transaction tx(*ws);
        try {
            ws->execute(QStringLiteral("INSERT INTO tbInvSaveKey (SaveKey, Seq, Kind, DocumentNumber) VALUES ('K', 1, 'S', 'D')"));
            ADD_FAILURE() << "written";
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), kSessionEndedText);
        }
    }
    EXPECT_EQ(rows(owner, QStringLiteral("SELECT SaveKey FROM tbInvSaveKey")), QStringList());
    login("8", "ADMIN", PasswordPurpose::Unlock);
    expectTaken("after the unlock");
    EXPECT_THROW(ws->query(QStringLiteral("SELECT password.qx_bind_session(?, 0)"), {locked}), AppError);

    // The idle limit: the site's (59 seconds unset), counted from the key's last use, which every
    // use and the keep-alive move on.
    lastUseAgo(50);
    expectTaken("within the limit");
    lastUseAgo(50);
    KeepWorkingSessionAlive(*ws);
    lastUseAgo(60);
    expectRefused("past the unset limit");
    login("8", "ADMIN", PasswordPurpose::Unlock);
    owner.execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (PHCSRIdleTime) VALUES (600)"));
    lastUseAgo(590);
    expectTaken("within the site's limit");
    lastUseAgo(601);
    expectRefused("past the site's limit");

    // An approval serves one save within the limit and is no working key; a working key approves nothing.
    login("1003", "PHARMA3", PasswordPurpose::Login);
    const QString approval = CheckEmployeePassword(*ws, QStringLiteral("8"), QStringLiteral("ADMIN"), PasswordPurpose::Approval);
    EXPECT_THROW(ws->query(QStringLiteral("SELECT password.qx_bind_session(?, 0)"), {approval}), AppError);
    lastUseAgo(601, approval);
    EXPECT_THROW(SaveDiscountRates(*ws, {1, 2, 3, 4}, approval, QStringLiteral("8")), AppError);
    lastUseAgo(0, approval);
    SaveDiscountRates(*ws, {1, 2, 3, 4}, approval, QStringLiteral("8"));
    const QString working = WorkingSessionKey();
    login("1003", "PHARMA3", PasswordPurpose::Unlock);
    EXPECT_THROW(SaveDiscountRates(*ws, {1, 2, 3, 4}, working, QStringLiteral("1003")), AppError);

    // The logout's line ends the key and is taken once, after a lock too, and nothing else closes one.
    EXPECT_THROW(ws->query(QStringLiteral("SELECT password.qx_end_session('Login User : forged')")), AppError);
    EndWorkingSession(*ws);
    SaveLogoutLine(*ws, QStringLiteral("Logout User : PEDRO CRUZ"));
    EXPECT_THROW(SaveLogoutLine(*ws, QStringLiteral("Logout User : PEDRO CRUZ")), AppError);
    expectRefused("after the logout");

    // The role cannot reach the keys, nor the checks behind the functions.
    for (const char* refused : {"UPDATE password.qxSessions SET EndedAt = NULL, LastUsedAt = now()",
                                "SELECT password.qx_session_employee('k')", "SELECT password.qx_take_approval('k')",
                                "SELECT password.qx_live_key_employee('k', ARRAY['login'])",
                                "SELECT password.qx_idle_limit()", "UPDATE patient_data.tbHospitalInfo SET PHCSRIdleTime = 99999",
                                "SELECT password.qx_bind_here('k')", "SELECT * FROM password.qxSessionBindings",
                                "DELETE FROM password.qxSessionBindings",
                                "SELECT password.qx_try_password('8', 'ADMIN', NULL, 'login', NULL, NULL, NULL)",
                                "SELECT inventory.qx_save_user_log('k', 'as a key')"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(ws->executeScript(QString::fromLatin1(refused)), AppError);
    }
    EXPECT_EQ(rows(owner, QStringLiteral("SELECT EmployeeID, Activity FROM tbInvUserLog WHERE Activity NOT LIKE 'Failed%' "
                                         "ORDER BY LogID")),
              (QStringList{"8|at work", "8|after the unlock", "8|within the limit", "8|within the site's limit",
                           "1003|Changed Discount Percentage : Cash 0, Employee 0, Senior Citizen 0, VAT 0 to Cash 1, "
                           "Employee 2, Senior Citizen 3, VAT 4 | Approved by : 8",
                           "1003|Logout User : PEDRO CRUZ"}));
}

// The server knows who works from the database session a login bound, never from a key a statement
// carries: a session of the role where nobody signed in writes nothing as anyone, a key replayed on
// another session while its own is connected binds nothing, and a session opened again after its
// own was lost is bound again with the key the workstation keeps, however long the server did not
// hear from it, unless its employee was idle at the workstation past the site's limit.
TEST_F(GuardedSettingsTest, ASignInIsBoundToItsSessionAndOutlivesItsLoss) {
    Connection& owner = this->owner();
    addEmployee(owner, "8", "ADMIN", "AS");
    auto ws = workstation("qx_binding_ws");
    auto replaying = workstation("qx_binding_ws");
    gEmployeeCode = QStringLiteral("8");
    const QString key = CheckEmployeePassword(*ws, QStringLiteral("8"), QStringLiteral("ADMIN"), PasswordPurpose::Login);
    ASSERT_FALSE(key.isEmpty());
    SaveUserLog(*ws, QStringLiteral("on its own session"));

    const auto boundTo = [&](const QString& k) {
        return rows(owner, QStringLiteral("SELECT COUNT(*) FROM password.qxSessionBindings WHERE SessionKey = '%1'").arg(k));
    };
    EXPECT_EQ(boundTo(key), QStringList{"1"});
    for (const char* refused : {"SELECT inventory.qx_save_user_log('as nobody')", "SELECT password.qx_keep_session()",
                                "SELECT inventory.qx_save_user_rights('8', '{canManualPosting}', '{1}')"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(replaying->executeScript(QString::fromLatin1(refused)), AppError);
    }
    EXPECT_THROW(replaying->query(QStringLiteral("SELECT password.qx_bind_session(?, 0)"), {key}), AppError);
    EXPECT_THROW(replaying->query(QStringLiteral("SELECT inventory.qx_save_user_log('replayed')")), AppError);

    // The session is lost (a restart, a failover) and the server hears nothing for an hour.
    const auto loseSession = [&](Connection& c) {
        const int pid = c.query(QStringLiteral("SELECT pg_backend_pid() AS Pid")).number(QStringLiteral("Pid"));
        owner.query(QStringLiteral("SELECT pg_terminate_backend(?) AS Ended"), {pid});
        owner.execute(QStringLiteral("UPDATE password.qxSessions SET LastUsedAt = now() - interval '1 hour' WHERE SessionKey = ?"),
                      {key});
        EXPECT_FALSE(c.checkReachable()) << "the lost session is told";
    };
    loseSession(*ws);
    SaveUserLog(*ws, QStringLiteral("after the session was lost"));
    EXPECT_EQ(WorkingSessionKey(), key);
    EXPECT_EQ(boundTo(key), QStringList{"1"});

    // A workstation whose employee was idle past the limit does not bind it again: nobody works there.
    owner.query(QStringLiteral("SELECT pg_terminate_backend(pid) AS Ended FROM pg_stat_activity WHERE usename = 'qx_binding_ws'"));
    auto idle = workstation("qx_binding_ws");
    EXPECT_THROW(idle->query(QStringLiteral("SELECT password.qx_bind_session(?, 3600)"), {key}), AppError);
    EXPECT_THROW(idle->query(QStringLiteral("SELECT inventory.qx_save_user_log('idle')")), AppError);
    EXPECT_EQ(rows(owner, QStringLiteral("SELECT EmployeeID, Activity FROM tbInvUserLog WHERE Activity NOT LIKE 'Failed%' "
                                         "ORDER BY LogID")),
              (QStringList{"8|on its own session", "8|after the session was lost"}));
}

// A site's limit of a second or none: the login's key still takes the commands that follow it
// (the login's own user-log line first), and ends once unused for ten seconds.
TEST_F(GuardedSettingsTest, AKeyOutlivesTheNextStatementWhateverTheSitesLimit) {
    Connection& owner = this->owner();
    addEmployee(owner, "8", "ADMIN", "AS");
    auto ws = workstation("qx_shortest_ws");
    owner.execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (PHCSRIdleTime) VALUES (0)"));
    for (const int limit : {0, 1, 10}) {
        SCOPED_TRACE(limit);
        owner.execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET PHCSRIdleTime = ?"), {limit});
        ASSERT_FALSE(CheckEmployeePassword(*ws, QStringLiteral("8"), QStringLiteral("ADMIN"), PasswordPurpose::Login).isEmpty());
        EXPECT_NO_THROW(SaveUserLog(*ws, QStringLiteral("Login User : CRUZ")));
        owner.execute(QStringLiteral("UPDATE password.qxSessions SET LastUsedAt = now() - interval '9 seconds' "
                                     "WHERE SessionKey = ?"),
                      {WorkingSessionKey()});
        EXPECT_NO_THROW(KeepWorkingSessionAlive(*ws));
        owner.execute(QStringLiteral("UPDATE password.qxSessions SET LastUsedAt = now() - interval '11 seconds' "
                                     "WHERE SessionKey = ?"),
                      {WorkingSessionKey()});
        try {
            SaveUserLog(*ws, QStringLiteral("past the key's life"));
            ADD_FAILURE() << "taken";
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), kSessionEndedText);
        }
    }
    EXPECT_EQ(rows(owner, QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE Activity = 'Login User : CRUZ'")),
              QStringList{"3"});
}

// A verifier written on the stock card by a workstation is a supervisor whose approval the server
// checked in the same transaction: the program hands the approval's key over before its stamp; a
// stamp without one, with another supervisor's, a non-supervisor's or one given before a lock is
// refused at COMMIT, told plainly, and nothing of the save stays.
TEST_F(GuardedSettingsTest, AVerifierIsStampedOnlyWithASupervisorsApprovalTheServerChecked) {
    Connection& owner = this->owner();
    addEmployee(owner, "8", "ADMIN", "AS");
    addEmployee(owner, "9", "OTHER", "AS");
    addEmployee(owner, "2002", "EDITOR", "A");
    addEmployee(owner, "1003", "PHARMA3", "");
    owner.execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, SummaryCode, Quantity) "
                                 "VALUES ('C000001', 'AMOX', '100', 'PH', 1)"));
    // A credit memo's remark is written under Post Return.
    savePharmacyRights(owner, QStringLiteral("1003"), QStringLiteral("000100000"));
    auto ws = workstation("qx_verifier_ws");
    const auto verifier = [&] { return rows(owner, QStringLiteral("SELECT COALESCE(VerifyID, '-') FROM tbInvStockCard")); };
    // One save: the approval handed over for `approved` (none when empty), then `stamp` as written.
    const auto save = [&](const char* approved, const char* stamp) {
        Transaction tx(*ws);
        UseSupervisorApproval(*ws, QString::fromLatin1(approved));
        ws->execute(QStringLiteral("UPDATE tbInvStockCard SET VerifyID = ?, Remarks = 'saved' WHERE RefNum = 'C000001'"),
                    {QString::fromLatin1(stamp)});
        tx.commit();
    };
    const auto expectRefused = [&](const char* approved, const char* stamp) {
        SCOPED_TRACE(std::string(approved) + " stamping " + stamp);
        const QStringList before = rows(owner, QStringLiteral("SELECT COALESCE(VerifyID, '-'), COALESCE(Remarks, '-') "
                                                              "FROM tbInvStockCard"));
        try {
            save(approved, stamp);
            ADD_FAILURE() << "stamped";
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), kApprovalEndedText);
            EXPECT_TRUE(e.ordinary());
        }
        EXPECT_EQ(rows(owner, QStringLiteral("SELECT COALESCE(VerifyID, '-'), COALESCE(Remarks, '-') FROM tbInvStockCard")),
                  before);
    };
    ASSERT_FALSE(CheckEmployeePassword(*ws, QStringLiteral("1003"), QStringLiteral("PHARMA3"), PasswordPurpose::Login).isEmpty());

    expectRefused("", "8");
    for (const auto& [approver, password] : {std::pair{"8", "ADMIN"}, std::pair{"9", "OTHER"}, std::pair{"2002", "EDITOR"}})
        ASSERT_FALSE(CheckEmployeePassword(*ws, QString::fromLatin1(approver), QString::fromLatin1(password),
                                           PasswordPurpose::Approval)
                         .isEmpty());
    expectRefused("9", "8");       // another supervisor's approval
    expectRefused("2002", "2002");  // no supervisor
    {
        // Stamped, then moved to another id before COMMIT: a line's id is not the workstation's to
        // change (and the check at COMMIT would follow the row).
        Transaction tx(*ws);
        ws->execute(QStringLiteral("UPDATE tbInvStockCard SET VerifyID = '8' WHERE RefNum = 'C000001'"));
        EXPECT_THROW(ws->execute(QStringLiteral("UPDATE tbInvStockCard SET id = id + 900000 WHERE RefNum = 'C000001'")),
                     AppError);
    }
    EXPECT_EQ(verifier(), QStringList{"-"});
    {
        // Written in a line of its own too.
        Transaction tx(*ws);
        ws->execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, SummaryCode, Quantity, VerifyID) "
                                   "VALUES ('C000002', 'AMOX', '100', 'PH', 1, '8')"));
        EXPECT_THROW(tx.commit(), AppError);
    }
    save("8", "8");
    EXPECT_EQ(verifier(), QStringList{"8"});
    save("8", "8");  // an approval serves the saves of its sign-in
    save("", "8");   // a save that leaves the verifier as it stands needs none
    // The lock ends the approvals given in its session; the unlock's session has none.
    EndWorkingSession(*ws);
    ASSERT_FALSE(CheckEmployeePassword(*ws, QStringLiteral("1003"), QStringLiteral("PHARMA3"), PasswordPurpose::Unlock).isEmpty());
    expectRefused("8", "9");
    EXPECT_EQ(verifier(), QStringList{"8"});
    for (const char* refused : {"SELECT inventory.qx_check_stock_card_verifier()", "INSERT INTO password.qxApprovalUses "
                                                                                  "(TxID, EmployeeID) VALUES (txid_current(), '8')"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(ws->executeScript(QString::fromLatin1(refused)), AppError);
    }
}

// Unit dose charges a closed bill only with a supervisor's approval, and the server holds it to
// that: a unit-dose charge of a closed bill written by a workstation without a verifier is refused
// at COMMIT; one of an open bill, another screen's charge of a closed bill (the program's own rules
// let some through) and an approved unit-dose charge are taken.
TEST_F(GuardedSettingsTest, AUnitDoseChargeOfAClosedBillNeedsAnApprovedSupervisor) {
    Connection& owner = this->owner();
    addEmployee(owner, "8", "ADMIN", "AS");
    addEmployee(owner, "1003", "PHARMA3", "");
    owner.execute(QStringLiteral("INSERT INTO patient_data.tbPatient (IDNum, HospNum, BillingDate) VALUES "
                                 "('100', 'H100', '2026-12-01 08:00:00'), ('200', 'H200', NULL)"));
    auto ws = workstation("qx_closed_bill_ws");
    ASSERT_FALSE(CheckEmployeePassword(*ws, QStringLiteral("1003"), QStringLiteral("PHARMA3"), PasswordPurpose::Login).isEmpty());
    ASSERT_FALSE(CheckEmployeePassword(*ws, QStringLiteral("8"), QStringLiteral("ADMIN"), PasswordPurpose::Approval).isEmpty());
    struct Case { const char* what; const char* admission; const char* clinic; const char* approver; bool taken; };
    const Case cases[] = {
        {"unit dose, closed bill, no supervisor", "100", "UD", "", false},
        {"unit dose, open bill", "200", "UD", "", true},
        {"another screen's charge of a closed bill", "100", "", "", true},
        {"unit dose, closed bill, approved", "100", "UD", "8", true},
    };
    int slip = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString number = QStringLiteral("U%1").arg(++slip, 6, 10, QLatin1Char('0'));
        const auto save = [&] {
            Transaction tx(*ws);
            ws->execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, SummaryCode, Quantity, ClinicID) "
                                       "VALUES (?, 'AMOX', ?, 'PH', 1, ?)"),
                        {number, QString::fromLatin1(c.admission), QString::fromLatin1(c.clinic)});
            if (*c.approver) {
                UseSupervisorApproval(*ws, QString::fromLatin1(c.approver));
                ws->execute(QStringLiteral("UPDATE tbInvStockCard SET VerifyID = ? WHERE RefNum = ?"),
                            {QString::fromLatin1(c.approver), number});
            }
            tx.commit();
        };
        if (c.taken) {
            EXPECT_NO_THROW(save());
        } else {
            try {
                save();
                ADD_FAILURE() << "taken";
            } catch (const AppError& e) {
                EXPECT_EQ(e.description(), kApprovalEndedText);
            }
        }
        EXPECT_EQ(rows(owner, QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = '%1'").arg(number)),
                  QStringList{c.taken ? QStringLiteral("1") : QStringLiteral("0")});
    }
}

} // namespace
} // namespace qx::test
