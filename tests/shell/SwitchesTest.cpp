/*
 * Checks how clsPharmaSwitches turns rows of tbPharmaSwitch, the two tbHospitalInfo tables and a
 * site code into flags. It also checks the single-key readers GetPharmaSwitch and GetInvSwitch,
 * and LoadSwitches, which caches results in globals. Each test seeds rows through the fixture's
 * setters or raw SQL, then builds a fresh object with loaded(), so every assertion reflects one
 * Load against the database as it stands. A second suite drops tables to show that a failed read
 * shows one message box and reads as off, and that Load keeps the flags it read before the
 * failure.
 */
#include "ShellFixture.h"

using namespace qx;
using namespace qx::test;

namespace {

class SwitchesTest : public ShellTest {
protected:
    // Builds and loads a new object on each call, so a test that changes rows must call this again
    // to see the change. The default site is a null QString, the same value passed to Load
    // directly further down.
    clsPharmaSwitches loaded(const QString& site = QString()) {
        clsPharmaSwitches s;
        s.Load(db(), site);
        return s;
    }
};

TEST_P(SwitchesTest, KeysMustBeExactDecimalText) {
    struct Case { QString key; QVariant value; bool switch7; };
    // Traced truth rule: any non-zero integer under the key text "7" turns Switch7 on (1, 2 and -1
    // all do), while 0 and NULL leave it off. "07" and " 7" are not read as key 7, so the key is
    // matched as exact text, not as a parsed number.
    const Case cases[] = {
        {QStringLiteral("7"), 1, true},
        {QStringLiteral("7"), 2, true},
        {QStringLiteral("7"), -1, true},
        {QStringLiteral("7"), 0, false},
        {QStringLiteral("7"), QVariant(), false},
        {QStringLiteral("07"), 1, false},
        {QStringLiteral(" 7"), 1, false},
    };
    for (const Case& c : cases) {
        // The table is emptied each round so only this case's single row exists when Load runs.
        db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch"));
        setPharmaSwitch(c.key, c.value);
        EXPECT_EQ(loaded().Switch7(), c.switch7) << "'" << c.key.toStdString() << "' = "
                                                 << c.value.toString().toStdString();
    }
}

TEST_P(SwitchesTest, MembersReadTheirKeys) {
    // Besides the keys whose members are asserted, 12 and 102 also get rows. Switch11, Switch201
    // and Switch205 have no row and must still read false, so a member reading a neighbouring key
    // would fail here.
    for (const char* key : {"1", "13", "24", "101", "200", "202", "207"})
        setPharmaSwitch(QString::fromLatin1(key), 1);
    setPharmaSwitch(QStringLiteral("12"), 1);
    setPharmaSwitch(QStringLiteral("102"), 1);
    const clsPharmaSwitches s = loaded();
    EXPECT_TRUE(s.Switch1());
    EXPECT_TRUE(s.Switch13());
    EXPECT_TRUE(s.PharmacyCashStandAlone());
    EXPECT_TRUE(s.Switch101());
    EXPECT_TRUE(s.Switch200());
    EXPECT_TRUE(s.EnableDailyIncomeCashSalesByDispenser());
    EXPECT_TRUE(s.Switch207());
    EXPECT_FALSE(s.Switch11());
    EXPECT_FALSE(s.Switch201());
    EXPECT_FALSE(s.Switch205());
}

TEST_P(SwitchesTest, Switch26IsAlwaysOn) {
    // Expected true both with no row and with key 26 stored as 0, so no stored value turns it off.
    EXPECT_TRUE(loaded().Switch26());
    setPharmaSwitch(QStringLiteral("26"), 0);
    EXPECT_TRUE(loaded().Switch26());
}

TEST_P(SwitchesTest, ReloadingClearsKeysNoLongerOn) {
    setPharmaSwitch(QStringLiteral("9"), 1);
    clsPharmaSwitches s = loaded();
    ASSERT_TRUE(s.Switch9());
    db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch"));
    // The same object is reloaded after its rows are gone; Switch9 reading false shows Load resets
    // flags rather than only setting those it finds on.
    s.Load(db(), QString());
    EXPECT_FALSE(s.Switch9());
}

TEST_P(SwitchesTest, SiteForcedFlags) {
    // Stored as the text '0', so the table leaves the VAT flag off and only the site can turn it
    // on in the cases below.
    db().execute(QStringLiteral("INSERT INTO billing.tbHospitalInfo (ActivateCashierRegularVATDeduction) VALUES ('0')"));
    const clsPharmaSwitches s = loaded();
    struct Case { QString site; bool pnf; bool supplier; bool vat; };
    // Site matching is exact: lowercase "ruq", a trailing blank and a null site force nothing, and
    // each listed site forces only its own flag.
    const Case cases[] = {
        {QStringLiteral("TRAVU"), true, false, false},
        {QStringLiteral("BOSNEV"), false, true, false},
        {QStringLiteral("RUQ"), false, false, true},
        {QStringLiteral("ruq"), false, false, false},
        {QStringLiteral("TRAVU "), false, false, false},
        {QString(), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.DisplayPNFInCommunicationEntry(c.site), c.pnf) << c.site.toStdString();
        EXPECT_EQ(s.DisplaySupplierInCommunicationEntry(c.site), c.supplier) << c.site.toStdString();
        EXPECT_EQ(s.ActivateCashierRegularVATDeduction(c.site), c.vat) << c.site.toStdString();
    }
    // With keys 203 and 204 on, the PNF and supplier flags read true with no site, so each flag is
    // on through its key or through its site.
    setPharmaSwitch(QStringLiteral("203"), 1);
    setPharmaSwitch(QStringLiteral("204"), 1);
    const clsPharmaSwitches on = loaded();
    EXPECT_TRUE(on.DisplayPNFInCommunicationEntry(QString()));
    EXPECT_TRUE(on.DisplaySupplierInCommunicationEntry(QString()));
}

TEST_P(SwitchesTest, CashierVATDeductionNeedsTheTextOne) {
    struct Case { QVariant value; bool expected; };
    // Only the text "1" counts: "True", "0" and NULL all read off, as does a missing row.
    const Case cases[] = {{QStringLiteral("1"), true}, {QStringLiteral("True"), false},
                          {QStringLiteral("0"), false}, {QVariant(), false}};
    EXPECT_FALSE(loaded().ActivateCashierRegularVATDeduction(QString()));  // no row
    for (const Case& c : cases) {
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbHospitalInfo"));
        db().execute(QStringLiteral("INSERT INTO billing.tbHospitalInfo (ActivateCashierRegularVATDeduction) VALUES (?)"),
                     {c.value});
        EXPECT_EQ(loaded().ActivateCashierRegularVATDeduction(QString()), c.expected)
            << c.value.toString().toStdString();
    }
}

TEST_P(SwitchesTest, KelvarHospitalFromPatientData) {
    EXPECT_FALSE(loaded().IsKelvarHospital());  // no row
    struct Case { QVariant value; bool expected; };
    // The flag comes from Kelvarin in patient_data.tbHospitalInfo: 1 reads on, 0 and NULL read
    // off, and an empty table (checked just above) reads off too.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{QVariant(), false}}) {
        db().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
        db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Company, Kelvarin) VALUES ('H', ?)"),
                     {c.value});
        EXPECT_EQ(loaded().IsKelvarHospital(), c.expected) << c.value.toString().toStdString();
    }
}

