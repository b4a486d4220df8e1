// The stock-card procedure: one line from its named values, the stock on hand at the location
// moved with it, and the nursing request it serves marked.
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/ProcedureArgs.h"
#include "hospitaldb/StockLedger.h"

namespace qx::hospitaldb {
namespace {

using namespace procparams;

// The moment arrives as text, "mm/dd/yyyy hh:mm:ss" from the screens; empty text is now.
QDateTime transDateOf(Connection& c, const QString& value) {
    const QString s = value.trimmed();
    if (s.isEmpty())
        return c.serverNow();
    // The formats are tried in order and the first that parses wins: a zero-padded moment with
    // seconds matches the first, one without leading zeros the second, one without seconds the
    // third, and a bare day the fourth, which gives midnight.
    for (const char* format : {"MM/dd/yyyy hh:mm:ss", "M/d/yyyy h:mm:ss", "MM/dd/yyyy hh:mm", "MM/dd/yyyy"}) {
        const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    // Text that none of the screen formats reads goes to parseDbDateTime; only when that fails too
    // is the line refused with a conversion error.
    const QDateTime d = parseDbDateTime(s);
    if (d.isValid())
        return d;
    throw AppError(kDbErrorNumber, QStringLiteral("Drug_AddStockCard"),
                   QStringLiteral("Conversion failed when converting date and/or time from character string."));
}

// Reads every named value of Drug_AddStockCard into one entry. The keys are the parameter names
// upper-cased without the '@', so "@strItemID" is read as "STRITEMID".
StockCardEntry stockCardEntryOf(Connection& c, const ProcArgs& a) {
    auto t = [&a](const char* n) { return a.text(QString::fromLatin1(n)); };
    auto num = [&a](const char* n) { return a.number(QString::fromLatin1(n)); };
    StockCardEntry e;
    // Codes and numbers are trimmed, while free text such as the remark, cash name and address
    // keeps its spaces as typed.
    e.summaryCode = t("STRSUMMARYCODE").trimmed();
    e.hospNum = t("STRHOSPNUM").trimmed();
    e.idNum = t("STRIDNUM").trimmed();
    e.itemId = t("STRITEMID").trimmed();
    e.transDate = transDateOf(c, t("TRANSDATE"));
    e.revenueId = t("STRREVENUEID").trimmed();
    e.refNum = t("STRREFNUM").trimmed();
    e.quantity = num("FLTQUANTITY");
    e.quantityRec = num("FLTQUANTITYREC");
    e.amount = num("FLTAMOUNT");
    e.userId = t("STRUSERID").trimmed();
    e.dosageId = t("STRDOSAGEID");
    e.clinicId = t("STRCLINICID");
    e.itemType = t("STRITEMTYPE");
    e.requestById = t("STRREQUESTBYID");
    e.locationId = t("STRLOCATIONID").trimmed();
    e.targetLocationId = t("STRTARGETLOCATIONID");
    e.roomId = t("STRROOMID");
    e.remark = t("STRREMARK");
    e.requestNumber = t("STRREQUESTNUMBER").trimmed();
    e.inOut = t("STRINOUT");
    e.communication = int(a.integer(QStringLiteral("INTCOMMUNICATION")));
    e.postOrReturn = int(a.integer(QStringLiteral("INTPOSTORRETURN")));
    // A null credit memo number stays a null QVariant rather than becoming empty text, so the
    // entry still tells an absent number from an empty one.
    e.creditMemoNum = a.isNull(QStringLiteral("STRCREDITMEMONUM")) ? QVariant() : QVariant(t("STRCREDITMEMONUM").trimmed());
    e.dispenserCode = num("INTDISPENSERCODE");
    e.cashName = t("STRCASHNAME");
    e.sequence = t("STRSEQUENCE").trimmed();
    e.reportDate = a.value(QStringLiteral("DATREPORTDATE")).toDateTime();
    e.shift = int(a.integer(QStringLiteral("INTSHIFT")));
    e.senior = a.flag(QStringLiteral("BITSENIOR"));
    e.acctNum = t("STRACCTNUM").trimmed();
    e.cashAddress = t("STRCASHADDRESS");
    e.cashDoctor = t("STRCASHDOCTOR");
    e.disCompute = a.flag(QStringLiteral("DISCOMPUTE"));
    e.packageId = t("PACKAGEID");
    e.discountRevenueId = t("STRDISCOUNTREVENUEID");
    e.discount = num("FLTDISCOUNT");
    e.vatAmount = num("FLTVATAMOUNT");
    e.netAmount = num("FLTNETAMOUNT");
    // This check runs only after every value is read, so a bad TransDate throws its conversion
    // error first. Because these three fields were trimmed, text of only spaces counts as missing.
    if (e.itemId.isEmpty() || e.refNum.isEmpty() || e.locationId.isEmpty())
        throw AppError(kDbErrorNumber, QStringLiteral("Drug_AddStockCard"),
                       QStringLiteral("A stock-card line needs an item code, a reference number and a location."));
    return e;
}

// Handles one line as its own call: the stock move is derived, the line is posted, and then the
// nursing request it serves is marked.
std::optional<Recordset> addStockCard(Connection& c, ProcArgs& a) {
    const StockCardEntry e = stockCardEntryOf(c, a);
    // stockDeltaOf turns the summary code and quantity into the change to the stock on hand at the
    // line's location.
    const StockCardPosting posting{e, stockDeltaOf(e.summaryCode, e.quantity)};
    postStockCardEntry(c, posting.entry, posting.stockDelta);
    markRequestsServed(c, {posting});
    return std::nullopt;
}

// These declared names, lengths and types are also what addStockCards reads each line's named
// values against.
const ProcedureRegistration addStockCardProc{{
    QStringLiteral("Drug_AddStockCard"),
    {text("@strSummaryCode", 2), text("@strHospNum", 15), text("@strIDNum", 15), text("@strItemID", 15),
     text("@TransDate", 19), text("@strRevenueID", 2), text("@strRefNum", 20),
     typed("@fltQuantity", ParamType::Double), typed("@fltQuantityRec", ParamType::Double),
     typed("@fltAmount", ParamType::Double), text("@strUserID", 10), text("@strDosageID", 10),
     text("@strClinicID", 10), text("@strItemType", 1), text("@strRequestByID", 15), text("@strLocationID", 10),
     text("@strTargetLocationID", 10), text("@strRoomID", 10), text("@strRemark", 100),
     text("@strRequestNumber", 15), text("@strInOut", 1), typed("@intCommunication", ParamType::Integer),
     typed("@intPostOrReturn", ParamType::Integer), text("@strCreditMemoNum", 15),
     typed("@intDispenserCode", ParamType::Integer), text("@strCashName", 50), text("@strSequence", 20),
     typed("@datReportDate", ParamType::DateTime), typed("@intShift", ParamType::Integer),
     typed("@bitSenior", ParamType::Flag), text("@strAcctNum", 15), text("@strCashAddress", 100),
     text("@strCashDoctor", 50), typed("@disCompute", ParamType::Flag), text("@PackageID", 15),
     text("@strDiscountRevenueID", 2), typed("@fltDiscount", ParamType::Double),
     typed("@fltVATAmount", ParamType::Double), typed("@fltNetAmount", ParamType::Double)},
    addStockCard}};

} // namespace

// Posts several lines together, reading each through the same declaration as a single call, so
// they get the same parsing and checks. A line that fails its check throws before anything is
// written.
void addStockCards(Connection& c, const QVector<NamedStockCardLine>& lines) {
    const ProcedureDecl* procedure = ProcedureRegistry::instance().find(QStringLiteral("Drug_AddStockCard"));
    QVector<StockCardPosting> postings;
    postings.reserve(lines.size());
    for (const NamedStockCardLine& line : lines) {
        StockCardEntry e = stockCardEntryOf(c, readProcedureArgs(*procedure, line.values));
        // vatExempt and cashIdNum come only from the caller's line and not from the procedure's
        // parameters, so they are set after the entry is read.
        e.vatExempt = line.vatExempt;
        e.cashIdNum = line.cashIdNum;
        postings.push_back({e, stockDeltaOf(e.summaryCode, e.quantity)});
    }
    // All postings and request markings go under one transaction. If either step throws, commit is
    // never reached.
    Transaction tx(c);
    postStockCardEntries(c, postings);
    markRequestsServed(c, postings);
    tx.commit();
}

} // namespace qx::hospitaldb
