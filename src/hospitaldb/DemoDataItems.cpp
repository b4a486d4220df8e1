// Demo data: the item master, stock and prices at the two pharmacies, and stock-card history.
#include "hospitaldb/Schema.h"

#include <cmath>

namespace qx::hospitaldb {
namespace {

// One catalogue entry. Its cost drives every price and amount written below, and its two on-hand
// counts become the stock rows at the two locations.
struct Item {
    const char* name;
    const char* desc;
    const char* cls;
    const char* unit;
    // Stored as both average and list cost. Prices in and out are 1.30 and 1.20 times it, and the
    // markups in and out are 1.40 and 1.35 times it.
    double cost;
    // Today's stock at the main pharmacy. The stock-card history is built so that its running
    // balance ends here.
    int onHandMain;      // location "20"
    int onHandSatellite; // location "186"
    // This is the critical level at the main pharmacy. The satellite row gets a quarter of it by
    // integer division, so 150 becomes 37.
    int minStock;
};

// Generic names only. A few items sit at or below their critical level at the main pharmacy.
const Item kItems[] = {
    {"PARACETAMOL", "500 MG TABLET", "C02", "TAB", 0.85, 1200, 300, 200},
    {"AMOXICILLIN", "500 MG CAPSULE", "C01", "CAP", 3.20, 800, 200, 150},
    {"CEFUROXIME", "500 MG TABLET", "C01", "TAB", 18.75, 240, 60, 50},
    {"AZITHROMYCIN", "500 MG TABLET", "C01", "TAB", 32.50, 30, 20, 40},
    {"CIPROFLOXACIN", "500 MG TABLET", "C01", "TAB", 6.40, 300, 80, 60},
    {"METFORMIN", "500 MG TABLET", "C03", "TAB", 1.90, 900, 250, 150},
    {"AMLODIPINE", "5 MG TABLET", "C03", "TAB", 2.35, 700, 150, 120},
    {"LOSARTAN", "50 MG TABLET", "C03", "TAB", 4.10, 650, 150, 120},
    {"ATORVASTATIN", "20 MG TABLET", "C03", "TAB", 7.80, 400, 100, 80},
    {"OMEPRAZOLE", "20 MG CAPSULE", "C02", "CAP", 3.60, 500, 120, 100},
    {"SALBUTAMOL", "2 MG TABLET", "C07", "TAB", 1.15, 350, 90, 60},
    {"CETIRIZINE", "10 MG TABLET", "C07", "TAB", 1.40, 420, 100, 80},
    {"IBUPROFEN", "400 MG TABLET", "C02", "TAB", 1.75, 600, 150, 100},
    {"MEFENAMIC ACID", "500 MG CAPSULE", "C02", "CAP", 1.60, 550, 150, 100},
    {"ASCORBIC ACID", "500 MG TABLET", "C06", "TAB", 0.95, 1000, 300, 150},
    {"FERROUS SULFATE", "325 MG TABLET", "C06", "TAB", 0.70, 800, 200, 100},
    {"FOLIC ACID", "5 MG TABLET", "C06", "TAB", 0.55, 600, 150, 100},
    {"METOPROLOL", "50 MG TABLET", "C03", "TAB", 2.80, 450, 100, 80},
    {"FUROSEMIDE", "40 MG TABLET", "C03", "TAB", 1.25, 8, 40, 60},
    {"CLOPIDOGREL", "75 MG TABLET", "C03", "TAB", 9.50, 300, 80, 60},
    {"GLICLAZIDE", "80 MG TABLET", "C03", "TAB", 3.30, 350, 90, 60},
    {"CEFTRIAXONE", "1 G VIAL", "C01", "VIAL", 85.00, 120, 30, 30},
    {"AMPICILLIN", "500 MG VIAL", "C01", "VIAL", 28.00, 90, 20, 25},
    {"METRONIDAZOLE", "500 MG/100 ML IV", "C01", "BOT", 45.00, 60, 15, 20},
    {"RANITIDINE", "50 MG/2 ML AMPULE", "C02", "AMP", 14.50, 150, 40, 30},
    {"DEXAMETHASONE", "4 MG/ML AMPULE", "C07", "AMP", 12.25, 140, 30, 30},
    {"HYDROCORTISONE", "100 MG VIAL", "C07", "VIAL", 65.00, 45, 10, 15},
    {"INSULIN REGULAR", "100 IU/ML 10 ML VIAL", "C03", "VIAL", 420.00, 25, 5, 10},
    {"HEPARIN", "5,000 IU/ML 5 ML VIAL", "C03", "VIAL", 310.00, 20, 5, 20},
    {"SODIUM CHLORIDE", "0.9% 1 L IV SOLUTION", "C05", "BOT", 55.00, 200, 40, 50},
    {"DEXTROSE 5% IN LACTATED RINGER'S", "1 L IV SOLUTION", "C05", "BOT", 62.00, 180, 40, 50},
    {"LACTATED RINGER'S", "1 L IV SOLUTION", "C05", "BOT", 58.00, 160, 40, 50},
    {"MORPHINE SULFATE", "10 MG/ML AMPULE", "C04", "AMP", 95.00, 40, 0, 10},
    {"TRAMADOL", "50 MG CAPSULE", "C04", "CAP", 8.90, 200, 0, 40},
    {"DIAZEPAM", "5 MG TABLET", "C04", "TAB", 4.50, 150, 0, 30},
    {"ORAL REHYDRATION SALTS", "20.5 G SACHET", "C06", "SACH", 6.00, 300, 80, 60},
    {"LAGUNDI", "600 MG TABLET", "C07", "TAB", 2.10, 400, 100, 80},
    {"MULTIVITAMINS", "60 ML SYRUP", "C06", "BOT", 48.00, 90, 25, 20},
    {"SALBUTAMOL", "2.5 MG/2.5 ML NEBULE", "C07", "NEB", 16.00, 5, 30, 40},
    {"BUDESONIDE", "500 MCG/2 ML NEBULE", "C07", "NEB", 38.00, 80, 20, 20},
};

// One-based, zero-padded to four digits: index 0 gives "D0001" and index 39 gives "D0040". Both
// fillers use it, so one index names the same item in each.
QString itemId(int index) { return QStringLiteral("D%1").arg(index + 1, 4, 10, QLatin1Char('0')); }

// Writes the class, unit and supplier codes first. It then writes one generic per distinct name,
// one master row per item and one stock row per item at each location.
void fillCatalogue(Connection& c) {
    struct Code { const char* id; const char* name; };
    for (const Code& k : {Code{"C01", "ANTIBIOTICS"}, Code{"C02", "ANALGESICS AND GASTROINTESTINALS"},
                          Code{"C03", "CARDIOVASCULAR AND METABOLIC"}, Code{"C04", "DANGEROUS DRUGS"},
                          Code{"C05", "IV FLUIDS"}, Code{"C06", "VITAMINS AND MINERALS"},
                          Code{"C07", "RESPIRATORY AND OTHERS"}})
        c.execute(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, "
                                 "Status, classificationtype) VALUES (?, ?, 'A', 'D')"),
                  {QString::fromLatin1(k.id),
                   // The dangerous-drug query matches the words "Dangerous Drug" in the class name.
                   QString::fromLatin1(k.id) == QLatin1String("C04") ? QStringLiteral("Dangerous Drug - Regulated")
                                                                     : QString::fromLatin1(k.name)});
    // These codes cover every unit that kItems uses.
    for (const Code& u : {Code{"TAB", "TABLET"}, Code{"CAP", "CAPSULE"}, Code{"VIAL", "VIAL"}, Code{"AMP", "AMPULE"},
                          Code{"BOT", "BOTTLE"}, Code{"SACH", "SACHET"}, Code{"NEB", "NEBULE"}})
        c.execute(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (?, ?)"),
                  {QString::fromLatin1(u.id), QString::fromLatin1(u.name)});
    // Items are spread over the suppliers by index: i % 3 + 1 gives S01, S02 and S03 in turn.
    for (const Code& s : {Code{"S01", "NORTHGATE PHARMA SUPPLY"}, Code{"S02", "BLUE RIVER DISTRIBUTORS"},
                          Code{"S03", "MERIDIAN MEDICAL TRADING"}})
        c.execute(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName) VALUES (?, ?)"),
                  {QString::fromLatin1(s.id), QString::fromLatin1(s.name)});