// The two single-key readers keep their different truth rules.
TEST_P(SwitchesTest, SingleKeyReadersAndTheirTruthRules) {
    struct Case { QVariant value; bool pharma; bool inventory; };
    // The two readers differ on purpose: the pharmacy reader treats any non-zero value as on, 2
    // and -1 included, while the inventory reader accepts only 1.
    const Case cases[] = {
        {1, true, true},
        {2, true, false},
        {-1, true, false},
        {0, false, false},
    };
    EXPECT_FALSE(GetPharmaSwitch(db(), QStringLiteral("22")));
    EXPECT_FALSE(GetInvSwitch(db(), QStringLiteral("89")));
    for (const Case& c : cases) {
        setPharmaSwitch(QStringLiteral("22"), c.value);
        setInvSwitch(QStringLiteral("89"), c.value);
        EXPECT_EQ(GetPharmaSwitch(db(), QStringLiteral("22")), c.pharma) << c.value.toInt();
        EXPECT_EQ(GetInvSwitch(db(), QStringLiteral("89")), c.inventory) << c.value.toInt();
    }
    // A NULL value reads off, and none of the reads in this test may show a message box.
    setPharmaSwitch(QStringLiteral("22"), QVariant());
    EXPECT_FALSE(GetPharmaSwitch(db(), QStringLiteral("22")));
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_P(SwitchesTest, LoadSwitchesCachesTheInventoryFlagsAndTheObject) {
    setInvSwitch(QStringLiteral("106"), 1);
    setInvSwitch(QStringLiteral("104"), 1);
    setPharmaSwitch(QStringLiteral("16"), 1);
    // LoadSwitches fills the inventory globals and gPharmaSwitches once; with 106 and 104 on, two
    // of the three inventory globals read true and gInvSwitchVAPrice stays false.
    LoadSwitches(db(), QStringLiteral("DEMO"));
    EXPECT_TRUE(gInvSwitchVATExemptItems);
    EXPECT_FALSE(gInvSwitchVAPrice);
    EXPECT_TRUE(gInvSwitchHMOMarkupPrice);
    EXPECT_TRUE(gPharmaSwitches.Switch16());
    // Cached: a later change is not seen until the next start.
    setPharmaSwitch(QStringLiteral("16"), 0);
    EXPECT_TRUE(gPharmaSwitches.Switch16());
    // The direct reader sees the new 0 while the cached object keeps the value loaded earlier.
    EXPECT_FALSE(GetPharmaSwitch(db(), QStringLiteral("16")));
}

QX_ON_BOTH_ENGINES(SwitchesTest);

class SwitchFailureTest : public ShellTest {};

TEST_P(SwitchFailureTest, InventorySwitchErrorIsShownAndReadsOff) {
    // With tbInvSwitch gone the read fails; it must return false and show exactly one critical box
    // whose text starts with the generic error line.
    db().executeScript(QStringLiteral("DROP TABLE tbInvSwitch"));
    EXPECT_FALSE(GetInvSwitch(db(), QStringLiteral("110")));
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_TRUE(platform.messages->last().text.startsWith(
        QStringLiteral("An error has occured. Please contact IT Personnel for assistance.\n")));
    EXPECT_EQ(platform.messages->last().icon(), vbCritical);
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Quillax"));
}

TEST_P(SwitchFailureTest, ErrorInsideLoadKeepsWhatWasReadAndGoesOn) {
    setPharmaSwitch(QStringLiteral("5"), 1);
    db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Company, Kelvarin) VALUES ('H', 1)"));
    // Only billing.tbHospitalInfo is dropped. Key 5, read earlier, stays on, while
    // IsKelvarHospital is expected off even though its row holds 1. LoadSwitches still returns
    // after showing a single box.
    db().executeScript(QStringLiteral("DROP TABLE billing.tbHospitalInfo"));
    LoadSwitches(db(), QString());
    EXPECT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_TRUE(gPharmaSwitches.Switch5());
    EXPECT_FALSE(gPharmaSwitches.IsKelvarHospital());
}

QX_ON_BOTH_ENGINES(SwitchFailureTest);

} // namespace
