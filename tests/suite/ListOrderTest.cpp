// Lists come out in one order on both engines: by code point, whatever locale the PostgreSQL
// cluster sorts its own text by (the test cluster sorts by a language's rules).
#include "ScriptedPlatform.h"
#include "SuiteFixture.h"
#include "suite/DrugPickerList.h"
#include "suite/PickListDialog.h"

#include <QPushButton>
#include <QTableWidget>

using namespace qx;
using namespace qx::test;
using namespace qx::suite;

namespace {

// Mixed case, accents and a leading blank, in the order SQLite gives them.
const QStringList kCodePointOrder{QStringLiteral(" Zinc"),   QStringLiteral("AMOXICILLIN"), QStringLiteral("Ab"),
                                  QStringLiteral("Eclair"),  QStringLiteral("Name"),        QStringLiteral("Zinc"),
                                  QStringLiteral("a-b"),     QStringLiteral("ab"),          QStringLiteral("amoxicillin"),
                                  QStringLiteral("eclair"),  QStringLiteral("\u00c9clair"), QStringLiteral("\u00d1ame")};

class ListOrderTest : public DbTest {
protected:
    // Catalogue rows, as the suite's item master keeps them, stored out of order.
    void addItems() {
        for (int i = 0; i < kCodePointOrder.size(); ++i) {
            const int n = (i * 5) % kCodePointOrder.size();  // 5 and 12 share no factor: every name once
            const QString code = QStringLiteral("X%1").arg(n, 2, 10, QLatin1Char('0'));
            db().execute(QStringLiteral("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES (?, ?)"),
                         {QStringLiteral("G") + code, kCodePointOrder[n]});
            db().execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, GenericID, ItemStatus) "
                                        "VALUES (?, ?, 'TABLET', ?, 0)"),
                         {code, kCodePointOrder[n], QStringLiteral("G") + code});
        }
    }
    // The names a picker lists, in its order, from column `column` of its grid.
    QStringList listed(DrugPickerList& picker, int column) {
        QStringList names;
        platform.modal->onNextShow([&](QWidget& w) {
            auto& d = dynamic_cast<PickListDialog&>(w);
            for (int r = 0; r < d.rowCount(); ++r)
                names << d.grdList->item(r, column)->text();
            d.cmdCancel->click();
        });
        picker.ShowList();
        return names;
    }
    ScriptedPlatform platform;
};

TEST_P(ListOrderTest, PickersListNamesByCodePointOnBothEngines) {
    if (GetParam() == Engine::PostgreSQL) {
        ASSERT_TRUE(db().query(QStringLiteral("SELECT 'a' < 'B' AS languageOrder")).value(0).toBool())
            << "the cluster sorts by code point itself, so this test would show nothing";
    }
    addItems();
    auto brands = connected<DrugPickerList>(db(), DrugPickerList::By::Brand);
    auto generics = connected<DrugPickerList>(db(), DrugPickerList::By::Generic);
    const QString expected = kCodePointOrder.join(u'|');
    EXPECT_EQ(listed(*brands, 1).join(u'|'), expected);
    EXPECT_EQ(listed(*generics, 1).join(u'|'), expected);
}

} // namespace

QX_ON_BOTH_ENGINES(ListOrderTest);