    // Selling prices are written only when both columns exist. Otherwise the stock rows are left
    // without them.
    const bool hasSellingPrices = c.columnExists(QString(), QStringLiteral("tbInvent"), QStringLiteral("SellingPriceIn")) &&
                                  c.columnExists(QString(), QStringLiteral("tbInvent"), QStringLiteral("SellingPriceOut"));
    QHash<QString, QString> genericIds;
    const int count = int(std::size(kItems));
    for (int i = 0; i < count; ++i) {
        const Item& it = kItems[i];
        const QString name = QString::fromLatin1(it.name);
        // The reference inserts an empty id for a new name, so an empty id marks a generic not yet
        // written. The two SALBUTAMOL entries share one generic.
        QString& genericId = genericIds[name];
        if (genericId.isEmpty()) {
            // Generic codes are numeric, as transcribed prescriptions carry them.
            genericId = QString::number(1000 + genericIds.size());
            c.execute(QStringLiteral("INSERT INTO tbForGeneric (GenericID, GenericName) VALUES (?, ?)"), {genericId, name});
        }
        const QString id = itemId(i);
        const bool dangerous = QString::fromLatin1(it.cls) == QLatin1String("C04");
        // The barcode is "480" followed by 1000000 + i × 7919, padded to ten digits, so item 0
        // gives "4800001000000". Every ninth item from index 4 is flagged MDRP and priced at 1.1 ×
        // cost. Every seventh from index 5 is flagged VAT-exempt, and class C04 items are written
        // as not unrestricted.
        c.execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, Barcode, GenericID, UnitOfMeasureID, "
                                 "ItemClassificationID, SupplierID, PNF, isMDRP, MDRPDrugPrice, isSeniorDiscounted, "
                                 "isVATExempt, ItemStatus, Packing, AverageCost, ListCost, Unrestricted) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 1, ?, 0, 1, ?, ?, ?)"),
                  {id, name, QString::fromLatin1(it.desc), QStringLiteral("480%1").arg(1000000 + i * 7919, 10, 10, QLatin1Char('0')),
                   genericId, QString::fromLatin1(it.unit), QString::fromLatin1(it.cls),
                   QStringLiteral("S0%1").arg(i % 3 + 1), i % 9 == 4 ? 1 : 0, i % 9 == 4 ? roundToCentavos(it.cost * 1.1) : 0.0,
                   i % 7 == 5 ? 1 : 0, it.cost, it.cost, dangerous ? 0 : 1});
        // AMOXICILLIN at 3.20 gives 4.16 in and 3.84 out.
        const double priceIn = roundToCentavos(it.cost * 1.30);
        const double priceOut = roundToCentavos(it.cost * 1.20);
        // One stock row is written at the main location "20" and one at the satellite "186", each
        // with its last inventory count equal to its on-hand.
        for (const auto& [location, onHand] : {std::pair{QStringLiteral("20"), it.onHandMain},
                                               std::pair{QStringLiteral("186"), it.onHandSatellite}}) {
            c.execute(QStringLiteral("INSERT INTO tbInvent (ItemID, LocationID, OnHand, MinStockLevel, ItemStatus, "
                                     "HMOMarkupInPrice, HMOMarkupOutPrice, Packing, LastInventoryCount) "
                                     "VALUES (?, ?, ?, ?, 0, ?, ?, 1, ?)"),
                      {id, location, double(onHand), double(location == QLatin1String("20") ? it.minStock : it.minStock / 4),
                       roundToCentavos(it.cost * 1.40), roundToCentavos(it.cost * 1.35), double(onHand)});
            if (hasSellingPrices)
                c.execute(QStringLiteral("UPDATE tbInvent SET SellingPriceIn = ?, SellingPriceOut = ? "
                                         "WHERE ItemID = ? AND LocationID = ?"),
                          {priceIn, priceOut, id, location});
        }
    }
}

