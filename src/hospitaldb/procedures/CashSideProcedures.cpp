// Procedures of the cash side: the customer look-ups of the cash-assessment screen, the cash work
// lists of the main window (paid, unpaid and revoked assessments, take-home prescriptions) and the
// revocation of an assessment.
#include "components/Connection.h"
#include "hospitaldb/CashListReach.h"
#include "components/NewestMatches.h"
#include "components/Procedures.h"
#include "components/SearchText.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace qx::hospitaldb {
namespace {

using namespace procparams;

// The pharmacy's revenue code on the cash side.
const QString kPharmacy = QStringLiteral("PH");

// The cash lists split at the start of the server's day: "current" is today's, "previous" before.
QDateTime startOfToday(Connection& c) { return QDateTime(c.serverNow().date(), QTime(0, 0)); }

// The lists before today reach back over the assessments of the pharmacy's newest lines before
// today, not over every year of them: at a busy hospital about a week, which is as far back as an
// assessment still waits to be served or looked at. Whole assessments: every line before today of
// an assessment in reach is listed, so its amount is its whole amount. A search reaches as far:
// over the newest lines that match it (newestLinesMatching). A list cut at the reach says so (the
// output @ShowsNewestOnly).
constexpr int kPreviousLines = kCashListReachLines;

// The most of the newest lines a search walks and tests before their indexes are the shorter way
// to its matches: as the share of the lines that match falls, the walk that fills the list grows
// and the matches the indexes give shrink; they cost about the same near here at five years.
constexpr int kWalkedLines = 40000;

// What a search of a cash list looks for: the text in the payer's name, contained in it among the
// newest lines (else starting it), and in the `numbers` columns (RefNum, IDNum, ORNumber),
// contained in them among the newest lines and equal to them through their indexes.
struct LineSearch {
    QString text;
    bool nameContains = true;
    QStringList numbers;
};

// The keys of the lines a search reaches (their assessments' numbers, or their ids), bound as one
// value that keyTable() reads; `cut` when more lines match than the list reaches.
struct ReachedLines {
    QString refNums, ids;
    bool cut = false;
};

// A table of the keys of a JSON array bound as one value, in the text column `Key`.
QString keyTable(Connection& c) {
    return c.isSQLite() ? QStringLiteral("SELECT CAST(value AS TEXT) AS Key FROM json_each(?)")
                        : QStringLiteral("SELECT json_array_elements_text(CAST(? AS json)) AS Key");
}

// The lines `a` of billing.tbCashAssessment whose `column` is a key of `keys` (a subquery of one
// column Key; `key` names it as a value of `column`, "%1" its subquery), each looked up through
// its index: the SQL to follow FROM and the condition to add to its WHERE. CROSS JOIN and a
// revenue no index can serve on SQLite, the keys as one array on PostgreSQL, keep either from
// reading every line instead (PostgreSQL reads the array's lines in one walk of the index).
struct KeyedLines {
    QString from, revenue, condition;
};
KeyedLines linesOf(Connection& c, const QString& keys, const QString& column, const QString& key) {
    if (c.isSQLite())
        return {QStringLiteral("(%1) r CROSS JOIN billing.tbCashAssessment a").arg(keys), QStringLiteral("a.RevenueID || ''"),
                QStringLiteral(" AND a.%1 = %2").arg(column, key.arg(QStringLiteral("r")))};
    return {QStringLiteral("(SELECT * FROM billing.tbCashAssessment l WHERE l.%1 = ANY(ARRAY(SELECT %2 FROM (%3) k))) a")
                .arg(column, key.arg(QStringLiteral("k")), keys),
            QStringLiteral("a.RevenueID"), QString()};
}

// The newest lines of `revenue` (before `before` where valid) that match `s`, at most the reach,
// read in one of two ways so that a search costs about the same whatever the years behind it
// (newestRowsToWalk): a text many lines match from the newest lines alone, walked newest first and
// each tested; a rarer one through the indexes of the name's start and of the numbers, with the
// newest lines that contain it. ix_tbCashAssessment_ListLines and ix_tbCashAssessment_NameLines
// hold what either way reads, so that neither reads the lines themselves; the lines found are
// read once, and then by their keys.
ReachedLines newestLinesMatching(Connection& c, const QString& revenue, const QDateTime& before, const LineSearch& s) {
    QVariantList scope{revenue};
    if (before.isValid())
        scope << before;
    const auto bounded = [&](const QString& line) {
        return before.isValid() ? QStringLiteral(" AND %1.TransDate < ?").arg(line) : QString();
    };
    QStringList tests{s.nameContains ? QStringLiteral("w.NameFolded LIKE UPPER(?) ESCAPE '\\'") : startsWithFolded(QStringLiteral("w.NameFolded"))};
    QVariantList testBinds = s.nameContains ? QVariantList{likeContaining(s.text)} : startsWithFoldedBinds(s.text);
    for (const QString& number : s.numbers) {
        tests << likeIgnoringCase(QStringLiteral("w.") + number);
        testBinds << likeContaining(s.text);
    }
    if (!c.isSQLite()) {
        c.executeScript(QStringLiteral("SET LOCAL plan_cache_mode TO force_custom_plan"));
        c.executeScript(QStringLiteral("SET LOCAL max_parallel_workers_per_gather TO 0"));
    }
    const auto newest = [&](int lines, QVariantList& binds) {
        binds << scope << testBinds;
        return QStringLiteral("SELECT w.id, w.RefNum, w.TransDate FROM (SELECT x.id, x.RefNum, x.TransDate, x.NameFolded, "
                              "x.IDNum, x.ORNumber FROM billing.tbCashAssessment x WHERE x.RevenueID = ?%1 "
                              "ORDER BY x.TransDate DESC LIMIT %2) w WHERE %3")
            .arg(bounded(QStringLiteral("x")))
            .arg(lines)
            .arg(tests.join(QStringLiteral(" OR ")));
    };
    const int listed = kPreviousLines + 1;
    const auto newestFirst = [&](const QString& lines) {
        return QStringLiteral("SELECT m.id, m.RefNum FROM (%1) m ORDER BY m.TransDate DESC, m.id DESC LIMIT %2").arg(lines).arg(listed);
    };
    Recordset found;
    const int walked = newestRowsToWalk({listed, kPreviousLines, kWalkedLines}, [&](int lines) {
        QVariantList binds;
        found = c.query(newestFirst(newest(lines, binds)), binds);
        return qint64(found.recordCount());
    });
    if (walked == 0) {
        // Each way's newest first, so that only they are put together. On SQLite, neither the
        // pharmacy's days nor their order may lead it to walk every line instead.
        const QString unindexed = c.isSQLite() ? QStringLiteral("+") : QString();
        QVariantList binds;
        const auto throughIndex = [&](const QString& test, const QVariantList& values) {
            binds << values << scope;
            return QStringLiteral("SELECT * FROM (SELECT y.id, y.RefNum, y.TransDate FROM billing.tbCashAssessment y "
                                  "WHERE %1 AND %2y.RevenueID = ?%3 ORDER BY %2y.TransDate DESC LIMIT %4) i")
                .arg(test, unindexed, bounded(unindexed + QStringLiteral("y")))
                .arg(listed);
        };
        // The lines the last walk found (all that match among the newest it walked), by their ids
        // rather than walked again.
        QJsonArray walkedIds;
        for (int line = 0; line < found.recordCount(); ++line)
            walkedIds.append(found.valueAt(line, 0).toLongLong());
        binds << QString::fromUtf8(QJsonDocument(walkedIds).toJson(QJsonDocument::Compact));
        const KeyedLines walkedLines = linesOf(c, keyTable(c), QStringLiteral("id"), QStringLiteral("CAST(%1.Key AS BIGINT)"));
        QStringList ways{QStringLiteral("SELECT a.id, a.RefNum, a.TransDate FROM %1 WHERE 1 = 1%2").arg(walkedLines.from, walkedLines.condition),
                         throughIndex(startsWithFolded(QStringLiteral("y.NameFolded")), startsWithFoldedBinds(s.text))};
        for (const QString& number : s.numbers)
            ways << throughIndex(QStringLiteral("y.%1 = ?").arg(number), {s.text.toUpper()});
        found = c.query(newestFirst(ways.join(QStringLiteral(" UNION "))), binds);
    }
    ReachedLines reached;
    reached.cut = found.recordCount() > kPreviousLines;
    QJsonArray refNums, ids;
    QSet<QString> listedRefNums;
    for (int line = 0; line < found.recordCount() && line < kPreviousLines; ++line) {
        const QString refNum = found.valueAt(line, 1).toString();
        if (!listedRefNums.contains(refNum)) {
            listedRefNums.insert(refNum);
            refNums.append(refNum);
        }
        ids.append(found.valueAt(line, 0).toLongLong());
    }
    reached.refNums = QString::fromUtf8(QJsonDocument(refNums).toJson(QJsonDocument::Compact));
    reached.ids = QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
    return reached;
}

// The lines `a` a cash list reads and the SQL of their revenue: today's through the index of the
// pharmacy's days; before today, those of the assessments in reach, each found through its number.
// Binds go to `binds`; `cut` tells whether the reach leaves older lines out.
struct CashListLines {
    QString from, revenue, condition;
    bool cut = false;
};
CashListLines cashListLines(Connection& c, bool beforeToday, const QDateTime& startOfToday, const LineSearch& search,
                            QVariantList& binds) {
    if (!beforeToday)
        return {QStringLiteral("billing.tbCashAssessment a"), QStringLiteral("a.RevenueID"), QString()};
    QString inReach;
    bool cut = false;
    if (!search.text.isEmpty()) {
        const ReachedLines reached = newestLinesMatching(c, kPharmacy, startOfToday, search);
        inReach = keyTable(c);
        binds << reached.refNums;
        cut = reached.cut;
    } else {
        inReach = QStringLiteral("SELECT DISTINCT w.RefNum AS Key FROM (SELECT x.RefNum FROM billing.tbCashAssessment x "
                                 "WHERE x.RevenueID = ? AND x.TransDate < ? ORDER BY x.TransDate DESC LIMIT %1) w")
                      .arg(kPreviousLines);
        binds << kPharmacy << startOfToday;
        cut = !c.query(QStringLiteral("SELECT 1 FROM billing.tbCashAssessment x WHERE x.RevenueID = ? AND x.TransDate < ? "
                                      "ORDER BY x.TransDate DESC LIMIT 1 OFFSET %1")
                           .arg(kPreviousLines),
                       {kPharmacy, startOfToday})
                   .isEmpty();
    }
    const KeyedLines lines = linesOf(c, inReach, QStringLiteral("RefNum"), QStringLiteral("%1.Key"));
    return {lines.from, lines.revenue, lines.condition, cut};
}

const ProcParam kShowsNewestOnly = showsNewestOnlyParam();

// The condition that a listed line `a` contains the text in its name or one of its numbers.
QString containedIn(const LineSearch& s, QVariantList& binds) {
    QStringList tests{likeIgnoringCase(QStringLiteral("a.Name"))};
    for (const QString& number : s.numbers)
        tests << likeIgnoringCase(QStringLiteral("a.") + number);
    for (qsizetype i = 0; i < tests.size(); ++i)
        binds << likeContaining(s.text);
    return QStringLiteral(" AND (%1)").arg(tests.join(QStringLiteral(" OR ")));
}

const QString kPatientColumns = QStringLiteral(
    "s.IDNum AS IDNum, m.HospNum AS HospNum, m.LastName AS LastName, m.FirstName AS FirstName, "
    "m.MiddleName AS MiddleName, m.ZipCode AS ZipCode, m.Address AS Address, m.HouseStreet AS HouseStreet, "
    "m.Barangay AS Barangay, m.Sex AS Sex, m.BirthDate AS BirthDate, m.CivilStatusID AS CivilStatusID");

// Option 3 lists admissions, 4 out-patient visits, any other both. Option 2 = 2 finds one
// identifier; otherwise the search text is the start of "LAST, FIRST", an identifier or a hospital
// number. IsCurrent "1" keeps those still in the hospital, "2" those discharged.
const ProcedureRegistration cashAssessmentInfo{{
    QStringLiteral("Pharma_CashAssessmentInfo"),
    {integer("@Option"), integer("@Option2"), text("@Search"), text("@IsCurrent")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        const qint64 option = a.integer(QStringLiteral("OPTION"));
        const QString search = a.text(QStringLiteral("SEARCH")).trimmed();
        const QString current = a.text(QStringLiteral("ISCURRENT")).trimmed();
        QString where;
        QVariantList binds;
        if (a.integer(QStringLiteral("OPTION2")) == 2) {
            where = QStringLiteral("s.IDNum = UPPER(?)");
            binds << search;
        } else {
            where = QStringLiteral("(UPPER(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '')) LIKE UPPER(?) ESCAPE '\\' "
                                   "OR s.IDNum = UPPER(?) OR m.HospNum = UPPER(?))");
            binds << likeStartsWith(search) << search << search;
        }
        if (current == QLatin1String("1"))
            where += QStringLiteral(" AND s.DcrDate IS NULL");
        else if (current == QLatin1String("2"))
            where += QStringLiteral(" AND s.DcrDate IS NOT NULL");
        QStringList parts;
        QVariantList allBinds;
        if (option != 4) {
            parts << QStringLiteral("SELECT %1 FROM patient_data.tbPatient s INNER JOIN patient_data.tbMaster m "
                                    "ON m.HospNum = s.HospNum WHERE %2")
                         .arg(kPatientColumns, where);
            allBinds << binds;
        }
        if (option != 3) {
            parts << QStringLiteral("SELECT %1 FROM patient_data.tbOutPatient s INNER JOIN patient_data.tbMaster m "
                                    "ON m.HospNum = s.HospNum WHERE %2")
                         .arg(kPatientColumns, where);
            allBinds << binds;
        }
        return c.query(parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 3, 4, 1"), allBinds);
    },
    true}};

// The paid lines of the revenue whose payer's name starts with the text, oldest first: the newest
// of them up to the cash lists' reach, which the output @ShowsNewestOnly tells when it leaves older
// ones out.
const ProcedureRegistration searchCashTransByName{{
    QStringLiteral("Pharma_SearchCashTransbyName"),
    {text("@Search", 50), text("@RevenueID", 10), kShowsNewestOnly},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        const ReachedLines reached = newestLinesMatching(c, a.text(QStringLiteral("REVENUEID")).trimmed(), QDateTime(),
                                                         {a.text(QStringLiteral("SEARCH")).trimmed(), false, {}});
        const KeyedLines lines = linesOf(c, keyTable(c), QStringLiteral("id"), QStringLiteral("CAST(%1.Key AS BIGINT)"));
        Recordset rows = c.query(QStringLiteral("SELECT a.ORNumber AS ORNumber, a.Name AS PatientName, a.ItemID AS ItemID, "
                                                "COALESCE(i.ItemName, '') AS Description, a.TransDate AS TransDate, "
                                                "'PAID' AS TransType FROM %1 LEFT JOIN tbInvMaster i ON i.ItemID = a.ItemID "
                                                "WHERE COALESCE(TRIM(a.ORNumber), '') <> '' AND COALESCE(a.RecordStatus, '') <> 'R'%2 "
                                                "ORDER BY a.TransDate, a.ORNumber")
                                     .arg(lines.from, lines.condition),
                                 {reached.ids});
        a.set(QStringLiteral("SHOWSNEWESTONLY"), reached.cut ? 1 : 0);
        return rows;
    },
    true}};

// The admission's medicare type with its description; no row when it has none.
const ProcedureRegistration getMedicareType{{
    QStringLiteral("Pharma_GetMedicareType"),
    {text("@IDNum", 20)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        return c.query(QStringLiteral("SELECT p.MedicareType AS MedicareType, COALESCE(t.Description, '') AS Description "
                                      "FROM patient_data.tbPatient p LEFT JOIN build_file.tbCoMedicareType t "
                                      "ON t.MedicareType = p.MedicareType "
                                      "WHERE p.IDNum = TRIM(?) AND COALESCE(TRIM(p.MedicareType), '') <> ''"),
                       {a.text(QStringLiteral("IDNUM"))});
    },
    true}};

// The sum of the patient's bill charges; no row when the bill has none.
const ProcedureRegistration getPatientTotalCharges{{
    QStringLiteral("Pharma_GetPatientTotalCharges"),
    {text("@IDNum", 20)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        return c.query(QStringLiteral("SELECT SUM(Amount) AS TotalAmount FROM billing.tbBillCharges WHERE IDNum = TRIM(?) "
                                      "HAVING COUNT(*) > 0"),
                       {a.text(QStringLiteral("IDNUM"))});
    },
    true}};

// The item's generic name; no row for an item that is not in the catalogue.
const ProcedureRegistration getGeneric{{
    QStringLiteral("Pharma_GetGeneric"),
    {text("@ItemID", 20)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        return c.query(QStringLiteral("SELECT COALESCE(g.GenericName, '') AS Generic FROM tbInvMaster m "
                                      "LEFT JOIN tbForGeneric g ON g.GenericID = m.GenericID WHERE m.ItemID = ?"),
                       {a.text(QStringLiteral("ITEMID"))});
    },
    true}};

// The class of the admission's room and the mark-up it carries; no row without a room.
const ProcedureRegistration getRoomClassAndMarkUp{{
    QStringLiteral("Pharma_GetRoomClassAndMarkUp"),
    {text("@IDNum", 20)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        return c.query(QStringLiteral("SELECT COALESCE(k.RoomClass, r.RoomClassID) AS RoomClass, "
                                      "COALESCE(k.MarkUp, 0) AS MarkUp FROM patient_data.tbPatient p "
                                      "INNER JOIN build_file.tbCoRoom r ON r.RoomID = p.RoomID "
                                      "LEFT JOIN build_file.tbCoRoomClass k ON k.RoomClassID = r.RoomClassID "
                                      "WHERE p.IDNum = TRIM(?)"),
                       {a.text(QStringLiteral("IDNUM"))});
    },
    true}};

// The cash lists sum each assessment's lines (`a`) in a subquery `g` of one row per assessment
// and patient, closed by kAssessmentsOldestFirst, and look the patient's room and billing date up
// once per assessment rather than once per line.
const QString kAssessmentRoom = QStringLiteral("COALESCE((SELECT p.RoomID FROM patient_data.tbPatient p WHERE p.IDNum = g.IDNum), '')");
const QString kAssessmentBillingDate = QStringLiteral("(SELECT p.BillingDate FROM patient_data.tbPatient p WHERE p.IDNum = g.IDNum)");
const QString kAssessmentsOldestFirst = QStringLiteral(" GROUP BY a.RefNum, a.IDNum) g ORDER BY g.TransDate, g.AssessmentNum");

// One row per pharmacy assessment. Columns, as the main window reads them: 0 the assessment
// number, 1 the patient id, 2 the name, 3 the room, 6 the billing date (not empty once the bill is
// closed). Options: 1 unpaid today, 2 unpaid before today, 3 revoked today, 4 revoked before today.
Recordset assessmentList(Connection& c, ProcArgs& a, const QString* search) {
    const qint64 option = a.integer(QStringLiteral("OPTION"));
    const bool revoked = option == 3 || option == 4;
    const bool current = option == 1 || option == 3;
    QString sql = QStringLiteral(
        "SELECT g.AssessmentNum AS AssessmentNum, g.IDNum AS IDNum, g.PatientName AS PatientName, %5 AS RoomID, "
        "g.HospNum AS HospNum, g.TransDate AS TransDate, %6 AS BillingDate, g.Amount AS Amount, g.UserID AS UserID "
        "FROM (SELECT a.RefNum AS AssessmentNum, a.IDNum AS IDNum, MAX(a.Name) AS PatientName, "
        "MAX(COALESCE(a.HospNum, '')) AS HospNum, MIN(a.TransDate) AS TransDate, SUM(a.Amount) AS Amount, "
        "MAX(a.UserID) AS UserID FROM %3 WHERE %4 = ? AND a.TransDate %1 ? AND %2");
    const QDateTime today = startOfToday(c);
    const LineSearch searched{search ? search->trimmed() : QString(), true, {QStringLiteral("RefNum"), QStringLiteral("IDNum")}};
    QVariantList binds;
    const CashListLines lines = cashListLines(c, !current, today, searched, binds);
    sql = sql.arg(current ? QStringLiteral(">=") : QStringLiteral("<"),
                  revoked ? QStringLiteral("a.RecordStatus = 'R'")
                          : QStringLiteral("COALESCE(TRIM(a.ORNumber), '') = '' AND COALESCE(a.RecordStatus, '') <> 'R'"),
                  lines.from, lines.revenue, kAssessmentRoom, kAssessmentBillingDate) +
          lines.condition;
    binds << kPharmacy << today;
    if (search)
        sql += containedIn(searched, binds);
    sql += kAssessmentsOldestFirst;
    Recordset rows = c.query(sql, binds);
    a.set(QStringLiteral("SHOWSNEWESTONLY"), lines.cut ? 1 : 0);
    return rows;
}

const ProcedureRegistration assessmentListProc{{
    QStringLiteral("Pharma_AssessmentList"),
    {integer("@Option"), kShowsNewestOnly},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> { return assessmentList(c, a, nullptr); },
    true}};

const ProcedureRegistration assessmentListWithSearch{{
    QStringLiteral("Pharma_AssessmentList_WithSearch"),
    {integer("@Option"), text("@Search", 50), kShowsNewestOnly},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        const QString search = a.text(QStringLiteral("SEARCH"));
        return assessmentList(c, a, &search);
    },
    true}};

