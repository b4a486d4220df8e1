/*
 * Shared fixture for the take-home screen tests. SetUp resets the global session state, then logs
 * employee 1234 in at location 20 with pharmacy rights. It wires patient, drug and doctor
 * components over the test database and registers scripted doctor and drug pickers. It then marks
 * the hospital as Kelvarin, loads the switches and admits patient 1001 to station 3F. Tests add
 * lines with takeHome before calling open() or load(), which build a new screen each time. They
 * read results through cell, column and lastMessage. TearDown destroys the screen before resetting
 * the globals.
 */
#pragma once
#include "Builders.h"
#include "ScriptedPickers.h"
#include "ScriptedPlatform.h"
#include "TakeHomeLine.h"
#include "TestDatabase.h"
#include "charging/ChargeGrid.h"
#include "charging/ChargeGridNavigation.h"
#include "components/Clinicians.h"
#include "platform/FlexGrid.h"
#include "platform/WidgetInput.h"
#include "prescriptions/frmCommEntryPres.h"
#include "shell/HospitalSettings.h"
#include "shell/ScriptedSuite.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/WindowOpeners.h"
#include "shell/frmShift.h"
#include "suite/CliniciansDoctor.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/InpatientFilePatient.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace qx::test {

// The doctor picker: answers its one scripted code and records the text it was opened with.
class ScriptedDoctorPicker : public Clinicians::DoctorList {
public:
    // Connecting always succeeds, so no doctor database is needed.
    bool InitConnection(const QString&) override { return true; }
    // Each search text is recorded, and the one scripted code is returned every time. An empty
    // answer means nothing was picked.
    QString ShowList(const QString& text) override {
        calls << text;
        return answer;
    }
    QString answer;
    QStringList calls;
};

// The take-home screen over a fresh database at a Kelvar hospital: an employee logged in at the
// main pharmacy, our own patient, drug and doctor components, one admitted patient (1001 in
// station 3F) with no take-home lines yet.
class frmCommEntryPresTest : public DbTest {
protected:
    void SetUp() override {
        // Globals are reset before the base SetUp, so nothing set by an earlier test reaches this
        // one.
        resetAll();
        DbTest::SetUp();
        if (IsSkipped())
            return;
        login = std::make_shared<ScriptedCurrentUser>(db());
        // The scripted user is shown as logged in before being registered as the current user.
        login->ShowMain();
        gComponents.gCurrentUser = login;
        gEmployeeCode = QStringLiteral("1234");
        savePharmacyRights(db(), gEmployeeCode, QStringLiteral("111111111"));
        // Location "20" is the location the Kelvar chooser is first shown with, and the one
        // setPrices updates.
        gLocationID = QStringLiteral("20");
        // The provider hands each component the fixture's own connection on every call.
        const ConnectionProvider provider = [this] { return &db(); };
        auto patient = std::make_shared<suite::InpatientFilePatient>(provider);
        auto drug = std::make_shared<suite::DrugCatalogComponent>(provider);
        auto doctor = std::make_shared<suite::CliniciansDoctor>(provider);
        // Each ASSERT stops SetUp as soon as a component fails to connect.
        ASSERT_TRUE(patient->InitConnect(db().connectionString()));
        ASSERT_TRUE(drug->InitConnect(db().connectionString()));
        ASSERT_TRUE(doctor->InitConnection(db().connectionString()));
        gComponents.gPatient = patient;
        gComponents.gDrug = drug;
        gComponents.gDoctor = doctor;
        gComponents.gDoctorList = doctors;
        gComponents.gDrugList = picker;
        // Hospital info is cleared first, so exactly one row, with Kelvarin set, remains.
        db().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
        db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Kelvarin) VALUES (1)"));
        gPharmaSwitches.Load(db(), gSiteCode);
        addAdmittedPatient(db());
    }
    void TearDown() override {
        // The screen is destroyed first, while the session and components it was opened with are
        // still in place.
        form.reset();
        resetAll();
        DbTest::TearDown();
    }
    static void resetAll() {
        resetSession();
        resetHospitalSettings();
        resetSwitches();
        ClearWindowOpeners();
        gLocationID.clear();
    }

    // The screen loaded as its opener loads it: station and patient set, then the load.
    frmCommEntryPres& load(const QString& patientId = QStringLiteral("1001"),
                           const QString& station = QStringLiteral("3F")) {
        // Each call replaces the previous screen, so a case loop gets a fresh screen every time.
        form = std::make_unique<frmCommEntryPres>();
        // The station and patient must be set before Form_Load, which loads the lines for them.
        form->setRequestedStationID(station);
        form->setPatientID(patientId);
        form->Form_Load();
        return *form;
    }
    frmCommEntryPres& open(const QString& patientId = QStringLiteral("1001")) {
        load(patientId);
        // open() loads the screen and then shows and activates it, which is what tests that drive
        // keys and focus need.
        showActive(form.get());
        return *form;
    }
    void takeHome(const TakeHomeLine& line, const QString& admission = QStringLiteral("1001")) {
        // The line is filed under the given admission on the default day of addTakeHomeLine.
        addTakeHomeLine(db(), line, admission);
    }
    // Selling price, average cost and rates of an item at the main pharmacy.
    void setPrices(const QString& item, double in, double averageCost, double rateA, double markupIn, double rateB) {
        // Only the location 20 rows of tbInvent change. The average cost is stored once per item
        // in tbInvMaster.
        db().execute(QStringLiteral("UPDATE tbInvent SET SellingPriceIn = ?, RateA = ?, MarkupIn = ?, RateB = ? "
                                    "WHERE ItemID = ? AND LocationID = '20'"),
                     {in, rateA, markupIn, rateB, item});
        db().execute(QStringLiteral("UPDATE tbInvMaster SET AverageCost = ? WHERE ItemID = ?"), {averageCost, item});
    }
    void setRoomMarkUp(double markUp) {
        // Room class A is deleted and inserted again, so exactly one row, with the given markup,
        // remains.
        db().execute(QStringLiteral("DELETE FROM build_file.tbCoRoomClass WHERE RoomClassID = 'A'"));
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoRoomClass (RoomClassID, RoomClass, MarkUp) "
                                    "VALUES ('A', 'SUITE', ?)"),
                     {markUp});
    }
    QString cell(int row, int col) const { return form->flexMSEntry->textMatrix(row, col); }
    // Rows start at 1, which skips the header row 0.
    QStringList column(int col) const {
        QStringList texts;
        for (int row = 1; row < form->flexMSEntry->rows(); ++row)
            texts << cell(row, col);
        return texts;
    }
    QString lastMessage() const {
        // When no box has been shown, the result is an empty string.
        return platform.messages->boxes().empty() ? QString() : platform.messages->last().text;
    }

    // The platform answers message boxes and modal dialogs from the script and records them.
    ScriptedPlatform platform;
    std::shared_ptr<ScriptedCurrentUser> login;
    std::shared_ptr<ScriptedDoctorPicker> doctors = std::make_shared<ScriptedDoctorPicker>();
    std::shared_ptr<ScriptedDrugPicker> picker = std::make_shared<ScriptedDrugPicker>();
    std::unique_ptr<frmCommEntryPres> form;
};

using P = frmCommEntryPres;

} // namespace qx::test