// For each item at the main pharmacy: a delivery some days ago, then issues to admitted
// patients and one credit, each line carrying the running balance that ends at today's stock.
void fillStockCards(Connection& c) {
    // Issues must be charged to admitted patients, so with no admissions nothing is written, not
    // even the deliveries.
    Recordset admissions = c.query(QStringLiteral("SELECT IDNum, HospNum FROM patient_data.tbPatient ORDER BY IDNum"));
    if (admissions.isEmpty())
        return;
    const QDate today = demoToday();
    int slip = 0;
    const int count = int(std::size(kItems));
    for (int i = 0; i < count; ++i) {
        const Item& it = kItems[i];
        const QString id = itemId(i);
        const double priceIn = roundToCentavos(it.cost * 1.30);
        struct Move { const char* code; int quantity; int patient; int daysAgo; };
        // q cycles through 1 to 5 by index, so neighbouring items move different quantities.
        const int q = 1 + i % 5;
        // Each item gets four moves, three, two, one and zero days back. Patients are picked by
        // index modulo the number of admissions, so they repeat when there are few admissions. The
        // return's own patient field is not used below.
        const Move moves[] = {{"PH", q * 2, i % admissions.recordCount(), 3},
                              {"PH", q, (i + 3) % admissions.recordCount(), 2},
                              {"PC", 1, i % admissions.recordCount(), 1},
                              {"PH", q + 1, (i + 5) % admissions.recordCount(), 0}};
        // Issues add to this and the return subtracts: for PARACETAMOL (q = 1) it is 2 + 1 − 1 + 2
        // = 4.
        int issued = 0;
        for (const Move& m : moves)
            issued += QLatin1String(m.code) == QLatin1String("PH") ? m.quantity : -m.quantity;
        // Opening the history at today's stock plus the net issued makes the moves end at
        // onHandMain: PARACETAMOL is delivered at 1204 and ends at 1200.
        double balance = it.onHandMain + issued;
        // The delivery is dated five days back at 9:00. Its quantity equals the opening balance
        // and its amount is that balance at cost.
        c.execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, HospNum, SummaryCode, LocationID, "
                                 "TransDate, Quantity, Balance, SequenceNumber, CreditMemoNum, Amount, Remarks) "
                                 "VALUES (?, ?, '', '', 'RR', '20', ?, ?, ?, 1, '', ?, ?)"),
                  {QStringLiteral("RR%1").arg(i + 1, 6, 10, QLatin1Char('0')), id,
                   QDateTime(today.addDays(-5), QTime(9, 0)), balance, balance, roundToCentavos(balance * it.cost),
                   QStringLiteral("DELIVERY FROM CENTRAL SUPPLY")});
        QString lastIssueSlip;
        int lastIssuePatient = -1;
        for (const Move& m : moves) {
            const bool issue = QLatin1String(m.code) == QLatin1String("PH");
            // PARACETAMOL's balance runs 1204, 1202, 1201, 1202, 1200.
            balance += issue ? -m.quantity : m.quantity;
            QString refNum;
            QString creditMemo;
            if (issue) {
                // Issue slips are numbered across all items, eight digits from "00000001", so no
                // two issues share a slip.
                refNum = QStringLiteral("%1").arg(++slip, 8, 10, QLatin1Char('0'));
                lastIssueSlip = refNum;
                lastIssuePatient = m.patient;
            } else {
                // A return credits the slip of the patient's issue under its own credit-memo number.
                refNum = lastIssueSlip;
                // The credit memo follows the item, so item 0's return is "RC00000001".
                creditMemo = QStringLiteral("RC%1").arg(i + 1, 8, 10, QLatin1Char('0'));
            }
            // The return goes to the latest issue's patient, not the one named in its own move.
            const int patient = issue ? m.patient : lastIssuePatient;
            // As the charging and return screens post an in-patient's line.
            c.execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, HospNum, SummaryCode, RevenueID, LocationID, "
                                     "TransDate, Quantity, QuantityRec, Balance, SequenceNumber, CreditMemoNum, Amount, VerifyID, "
                                     "UserID, Shift, InOut, PostOrReturn, ItemType) "
                                     "VALUES (?, ?, ?, ?, ?, ?, '20', ?, ?, ?, ?, 1, ?, ?, '', '1001', 1, 'I', ?, ?)"),
                      {refNum, id, admissions.valueAt(patient, QStringLiteral("IDNum")),
                       admissions.valueAt(patient, QStringLiteral("HospNum")), QString::fromLatin1(m.code), QString::fromLatin1(m.code),
                       demoMoment(today.addDays(-m.daysAgo), QTime(10 + i % 8, (7 * i) % 60)), double(m.quantity),
                       double(m.quantity), balance, creditMemo, roundToCentavos(m.quantity * priceIn), issue ? 1 : 2,
                       issue ? QStringLiteral("D") : QStringLiteral("C")});
        }
    }
}

// Both fillers are registered under 120 and 121. fillStockCards reads kItems directly and
// recomputes the prices rather than reading the rows that fillCatalogue wrote.
const DemoRegistration catalogueDemo{{120, QStringLiteral("items, stock and prices"), fillCatalogue}};
const DemoRegistration stockCardsDemo{{121, QStringLiteral("stock-card history"), fillStockCards}};

} // namespace
} // namespace qx::hospitaldb
