// A PostgreSQL database made before text was put under the code-point collation (or by a tool that
// left new columns in the cluster's collation) is put under it at the next migration, the folded
// search columns with it.
#include "TestDatabase.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/TextOrder.h"

namespace qx::test {
namespace {

class TextCollationTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDatabase::postgresAvailable())
            GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
        tdb_ = std::make_unique<TestDatabase>(Engine::PostgreSQL);
    }
    Connection& db() { return tdb_->connection(); }
    int uncollated() {
        return db()
            .query(QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema IN "
                                  "('inventory', 'patient_data') AND data_type = 'text' AND COALESCE(collation_name, '') <> ?"),
                   {hospitaldb::codePointCollation(db())})
            .value(0)
            .toInt();
    }
    std::unique_ptr<TestDatabase> tdb_;
};

TEST_F(TextCollationTest, AnOlderDatabaseIsCollatedAndItsFoldedColumnsMadeAgain) {
    // As an older migration left them: in the cluster's collation, the folded column reading the name.
    db().executeScript(QStringLiteral("ALTER TABLE tbInvMaster DROP COLUMN ItemNameFolded"));
    db().executeScript(QStringLiteral("ALTER TABLE tbInvMaster ALTER COLUMN ItemName TYPE text COLLATE \"default\""));
    db().executeScript(QStringLiteral("ALTER TABLE tbInvMaster ADD COLUMN ItemNameFolded TEXT GENERATED ALWAYS AS "
                                      "(upper(ItemName)) STORED"));
    db().executeScript(QStringLiteral("ALTER TABLE patient_data.tbMaster ALTER COLUMN FirstName TYPE text COLLATE \"default\""));
    db().execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemStatus) VALUES ('P1', 'Pe\u00f1a', 0)"));
    ASSERT_EQ(uncollated(), 3);

    hospitaldb::migrate(db());

    EXPECT_EQ(uncollated(), 0);
    // Folded by Unicode still, and found through its index again.
    EXPECT_EQ(db().query(QStringLiteral("SELECT ItemNameFolded FROM tbInvMaster WHERE ItemID = 'P1'")).value(0).toString(),
              QStringLiteral("PE\u00d1A"));
    EXPECT_EQ(db().query(QStringLiteral("SELECT ItemID FROM tbInvMaster WHERE ItemNameFolded LIKE upper(?)"),
                         {QStringLiteral("pe\u00f1%")})
                  .value(0)
                  .toString(),
              QStringLiteral("P1"));
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = 'inventory' "
                                        "AND indexname = 'ix_tbinvmaster_itemnamefolded'"))
                  .value(0)
                  .toInt(),
              1);
    EXPECT_EQ(hospitaldb::collateTextByCodePoint(db()), 0) << "a second pass finds nothing to do";
}

// A column a trigger names (in UPDATE OF or its WHEN) cannot change its collation under the
// trigger: the trigger is made again as it was, disabled where it was disabled, and still fires.
TEST_F(TextCollationTest, AColumnATriggerNamesIsCollatedAndItsTriggersKept) {
    const auto triggers = [this] {
        QStringList made;
        for (Recordset rs = db().query(QStringLiteral("SELECT tgname, pg_get_triggerdef(oid), tgenabled::text FROM pg_trigger "
                                                      "WHERE tgrelid = 'patient_data.tbmaster'::regclass AND NOT tgisinternal "
                                                      "AND tgname LIKE 'tr_renamed%' "
                                                      "ORDER BY tgname"));
             !rs.eof(); rs.moveNext())
            made << rs.value(0).toString() + u'|' + rs.value(1).toString() + u'|' + rs.value(2).toString();
        return made;
    };
    db().executeScript(QStringLiteral("ALTER TABLE patient_data.tbMaster ALTER COLUMN FirstName TYPE text COLLATE \"default\""));
    db().executeScript(QStringLiteral("CREATE FUNCTION patient_data.qx_marks_renamed() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$fn$ BEGIN NEW.MiddleName := 'RENAMED'; RETURN NEW; END $fn$"));
    db().executeScript(QStringLiteral("CREATE TRIGGER tr_renamed BEFORE UPDATE OF FirstName ON patient_data.tbMaster "
                                      "FOR EACH ROW WHEN (OLD.FirstName IS DISTINCT FROM NEW.FirstName) "
                                      "EXECUTE FUNCTION patient_data.qx_marks_renamed()"));
    db().executeScript(QStringLiteral("CREATE TRIGGER tr_renamed_off BEFORE UPDATE OF FirstName ON patient_data.tbMaster "
                                      "FOR EACH ROW EXECUTE FUNCTION patient_data.qx_marks_renamed()"));
    db().executeScript(QStringLiteral("ALTER TABLE patient_data.tbMaster DISABLE TRIGGER tr_renamed_off"));
    const QStringList made = triggers();
    ASSERT_EQ(made.size(), 2);
    ASSERT_EQ(uncollated(), 1);

    hospitaldb::migrate(db());

    EXPECT_EQ(uncollated(), 0);
    EXPECT_EQ(triggers(), made);
    db().execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, FirstName) VALUES ('H1', 'ANA')"));
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET FirstName = 'ANNA' WHERE HospNum = 'H1'"));
    EXPECT_EQ(db().query(QStringLiteral("SELECT MiddleName FROM patient_data.tbMaster WHERE HospNum = 'H1'")).value(0).toString(),
              QStringLiteral("RENAMED"));
}

// The folded search columns go and come back with the pass: every index that held one beside other
// columns (the cash lists' search indexes, the names' patients) is made again as it was.
TEST_F(TextCollationTest, TheIndexesOfAFoldedColumnMadeAgainAreKept) {
    const auto indexes = [this] {
        QStringList made;
        for (Recordset rs = db().query(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname IN "
                                                      "('billing', 'patient_data', 'inventory') ORDER BY indexname, schemaname, indexdef"));
             !rs.eof(); rs.moveNext())
            made << rs.value(0).toString();
        return made;
    };
    const QStringList made = indexes();
    for (const char* index : {"ix_tbcashassessment_listlines", "ix_tbcashassessment_namelines", "ix_tbmaster_namepatients"})
        EXPECT_EQ(made.filter(QString::fromLatin1(index) + u' ').size(), 1) << index << " after a fresh migration";
    db().executeScript(QStringLiteral("ALTER TABLE billing.tbCashAssessment ALTER COLUMN UserID TYPE text COLLATE \"default\""));
    db().executeScript(QStringLiteral("ALTER TABLE patient_data.tbMaster ALTER COLUMN FirstName TYPE text COLLATE \"default\""));

    hospitaldb::migrate(db());

    EXPECT_EQ(uncollated(), 0);
    EXPECT_EQ(indexes(), made);
}

} // namespace
} // namespace qx::test
