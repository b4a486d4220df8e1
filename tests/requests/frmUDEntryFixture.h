#pragma once
#include "Builders.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "UnitDoseRequest.h"
#include "charging/ChargeGrid.h"
#include "platform/CellEditor.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "requests/unitdose/frmUDEntry.h"
#include "shell/HospitalSettings.h"
#include "shell/LoggedInFixture.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/frmShift.h"
#include "shell/WindowOpeners.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/InpatientFilePatient.h"
#include "suite/ScreenPosting.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx::test {

// The unit-dose screen over a fresh database: an employee logged in at the main pharmacy, our own
// patient and drug components, one admitted patient (1001 in station 3F) and an oral item with
// stock and prices, with no request yet.
class frmUDEntryTest : public LoggedInTestOn<DbTest> {
protected:
    void SetUp() override {
        LoggedInTestOn::SetUp();
        if (IsSkipped())
            return;
        gEmployeeCode = QStringLiteral("1234");
        savePharmacyRights(db(), gEmployeeCode, QStringLiteral("111111111"));
        gLocationID = QStringLiteral("20");
        const ConnectionProvider provider = [this] { return &db(); };
        auto patient = std::make_shared<suite::InpatientFilePatient>(provider);
        auto drug = std::make_shared<suite::DrugCatalogComponent>(provider);
        ASSERT_TRUE(patient->InitConnect(db().connectionString()));
        ASSERT_TRUE(drug->InitConnect(db().connectionString()));
        gComponents.gPatient = patient;
        gComponents.gDrug = drug;
        addAdmittedPatient(db());
        addItem(db());
        setRoute(QStringLiteral("PARA500"), QStringLiteral("O"));
    }
    void TearDown() override {
        form.reset();
        LoggedInTestOn::TearDown();
    }
    void resetProgramState() override {
        LoggedInTestOn::resetProgramState();
        ClearWindowOpeners();
        gLocationID.clear();
    }

    void unitDose(const UnitDoseSpec& r) { addUnitDoseRequest(db(), r); }
    void setRoute(const QString& item, const QVariant& route) { setItemRoute(db(), item, route); }
    // An issue of the item to the patient, posted as the screens post it, at the given time (now
    // by default).
    void issue(const QString& item, const QString& idNum = QStringLiteral("1001"), QDateTime when = {}) {
        postAsTheScreensDo(gComponents.gDrug->Drug(),
                           {.hospNum = QStringLiteral("H000001"), .idNum = idNum, .itemId = item,
                            .when = when.isValid() ? when : db().serverNow(), .slip = QStringLiteral("00000077"),
                            .quantity = 2, .amount = 10.5, .remarks = QStringLiteral("ISSUED")});
    }

    // The screen opened as its caller opens it: the patient set, then the opening.
    frmUDEntry& open(const QString& patientId = QStringLiteral("1001")) {
        form = std::make_unique<frmUDEntry>();
        form->setPatientID(patientId);
        form->Form_Load();
        return *form;
    }
    QString cell(int row, int col) const { return form->flexMSEntry->textMatrix(row, col); }
    QStringList line(int row) const {
        QStringList texts;
        for (int col = 0; col < frmUDEntry::kCols; ++col)
            texts << cell(row, col);
        return texts;
    }

    ScriptedPlatform platform;
    std::unique_ptr<frmUDEntry> form;
};

} // namespace qx::test
