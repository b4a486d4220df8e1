#include "TestDatabase.h"
#include "RequestServingFixture.h"

#include "../platform/report/ReportTestSupport.h"
#include "returns/frmListPosted.h"

#include <QRegularExpression>

namespace qx::test {
namespace {

// The slips of served requests as printed, every header field filled from what the save posted:
// the in-patient slip, its reprint from the posted list and the out-patient slip.
class ServedSlipGoldenTest : public RequestServingTest {
protected:
    void SetUp() override {
        RequestServingTest::SetUp();
        if (!ready())
            return;
        db().pinClock(morningPrintMoment());
        gHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
        gHospitalAddress = QStringLiteral("1 MAIN ST");
        // A fixed age: the birthday 56 years before the server's day.
        db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET BirthDate = ?"),
                     {QDateTime(db().serverNow().date().addYears(-56), QTime(0, 0))});
        // Both stays charged to a company; the serving employee has a name to print.
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class) "
                                    "VALUES ('ACME', 'ACME CORP.', 'C')"));
        db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET AccountNum = 'ACME'"));
        db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET AccountNum = 'ACME'"));
        AsDatabaseOwner(db(), [&](Connection& owner) {
            owner.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, FirstName, LastName) "
                                         "VALUES ('1234', 'JOSE', 'REYES')"));
        });
        printToFiles();
        ASSERT_TRUE(installShippedReport(platform.folders->program, QStringLiteral("ChargeSlip1.rpt")));
    }

    // The one print-out made since the last call, today's date (and a time after it) shown as <today>.
    QString nextPrintOut() {
        const QStringList jobs = printJobs();
        EXPECT_EQ(jobs.size(), 1);
        if (jobs.isEmpty())
            return QString();
        QString text = jobGoldenText(jobs.first());
        clearPrintJobs();
        const QString today = QRegularExpression::escape(db().serverNow().date().toString(QStringLiteral("MM/dd/yyyy")));
        text.replace(QRegularExpression(today + QStringLiteral("( \\d\\d:\\d\\d(:\\d\\d)?( [AP]M)?)?")),
                     QStringLiteral("<today>"));
        return text;
    }
    static void expectSlip(const char* golden, const QString& printed) {
        report::test::expectGolden(QStringLiteral("../../../requests/golden/") + QString::fromLatin1(golden), printed);
    }

    // Serves both patients and reprints the in-patient slip with the clock held at `moment`.
    void serveAndReprintAt(const QDateTime& moment) {
        db().pinClock(moment);
        ServedScreen inpatient = open(true);
        inpatient.press(inpatient.printSave());
        expectSlip("ServedChargeSlip.txt", nextPrintOut());

        // The reprint of that slip from the posted list: the slip's own date, the request's time.
        auto posted = std::make_unique<frmListPosted>();
        posted->setIDNum(QStringLiteral("1001"));
        posted->Form_Load();
        posted->show();
        int issued = 0;
        for (int row = 1; row < posted->flexMSHList->rows() && !issued; ++row)
            if (posted->flexMSHList->textMatrix(row, 5) == QLatin1String("Issued"))
                issued = row;
        ASSERT_GT(issued, 0);
        posted->flexMSHList->setRow(issued);
        posted->cmdPrint->click();
        expectSlip("ServedChargeSlipReprint.txt", nextPrintOut());
        posted->close();

        ServedScreen outpatient = open(false);
        outpatient.press(outpatient.printSave());
        expectSlip("ServedOPDChargeSlip.txt", nextPrintOut());
    }
};

// The same golden files whatever the hour: a slip printed in the afternoon lays out as one printed
// in the morning once its date and time are masked.
TEST_P(ServedSlipGoldenTest, ServedSlipsAndTheReprintPrintEveryFieldAsPostedInTheMorning) {
    serveAndReprintAt(morningPrintMoment());
}

TEST_P(ServedSlipGoldenTest, ServedSlipsAndTheReprintPrintEveryFieldAsPostedInTheAfternoon) {
    serveAndReprintAt(afternoonPrintMoment());
}

} // namespace

QX_ON_BOTH_ENGINES(ServedSlipGoldenTest);
} // namespace qx::test