// One row per paid pharmacy assessment: 0 "*" once its medicines have been issued under its
// number (it may not be processed again), 1 the patient id, 2 the name, 3 the room, 5 the receipt,
// 6 the billing date, 8 the assessment number. Options: 1 paid today, 2 before today.
const ProcedureRegistration paidAssessmentList{{
    QStringLiteral("Pharma_PaidAssessmentList"),
    {integer("@Option"), text("@Search", 50), kShowsNewestOnly},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        QString sql = QStringLiteral(
            "SELECT CASE WHEN EXISTS (SELECT 1 FROM tbInvStockCard k WHERE k.RefNum = g.AssessmentNum) THEN '*' ELSE '' END AS Issued, "
            "g.IDNum AS IDNum, g.PatientName AS PatientName, %4 AS RoomID, g.HospNum AS HospNum, g.ORNumber AS ORNumber, "
            "%5 AS BillingDate, g.TransDate AS TransDate, g.AssessmentNum AS AssessmentNum "
            "FROM (SELECT a.RefNum AS AssessmentNum, a.IDNum AS IDNum, MAX(a.Name) AS PatientName, "
            "MAX(COALESCE(a.HospNum, '')) AS HospNum, MAX(a.ORNumber) AS ORNumber, MIN(a.TransDate) AS TransDate "
            "FROM %2 WHERE %3 = ? AND a.TransDate %1 ? AND COALESCE(TRIM(a.ORNumber), '') <> '' "
            "AND COALESCE(a.RecordStatus, '') <> 'R'");
        const bool current = a.integer(QStringLiteral("OPTION")) == 1;
        const QDateTime today = startOfToday(c);
        const QString typed = a.text(QStringLiteral("SEARCH"));
        const LineSearch search{typed.trimmed(), true, {QStringLiteral("ORNumber"), QStringLiteral("RefNum")}};
        QVariantList binds;
        const CashListLines lines = cashListLines(c, !current, today, search, binds);
        sql = sql.arg(current ? QStringLiteral(">=") : QStringLiteral("<"), lines.from, lines.revenue, kAssessmentRoom,
                      kAssessmentBillingDate) +
              lines.condition;
        binds << kPharmacy << today;
        if (!typed.isEmpty())
            sql += containedIn(search, binds);
        sql += kAssessmentsOldestFirst;
        Recordset rows = c.query(sql, binds);
        a.set(QStringLiteral("SHOWSNEWESTONLY"), lines.cut ? 1 : 0);
        return rows;
    },
    true}};

