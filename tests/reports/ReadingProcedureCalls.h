/*
 * Supplies the values each reading procedure is called with. readerValues turns name/value pairs
 * into a QVariantMap. readingProcedureCalls gives a fixed call for each named procedure.
 * procedureCallValues uses that fixed call when the declaration's name is one of the table's keys,
 * and otherwise builds one value for each declared parameter from the parameter's name or type.
 */
#pragma once
// The procedures whose rows a report or a list shows, each called as such a reader calls it: for
// the tests that every one of them only reads and reads through indexes.
#include "components/Procedures.h"

#include <QDateTime>
#include <QVariantMap>
#include <map>

namespace qx::test {

// Named values as a reader sends them.
inline QVariantMap readerValues(std::initializer_list<std::pair<const char*, QVariant>> values) {
    // Names are taken as Latin-1. A name given twice keeps its last value, since
    // QVariantMap::insert replaces an existing key.
    QVariantMap out;
    for (const auto& [name, value] : values)
        out.insert(QString::fromLatin1(name), value);
    return out;
}

// Every report file's procedure, then the lists', by upper-cased name.
inline std::map<QString, QVariantMap> readingProcedureCalls() {
    // The income lines take QDateTime bounds at midnight, while the other calls below pass dates
    // as MM/dd/yyyy text, each in the form its reader sends.
    const QVariant from = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    const QVariant until = QDateTime(QDate(2026, 12, 9), QTime(0, 0));
    // Shared by the stock card report and both stock card lists, which take the same four values.
    const QVariantMap stockCard = readerValues({{"@LocationID", QStringLiteral("20")}, {"@ItemID", QStringLiteral("D0001")},
                                         {"@StartDate", QStringLiteral("12/01/2026")}, {"@EndDate", QStringLiteral("12/09/2026")}});
    // Keys are upper case, so a lookup must use the upper-cased procedure name. An entry of {}
    // calls its procedure with no values at all.
    return {
        {QStringLiteral("PHARMA_INCOMELINES"), readerValues({{"@StartDate", from}, {"@EndDate", until}, {"@LocationID", QStringLiteral("20")}})},
        {QStringLiteral("PHARMA_INCOMESUMMARYROWS"), {}},
        {QStringLiteral("PHARMA_INCOMECASHROWS"), {}},
        {QStringLiteral("PHARMA_STOCKCARDREPORTLINES"), stockCard},
        {QStringLiteral("SP_INV_PHARMAEXPIRINGDRUGS"), {}},
        {QStringLiteral("PHARMA_VERIFICATIONLINES"), readerValues({{"@RefNum", QStringLiteral("CS000001")}})},
        {QStringLiteral("PHARMA_CREDITMEMOCOMMUNICATION"),
         readerValues({{"@Type", 0}, {"@Search", QString()}, {"@StartDate", QStringLiteral("12/01/2026")}, {"@EndDate", QStringLiteral("12/09/2026")}})},
        {QStringLiteral("SP_INV_AUDITTRAILLOGS"),
         readerValues({{"@UserID", QStringLiteral("E1")}, {"@StartDate", QStringLiteral("12/01/2026")},
                {"@EndDate", QStringLiteral("12/09/2026")}, {"@Module", QStringLiteral("Pharmacy")}})},
        {QStringLiteral("SP_INV_STOCKCARDLIST"), stockCard},
        {QStringLiteral("SP_INV_STOCKCARDLIST_ASC"), stockCard},
        {QStringLiteral("PHARMA_CASHASSESSMENTINFO"),
         readerValues({{"@Option", 0}, {"@Option2", 1}, {"@Search", QStringLiteral("SANTOS")}, {"@IsCurrent", QStringLiteral("1")}})},
        {QStringLiteral("PHARMA_ASSESSMENTLIST"), readerValues({{"@Option", 2}})},
        {QStringLiteral("PHARMA_ASSESSMENTLIST_WITHSEARCH"), readerValues({{"@Option", 4}, {"@Search", QStringLiteral("SANTOS")}})},
        {QStringLiteral("PHARMA_PAIDASSESSMENTLIST"), readerValues({{"@Option", 2}, {"@Search", QString()}})},
        {QStringLiteral("PHARMA_PAIDASSESSMENTITEMS"), readerValues({{"@ORNumber", QStringLiteral("OR000001")}})},
        {QStringLiteral("PHARMA_SEARCHCASHTRANSBYNAME"), readerValues({{"@Search", QStringLiteral("santos")}, {"@RevenueID", QStringLiteral("PH")}})},
        {QStringLiteral("PHARMA_PRESCRIPTIONLIST"), readerValues({{"@intOption", 1}, {"@IsHomeMed", 1}})},
        {QStringLiteral("PHARMA_BARREPRINT"), readerValues({{"@Search", QStringLiteral("SANTOS")}})},
        {QStringLiteral("SP_INV_SI_LIST"), readerValues({{"@EmployeeCode", QStringLiteral("E1")}})},
        // A text found anywhere in a payee, as typed in the search box (a text of one or two
        // characters has no trigram: the embedded files test every open invoice for it).
        {QStringLiteral("SP_INV_SI_SEARCH"), readerValues({{"@Search", QStringLiteral("ela cr")}})},
        {QStringLiteral("SP_PHARMA_LOADPOSTRETURNS"), readerValues({{"@RevenueID", QStringLiteral("PH")}, {"@Option", QStringLiteral("_7.1.1")}})},
        {QStringLiteral("DRUG_LISTPENDINGPRESCRIPTION"), readerValues({{"@IDNum", QStringLiteral("1001")}, {"@isHomeMed", 1}})},
        {QStringLiteral("DRUG_LISTTRANSCRIPTION"),
         readerValues({{"@IDNum", QStringLiteral("1001")}, {"@RoomID", QString()}, {"@RevenueID", QStringLiteral("PH")}})},
        {QStringLiteral("PHARMA_PATIENTLISTPENDING_ER"),
         readerValues({{"@StationID", QString()}, {"@Search", QString()}, {"@Option", 0}, {"@Sorted", 1}, {"@InOut", QStringLiteral("O")}})},
        {QStringLiteral("SP_PHARMA_LISTREFILL"), readerValues({{"@IDNum", QStringLiteral("1001")}, {"@Option", QString()}})},
        {QStringLiteral("SP_PHARMA_SEARCHSURCHARGE"), readerValues({{"@Status", QString()}, {"@Search", QString()}})},
        {QStringLiteral("PHARMA_GETKVRSREQUEST_HEADER"),
         readerValues({{"@RevenueID", QStringLiteral("PH")}, {"@Date", QStringLiteral("12/09/2026")}, {"@Pending", QStringLiteral("1")},
                {"@Search", QString()}})},
        {QStringLiteral("PHARMA_GETKVRSREQUEST_DETAILS"), readerValues({{"@ChargeSlip", QStringLiteral("CS000001")}, {"@Pending", QStringLiteral("1")}})},
    };
}

// The values a reader sends `decl`: the table's call where it has one, else each declared
// parameter given a value of the demo fixtures' kind (a patient, an item, a location, a day).
inline QVariantMap procedureCallValues(const ProcedureDecl& decl) {
    // Rebuilt on each call. An exact match on decl.name returns that map unchanged, and the
    // declared parameters are then not consulted.
    const std::map<QString, QVariantMap> calls = readingProcedureCalls();
    if (const auto it = calls.find(decl.name); it != calls.end())
        return it->second;
    // Keys are upper case without '@', and the lookup is exact. So only a parameter named exactly,
    // for example, ITEMID takes D0001, and IDNUM gets 1001 while HOSPNUM gets 260001.
    static const std::map<QString, QVariant> byName{
        {QStringLiteral("IDNUM"), QStringLiteral("1001")},       {QStringLiteral("HOSPNUM"), QStringLiteral("260001")},
        {QStringLiteral("ITEMID"), QStringLiteral("D0001")},     {QStringLiteral("LOCATIONID"), QStringLiteral("20")},
        {QStringLiteral("REVENUEID"), QStringLiteral("PH")},     {QStringLiteral("DEPARTMENTID"), QStringLiteral("15")},
        {QStringLiteral("REFNUM"), QStringLiteral("CS000001")},  {QStringLiteral("ORNUMBER"), QStringLiteral("OR000001")},
        {QStringLiteral("SEARCH"), QStringLiteral("SANTOS")},    {QStringLiteral("STARTDATE"), QStringLiteral("12/01/2026")},
        {QStringLiteral("ENDDATE"), QStringLiteral("12/09/2026")}, {QStringLiteral("DATE"), QStringLiteral("12/09/2026")},
        {QStringLiteral("USERID"), QStringLiteral("E1")},        {QStringLiteral("EMPLOYEEID"), QStringLiteral("E1")},
        {QStringLiteral("EMPLOYEECODE"), QStringLiteral("E1")},  {QStringLiteral("CARDNUM"), QStringLiteral("C0001")},
        {QStringLiteral("ACCOUNTNUM"), QStringLiteral("A0001")}, {QStringLiteral("SINUMBER"), QStringLiteral("SI000001")},
    };
    QVariantMap values;
    // A declaration with no parameters yields an empty map.
    for (const ProcParam& p : decl.params) {
        // Falls back by type when the name is not listed. A DateTime parameter gets 2026-12-09 at
        // midnight, a Text parameter gets "1", and any other type gets the integer 1.
        QVariant value;
        if (const auto it = byName.find(p.name); it != byName.end())
            value = it->second;
        else if (p.type == ParamType::DateTime)
            value = QDateTime(QDate(2026, 12, 9), QTime(0, 0));
        else if (p.type == ParamType::Text)
            value = QStringLiteral("1");
        else
            value = 1;
        // '@' is put back in front of the name, so a parameter STARTDATE is sent as
        // @STARTDATE=12/01/2026.
        values.insert(u'@' + p.name, value);
    }
    return values;
}

} // namespace qx::test
