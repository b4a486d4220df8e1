// The posted lists' find box after a find: whatever is typed into it, the flags and prints
// address the patient listed, and the box left returns to that patient.
#include "PostedListFixture.h"
#include "ScriptedPickers.h"
#include "platform/WidgetInput.h"
#include "returns/frmListPosted.h"
#include "returns/frmListPostedCash.h"
#include "returns/frmListPostedOP.h"
#include "suite/OutpatientFileOPDPatient.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx::test {
namespace {

// Admissions 1001 and 1002, visits 5001A and 5002A, each with an issued line.
class PostedListIdentityTest : public PostedListTest {
protected:
    void SetUp() override {
        PostedListTest::SetUp();
        if (IsSkipped())
            return;
        auto visitFile = std::make_shared<suite::OutpatientFileOPDPatient>([this] { return &db(); });
        ASSERT_TRUE(visitFile->InitConnection(db().connectionString()));
        gComponents.gOPDPatient = visitFile;
        gComponents.gOPDList = visits;
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                                  .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("SANTOS")}});
        addOutPatientVisit(db(), {.idNum = QStringLiteral("5001A")});
        addOutPatientVisit(db(), {.idNum = QStringLiteral("5002A"),
                                  .person = {.hospNum = QStringLiteral("H000102"), .lastName = QStringLiteral("SANTOS")}});
        post({.amount = 100});
        post({.idNum = QStringLiteral("5001A"), .hospNum = QStringLiteral("H000101"), .refNum = QStringLiteral("OS0001"),
              .amount = 100});
    }
    int storedFlag(const QString& table, const QString& id) {
        return db().query(QStringLiteral("SELECT COALESCE(PharmaSeniorDiscounted, 0) FROM patient_data.%1 WHERE IDNum = ?")
                              .arg(table),
                          {id})
            .value(0)
            .toInt();
    }

    std::shared_ptr<PickedRosterVisit> visits = std::make_shared<PickedRosterVisit>();
};

TEST_P(PostedListIdentityTest, FlagsAndPrintsAddressTheListedPatientWhateverTheBoxHolds) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<PostedList>()> open;
        const char* listed;
        const char* typed;  // another patient's id, typed over after the find
        const char* flagTable;
    };
    const auto cashList = [](int kind) {
        return [kind] {
            auto list = std::make_unique<frmListPostedCash>();
            list->optType(kind)->setChecked(true);
            return std::unique_ptr<PostedList>(std::move(list));
        };
    };
    const Case cases[] = {
        {"admissions", [] { return std::unique_ptr<PostedList>(std::make_unique<frmListPosted>()); }, "1001", "1002",
         "tbPatient"},
        {"visits", [] { return std::unique_ptr<PostedList>(std::make_unique<frmListPostedOP>()); }, "5001A", "5002A",
         "tbOutPatient"},
        {"cash sales of an admission", cashList(1), "1001", "1002", "tbPatient"},
        {"cash sales of a visit", cashList(2), "5001A", "5002A", "tbOutPatient"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PostedList> form = c.open();
        db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET PharmaSeniorDiscounted = 0"));
        db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET PharmaSeniorDiscounted = 0"));
        form->Form_Load();
        showActive(form.get());
        form->txtFind->setFocus();
        typeText(form->txtFind, QString::fromLatin1(c.listed));
        pressKey(form->txtFind, Qt::Key_Return, QStringLiteral("\r"));
        ASSERT_EQ(form->listedPatient(), c.listed);

        // Typed over with the focus still in the box: the senior box and the list print by their
        // access keys address the listed patient.
        form->txtFind->setFocus();
        form->txtFind->selectAll();
        typeText(form->txtFind, QString::fromLatin1(c.typed));
        form->chkSenior->click();
        EXPECT_EQ(storedFlag(QString::fromLatin1(c.flagTable), QString::fromLatin1(c.listed)), 1);
        EXPECT_EQ(storedFlag(QString::fromLatin1(c.flagTable), QString::fromLatin1(c.typed)), 0);
        form->cdmPrintPosted->click();
        EXPECT_EQ(ReportWindow().AdmNum(), c.listed);

        // Left for the list, the box shows the listed patient again.
        form->txtFind->setFocus();
        form->flexMSHList->setFocus();
        EXPECT_EQ(form->txtFind->text(), c.listed);
        EXPECT_EQ(form->listedPatient(), c.listed);
    }
}

QX_ON_BOTH_ENGINES(PostedListIdentityTest);

} // namespace
} // namespace qx::test