// The lines paid under one receipt.
const ProcedureRegistration paidAssessmentItems{{
    QStringLiteral("Pharma_PaidAssessmentItems"),
    {text("@ORNumber", 20)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        return c.query(QStringLiteral("SELECT a.RefNum AS AssessmentNum, a.ItemID AS ItemID, COALESCE(i.ItemName, '') AS Description, "
                                      "a.Quantity AS Quantity, a.UnitPrice AS UnitPrice, a.Discount AS Discount, a.Amount AS Amount "
                                      "FROM billing.tbCashAssessment a LEFT JOIN tbInvMaster i ON i.ItemID = a.ItemID "
                                      "WHERE a.ORNumber = TRIM(?) AND COALESCE(a.RecordStatus, '') <> 'R' ORDER BY a.id"),
                       {a.text(QStringLiteral("ORNUMBER"))});
    },
    true}};

// IsHomeMed 1: one row per patient with take-home medicines not served yet: 0 the hospital number,
// 1 the patient id, 2 the name, 3 the room, 5 the room's station. Options: 1 admitted, 2 discharged
// admissions, 3 out-patients still in, 4 discharged out-patients.
// IsHomeMed 0: the patients with refill orders, admissions and out-patient visits with open refill
// lines: 0 the patient id, 1 the name, 2 the doctor; option 2 those of earlier stays (discharged),
// any other option those still in.
const ProcedureRegistration prescriptionList{{
    QStringLiteral("Pharma_PrescriptionList"),
    {integer("@intOption"), integer("@IsHomeMed")},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        const QString name = QStringLiteral("MAX(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || "
                                            "COALESCE(m.MiddleName, ''))");
        if (a.integer(QStringLiteral("ISHOMEMED")) == 0)
            return c.query(QStringLiteral("SELECT o.IdNum AS IDNum, %1 AS PatientName, "
                                          "MAX(COALESCE(d.LastName, '') || ', ' || COALESCE(d.FirstName, '')) AS DoctorName "
                                          "FROM tbInvPrescriptionOrders o INNER JOIN patient_data.tbPatient s ON s.IDNum = o.IdNum "
                                          "INNER JOIN patient_data.tbMaster m ON m.HospNum = s.HospNum "
                                          "LEFT JOIN build_file.tbCoDoctor d ON d.doctorid = s.DoctorID "
                                          "WHERE s.DcrDate IS %2 GROUP BY o.IdNum "
                                          "UNION ALL SELECT f.IdNum AS IDNum, %1 AS PatientName, "
                                          "MAX(COALESCE(d.LastName, '') || ', ' || COALESCE(d.FirstName, '')) AS DoctorName "
                                          "FROM tbPharmaRefill f INNER JOIN patient_data.tbOutPatient s ON s.IDNum = f.IdNum "
                                          "INNER JOIN patient_data.tbMaster m ON m.HospNum = s.HospNum "
                                          "LEFT JOIN build_file.tbCoDoctor d ON d.doctorid = s.DoctorID "
                                          "WHERE COALESCE(f.RecordStatus, '') = '' AND s.DcrDate IS %2 GROUP BY f.IdNum ORDER BY 2")
                               .arg(name, a.integer(QStringLiteral("INTOPTION")) == 2 ? QStringLiteral("NOT NULL")
                                                                                      : QStringLiteral("NULL")));
        const qint64 option = a.integer(QStringLiteral("INTOPTION"));
        const bool admitted = option == 1 || option == 2;
        const bool stillIn = option == 1 || option == 3;
        return c.query(QStringLiteral("SELECT MAX(s.HospNum) AS HospNum, h.IdNum AS IDNum, %1 AS PatientName, %2 AS RoomID, "
                                      "MAX(h.ReferenceNum) AS ReferenceNum, %3 AS StationID, %4 AS BillingDate "
                                      "FROM station.tbNurseHomeMeds h INNER JOIN %5 s ON s.IDNum = h.IdNum "
                                      "INNER JOIN patient_data.tbMaster m ON m.HospNum = s.HospNum %6"
                                      "WHERE COALESCE(TRIM(h.RecordStatus), '') = '' AND s.DcrDate IS %7 "
                                      // Listed only with a line the take-home screen loads: a request
                                      // served or cancelled elsewhere leaves nothing to open him for.
                                      "AND EXISTS (SELECT 1 FROM station.tbNurseCommunicationFile q "
                                      "WHERE q.IDNum = h.IdNum AND q.ItemID = h.ItemID "
                                      "AND COALESCE(TRIM(q.RecordStatus), '') = '' AND COALESCE(q.DepartmentID, 'PH') = 'PH') "
                                      "GROUP BY h.IdNum ORDER BY 3")
                               .arg(name, admitted ? QStringLiteral("MAX(COALESCE(s.RoomID, ''))") : QStringLiteral("''"),
                                    admitted ? QStringLiteral("MAX(COALESCE(r.StationID, ''))") : QStringLiteral("''"),
                                    admitted ? QStringLiteral("MAX(s.BillingDate)") : QStringLiteral("NULL"),
                                    admitted ? QStringLiteral("patient_data.tbPatient") : QStringLiteral("patient_data.tbOutPatient"),
                                    admitted ? QStringLiteral("LEFT JOIN build_file.tbCoRoom r ON r.RoomID = s.RoomID ") : QString(),
                                    stillIn ? QStringLiteral("NULL") : QStringLiteral("NOT NULL")));
    },
    true}};

// Revokes the lines of an unpaid pharmacy assessment; a paid or already revoked one is left alone.
// Its one row tells how many lines were revoked.
const ProcedureRegistration cashRevokeAssessment{{
    QStringLiteral("Pharma_CashRevokeAssessment"),
    {text("@RefNum", 20)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        const int revoked = c.execute(QStringLiteral("UPDATE billing.tbCashAssessment SET RecordStatus = 'R' "
                                                     "WHERE RefNum = TRIM(?) AND RevenueID = ? "
                                                     "AND COALESCE(TRIM(ORNumber), '') = '' AND COALESCE(RecordStatus, '') <> 'R'"),
                                      {a.text(QStringLiteral("REFNUM")), kPharmacy});
        return Recordset({QStringLiteral("Revoked")}, {{revoked}});
    }}};

} // namespace
} // namespace qx::hospitaldb
