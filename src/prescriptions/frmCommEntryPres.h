#pragma once
#include "charging/RequestLineStates.h"
#include "charging/RequestRowTests.h"
#include "charging/AdmissionRequestWindow.h"
#include "platform/Colors.h"
#include <QStringList>

class QGroupBox;
class QPushButton;
class QCheckBox;

namespace qx {

class ColorLegend;
struct ChargeGridConfig;
struct ItemCodeRequest;
struct RequestScreenGrid;
struct SeniorDiscountLine;

// "Communication File Entry" for take-home prescriptions: one admitted patient's pending
// take-home lines with stock and prices, issued, substituted or cancelled line by line. One
// instance serves every opening; each showing loads the window afresh from the properties its
// caller set, and every way out unloads it.
class frmCommEntryPres : public AdmissionRequestWindow {
    Q_OBJECT
public:
    enum Column {
        kColCode = 1, kColDescription = 2, kColDosage = 3, kColRequested = 4, kColIssued = 5, kColStock = 6,
        kColAmount = 7, kColRemarks = 8, kColSellPriceIn = 9, kColRequestNumber = 10, kColSCDiscount = 11,
        kColNurse = 12, kColRequestDate = 13, kColMark = 14, kColOldAmount = 15, kColRequestedCode = 16,
        kColGenericMark = 17, kColGenericRequest = 19, kColPriceOut = 20, kColPriceTaken = 21, kColLogChoice = 23,
        kColFixedCharge = 24, kColPosted = 25, kColBarCode = 26, kColScanned = 27,
    };
    static constexpr int kCols = 28;
    static constexpr int kLastFixedPriceCol = 23;    // the fixed-price mark paints columns 1 to this one
    static constexpr int kLastNonMedicareCol = 19;   // the non-medicare background, columns 1 to this one
    static constexpr int kDesignWidth = 15300;  // twips
    static constexpr int kDesignHeight = 9600;
    static constexpr int kGridWidth = 14820;

    explicit frmCommEntryPres(QWidget* parent = nullptr);
    ~frmCommEntryPres() override;
    static frmCommEntryPres& Default();

    // ---- Public properties (kept between openings; the others are the request screens') ----
    bool isHomeMed() const { return isHomeMed_; }
    void setisHomeMed(bool value) { isHomeMed_ = value; }

    // ---- Loading (frmCommEntryPresLoad.cpp) ----
    void Form_Load();
    // False when the screen was asked for a patient the admitted-patient record does not hold
    // (an out-patient's take-home list row): it has nothing to fill and is not shown.
    bool patientLoaded() const { return patientLoaded_; }
    static ChargeGridConfig gridConfig();

    // ---- Lines, states, markers (frmCommEntryPresLines.cpp) ----
    // The total of the Amount column, "###0.00".
    QString TotalCharges() const;
    bool BlankRow(int intRow) const;
    bool CanSaveRow(int intRow) const;
    bool canSave() const override;
    bool IsMedicareItem(const QString& ItemID);
    void Mark_FixedPrice();
    void MarkAntiBiotic();
    void LoadListProfile(const QString& strIDNum, const QString& strItemID, int intRow);
    void Form_Activate();
    void cmdCancel_Click();
    void cmdDocCode_Click();
    void txtDocCode_KeyPress(int& keyAscii);
    void cmdPosted_Click();

    // ---- Saving and printing (frmCommEntryPresSave.cpp) ----
    // "&Save": the checks, then the lines posted in passes of MaximumReceiptEntry lines, each
    // under its own charge slip, all in one transaction; the screen closes.
    void cmdSave_Click();
    // The print command: the save with a slip printed per pass, then (Kelvar hospitals) the
    // doctor's prescription, whether or not the save posted; then the screen closes.
    void cmdPrintSave_Click();
    void cmdPinrtPresSave_Click();
    // Prints "ChargeSlip.rpt" of the slip number in its copies, straight to the printer.
    void PrintChargeSlip(const QString& slipNumber);
    // The first saveable, not cancelled line whose drug is inactive; 0 when none.
    int InactiveDrugs();
    // ---- Doctor's prescription (frmCommEntryPresSave.cpp) ----
    void cmdPrintPrescription_Click();
    bool saveValidated() const { return saveValidated_; }

    // ---- Grid and editor ----
    void flexMSEntry_EnterCell();
    void flexMSEntry_GotFocus();
    // The senior-citizen mark (pointer over column 11) or the price override (current column 7),
    // as a double click or Space in the grid asks.
    void flexMSEntry_DblClick(int mouseCol);

    // ---- Item entry (frmCommEntryPresEntry.cpp) ----
    // Enter or a double click in the editor: the issued quantity on its column, else the look-up.
    void txtEntry_DblClick();
    // The "..." action: the item (or the barcode check) on the code column, the dosage on its own.
    void cmdEntry_Click();
    // Where this grid keeps what the shared row tests read.
    static RequestRowColumns rowColumns();

    // ---- Controls of this screen (rebuilt at every load) ----
    // The list of requests under this screen's own name.
    FlexGrid* flexMSEntry = nullptr;
    QCheckBox* chkSenior = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    ColorLegend* Frame4 = nullptr;
    QPushButton* cmdPrintPrescription = nullptr;
    QPushButton* cmdPinrtPresSave = nullptr;

    bool isSeniorPatient() const { return senior_; }
    bool entriesSaved() const { return entriesSaved_; }

protected:
    bool event(QEvent* event) override;
    bool hasUnsavedEntries() const override;

private:
    void buildForm();
    void buildHeader();
    void buildLowerPanels();
    void connectGridEvents();
    void layOutGrid();
    bool loadPatient();
    void loadPendingLines();
    void priceLoadedLine(int row, const Recordset& lines, int index);
    RequestLineActions lineActions();
    // The steps this screen shares with the request screens, over its own columns and controls.
    RequestScreenGrid requestGrid();
    // ---- Item entry (frmCommEntryPresEntry.cpp) ----
    QString pickedCode(const QString& text);
    void enterItemCode(int row);
    // Resolves the code and fills the line with the found, active item; false when refused.
    bool takeItem(int row, const ItemCodeRequest& request);
    // Code, description, stock and the take-home prices of the drug component's current item.
    void writeItem(int row);
    void priceLine(int row);
    // writeItem, with the out-patient price, the expected barcode and the amount.
    void fillLine(int row);
    void checkBarcode();
    // ---- Issued quantity (frmCommEntryPresQuantity.cpp) ----
    SeniorDiscountLine seniorLine(int row) const;
    void commitIssuedQuantity(int row, const QString& typed);
    // The over-stock prompt's "Find Substitute Drug": false abandons the commit.
    bool findSubstitute(int row);
    // ---- Saving (frmCommEntryPresSave.cpp) ----
    // True when the save got past its checks and its posting committed.
    bool saveDispensing();
    // The prescription Print/Save prints after its save: a failure after slips were posted is told
    // as theirs, and the screen closes either way. CancelledForm is cleared only when some
    // prescription printed.
    void printPrescriptionAfterSave();
    void connectSaveButtons();

    bool isHomeMed_ = false;
    bool patientLoaded_ = false;
    bool senior_ = false;
    bool entriesSaved_ = false;
    bool printRequested_ = false;
    bool printAfterSave_ = false;
    bool saveValidated_ = false;
    QStringList postedSlips_;  // the slips the last save posted
};

} // namespace qx
