/*
 * Drives the two report choosers with clicks and key events and checks which request reaches the
 * report window: frmReports picks a single date and frmReportsRange picks a date range. SetUp
 * hooks the modal show of frmView, so each request's code and fields are appended to requests.
 * single() and ranged() build a fresh chooser of a given type and run Form_Load, and last() reads
 * the newest request. The second half covers the income summary: each site's plan of procedures,
 * the work rows a plan leaves per connection, a failing load that must not disturb earlier rows,
 * and the rendering of the summary files against goldens.
 */
#include "../platform/WidgetInput.h"
#include "CatalogueOpening.h"
#include "FailureInjection.h"
#include "IncomeFixture.h"
#include "platform/DatePicker.h"
#include "platform/report/ReportTestSupport.h"
#include "reports/IncomeSummaryPreparation.h"
#include "reports/ReportWindows.h"
#include "reports/frmReports.h"
#include "reports/frmReportsRange.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace qx;
using namespace qx::test;

namespace {

// Types text into a box key by key, as the user does.
void typeInto(QWidget* box, const QString& text) {
    // Each character is sent as a key press with key code 0 and the character as its text, so it
    // reaches the widget's text input. No release is sent.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
    }
}

// Focus is set first, so the press and release reach the widget the way a real space bar does. A
// checkbox then toggles through its key handling, not through click().
void pressSpace(QWidget* w) {
    w->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// What the report window was asked for: the code and the request fields a chooser sets.
struct Requested {
    qint16 code = 0;
    QString reportDate, startDate, endDate, shift, classification, dispenser;
    // -1 marks reportType and inOrOut as unread; last() returns these defaults, with code 0, when
    // nothing was requested.
    qint16 reportType = -1, inOrOut = -1;
};

// The choosers over a session with the catalogue registered; each request is read back from the
// report window as it comes up.
class ReportChoosersTest : public CatalogueRequestTest {
protected:
    void SetUp() override {
        CatalogueRequestTest::SetUp();
        // A skipped fixture installs no hook, so its tests record nothing.
        if (IsSkipped())
            return;
        // The report date is formatted down to minutes, so a day-only date (00:00) can be told
        // apart from the picked time.
        platform.modal->onShow(QStringLiteral("qx::frmView"), [this](QWidget& w) {
            const frmView& v = static_cast<frmView&>(w);
            requests.push_back({v.WhatReport(), v.ReportDate().toString(QStringLiteral("MM/dd/yyyy hh:mm")), v.StartDate(),
                                v.EndDate(), v.Shift(), v.ItemClassificationID, v.DispenserCode(), v.ReportType(),
                                v.IN_OR_OUT()});
        });
    }
    // Both choosers are destroyed before the base fixture is torn down.
    void TearDown() override {
        reports.reset();
        range.reset();
        CatalogueRequestTest::TearDown();
    }
    // Each call replaces the previous chooser of its kind, so a reference returned by an earlier
    // call no longer refers to a live dialog.
    frmReports& single(qint16 type) {
        reports = std::make_unique<frmReports>();
        reports->setReportType(type);
        EXPECT_TRUE(reports->Form_Load());
        return *reports;
    }
    frmReportsRange& ranged(qint16 type) {
        range = std::make_unique<frmReportsRange>();
        range->setReportType(type);
        EXPECT_TRUE(range->Form_Load());
        return *range;
    }
    Requested last() { return requests.empty() ? Requested{} : requests.back(); }

    std::vector<Requested> requests;
    std::unique_ptr<frmReports> reports;
    std::unique_ptr<frmReportsRange> range;
};

// Whatever is typed into a Shift box: 1, 2, 3 or nothing go to the report; anything else is
// told and the box gets the focus back, and no report is asked for.
TEST_P(ReportChoosersTest, ShiftBoxesTakeOneTwoThreeOrNothing) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString refused[] = {QStringLiteral("12.5"), QStringLiteral("abc"), QStringLiteral("_"), QStringLiteral("0"),
                               QStringLiteral("-1"),   QStringLiteral("4"),   QStringLiteral("1e9"), QStringLiteral("%"),
                               QStringLiteral("'"),    QStringLiteral("99999999999"), QStringLiteral("\\"), emoji,
                               QString(300, u'9'),     QStringLiteral("1 2")};
    // Only an empty box or 1, 2 or 3, with surrounding spaces allowed, is accepted. The request
    // then holds the trimmed text, so " 3 " arrives as "3".
    const QString taken[] = {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral(" 3 ")};
    for (const bool ranges : {false, true}) {
        // Builds a fresh chooser for every typed value, either range type 8 or single type 1, with
        // PER SHIFT ticked so the shift box is read. The single chooser's checkbox must be enabled
        // first, because it opens disabled.
        const auto chooser = [&]() -> std::pair<QWidget*, QComboBox*> {
            if (ranges) {
                frmReportsRange& d = ranged(8);
                d.chkShift->click();
                return {&d, d.cboShift};
            }
            frmReports& d = single(1);
            d.chkShift->setEnabled(true);
            d.chkShift->click();
            return {&d, d.cboShift};
        };
        const auto generate = [&](QWidget* d) {
            requests.clear();
            d->findChild<QPushButton*>(QStringLiteral("cmdGenerate"))->click();
        };
        for (const QString& typed : refused) {
            SCOPED_TRACE((ranges ? "range " : "single ") + typed.toStdString());
            auto [d, shift] = chooser();
            // Only the refused cases show the dialog, so that focusWidget can report where the
            // focus went after the refusal.
            showActive(d);
            shift->setEditText(typed);
            platform.messages->clear();
            generate(d);
            EXPECT_TRUE(requests.empty());
            EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("Shift is invalid.")});
            QWidget* focus = QApplication::focusWidget();
            // Either the combo or its line edit may hold the focus once the box is refocused.
            EXPECT_TRUE(focus && (focus == shift || focus == shift->lineEdit()));
        }
        for (const QString& typed : taken) {
            SCOPED_TRACE((ranges ? "range " : "single ") + typed.toStdString());
            auto [d, shift] = chooser();
            shift->setEditText(typed);
            platform.messages->clear();
            generate(d);
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_TRUE(platform.messages->boxes().empty());
            EXPECT_EQ(last().shift, typed.trimmed());
        }
    }
}

TEST_P(ReportChoosersTest, SingleDateChooserMapsTypeAndShiftToACodeAndHandsOverTheDate) {
    struct Case {
        qint16 type;
        bool perShift;
        qint16 code;
        bool dayOnly;
        const char* shift;  // what the request's Shift holds afterwards
    };
    // A sentinel written to the report window before each request. Finding it afterwards means the
    // chooser never wrote Shift.
    const char* untouched = "untouched";
    // For example, type 1 gives code 4, or 34 per shift. Types 5, 6 and 11 hand over the date at
    // 00:00. Type 12 gives 64 either way and writes an empty shift when none was typed.
    const Case cases[] = {
        {1, false, 4, false, untouched}, {1, true, 34, false, "2"},   {2, true, 2, false, untouched},
        {3, false, 14, false, untouched}, {4, false, 5, false, untouched}, {4, true, 36, false, "2"},
        {5, true, 8, true, untouched},   {6, false, 27, true, untouched}, {6, true, 35, true, "2"},
        {7, false, 28, false, untouched}, {7, true, 37, false, "2"},  {8, false, 13, false, untouched},
        {9, true, 23, false, untouched}, {10, false, 24, false, untouched}, {11, false, 60, true, untouched},
        {12, false, 64, false, ""},      {12, true, 64, false, "2"},
    };
    const QDate picked = QDate::currentDate().addDays(-3);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 per shift %2").arg(c.type).arg(c.perShift).toStdString());
        frmReports& d = single(c.type);
        ReportWindow().setShift(QStringLiteral("untouched"));
        d.dpReportDate->setValue(QDateTime(picked, QTime(14, 25)));
        d.chkShift->setEnabled(true);
        if (c.perShift)
            pressSpace(d.chkShift);
        // The shift frame follows the checkbox and is enabled only when PER SHIFT was ticked.
        EXPECT_EQ(d.Frame1->isEnabled(), c.perShift);
        // Typed after the toggle, so the "2" reaches the request only where the frame takes input.
        typeInto(d.cboShift->lineEdit(), QStringLiteral("2"));
        requests.clear();
        d.cmdGenerate->click();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(last().code, c.code);
        EXPECT_EQ(last().reportDate, picked.toString(QStringLiteral("MM/dd/yyyy ")) + (c.dayOnly ? "00:00" : "14:25"));
        // The shift is typed while the frame is enabled; type 12 ticks PER SHIFT itself and hands an
        // empty shift when none was typed.
        EXPECT_EQ(last().shift, QString::fromLatin1(c.shift));
        EXPECT_EQ(d.chkShift->isChecked(), c.perShift || c.type == 12);
        // The dialog stays open for another request.
        d.cmdGenerate->click();
        EXPECT_EQ(requests.size(), 2u);
    }
    // Type 13 is not mapped, so generating requests no report and the count stays at two.
    single(13).cmdGenerate->click();
    EXPECT_EQ(requests.size(), 2u);
}

// The single chooser opens on today, allows no later day, keeps PER SHIFT disabled and leaves the
// shift box empty. The range chooser shows chkType only for type 1, and it is always checked.
TEST_P(ReportChoosersTest, ChoosersCaptionTheirTypeAndPickNoDayAfterToday) {
    const std::pair<qint16, const char*> singleCaptions[] = {
        {1, "Daily Income Report"}, {2, "Daily Discharge Report"}, {3, "Patients for Discharge"}, {4, "OPD Daily Income Report"},
        {5, "Cash Daily Income Report"}, {6, "Daily Income Report Summarized"}, {7, "OPD Daily Income Report Summarized"},
        {8, "Reports"}, {12, "Reports"}};
    for (const auto& [type, caption] : singleCaptions) {
        frmReports& d = single(type);
        EXPECT_EQ(d.windowTitle(), QString::fromLatin1(caption)) << type;
        EXPECT_EQ(d.dpReportDate->maxDate(), QDate::currentDate());
        EXPECT_EQ(d.dpReportDate->value().date(), QDate::currentDate());
        EXPECT_FALSE(d.chkShift->isEnabled());
        EXPECT_EQ(d.cboShift->currentText(), QString());
    }
    const std::pair<qint16, const char*> rangeCaptions[] = {{1, "Income Summary Report"}, {17, "Income Report"}, {8, "Reports"}};
    for (const auto& [type, caption] : rangeCaptions) {
        frmReportsRange& d = ranged(type);
        EXPECT_EQ(d.windowTitle(), QString::fromLatin1(caption)) << type;
        EXPECT_EQ(d.chkType->isVisibleTo(&d), type == 1);
        EXPECT_TRUE(d.chkType->isChecked());
        EXPECT_EQ(d.Frame1->isVisibleTo(&d), true);
        for (DatePicker* p : {d.dpStartDate, d.dpEndDate})
            EXPECT_EQ(p->maxDate(), QDate::currentDate());
    }
}

// Each case checks RangeReportCode directly and then the same mapping through the dialog. For type
// 8, summary overrides shift (48 either way). Types 92, 93 and 41 map to themselves.
TEST_P(ReportChoosersTest, RangeChooserMapsTypeShiftAndSummaryToACode) {
    struct Case {
        qint16 type;
        bool perShift, summary;
        qint16 code;
    };
    const Case cases[] = {
        {2, false, false, 25}, {3, false, false, 26}, {4, true, false, 31}, {5, false, false, 33}, {6, false, false, 34},
        {7, false, false, 35}, {8, false, false, 29}, {8, true, false, 38}, {8, false, true, 48}, {8, true, true, 48},
        {9, false, false, 39}, {9, true, false, 40}, {10, false, false, 41}, {10, true, false, 42}, {11, false, false, 43},
        {11, true, false, 44}, {12, false, false, 45}, {12, true, false, 46}, {13, true, false, 47}, {14, false, false, 65},
        {15, false, false, 66}, {16, false, false, 67}, {17, false, false, 68}, {18, false, false, 69}, {19, false, false, 70},
        {20, false, false, 71}, {21, false, false, 73}, {22, false, false, 78}, {23, false, false, 96}, {24, false, false, 97},
        {92, false, false, 92}, {93, false, false, 93}, {41, false, false, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 shift %2 summary %3").arg(c.type).arg(c.perShift).arg(c.summary).toStdString());
        EXPECT_EQ(RangeReportCode(c.type, c.perShift, c.summary), c.code);
        frmReportsRange& d = ranged(c.type);
        // chkSummary is made visible for every type, as the commands do through
        // chkSummary.Visible.
        d.chkSummary->setVisible(true);
        if (c.perShift)
            d.chkShift->click();
        if (c.summary)
            d.chkSummary->click();
        requests.clear();
        d.cmdGenerate->click();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(last().code, c.code);
    }
}

TEST_P(ReportChoosersTest, RangeChooserHandsOverEveryFieldForEveryCode) {
    // Classifications are seeded with statuses 'A', NULL and 'I', and employees in departments 15,
    // 00 and 20, for the class and dispenser lists to filter.
    db().execute(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName, Status) VALUES "
                                "('C01', 'ANTIBIOTICS', 'A'), ('C02', 'ANALGESICS', NULL), ('C09', 'OLD', 'I')"));
    db().execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName) VALUES "
                                "('1001', 'BAUTISTA', 'ANA', 'M'), ('1002', 'ABAD', 'LEO', NULL), ('2001', 'CRUZ', 'ZOE', 'D')"));
    db().execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, DepartmentID) VALUES ('1001', '15'), "
                                "('1002', '00'), ('2001', '20')"));
    const QDate today = QDate::currentDate();
    auto generate = [&](frmReportsRange& d) {
        requests.clear();
        d.cmdGenerate->click();
        EXPECT_EQ(requests.size(), 1u);
        return last();
    };

    frmReportsRange& d = ranged(8);
    // The dispenser list: "(ALL USERS)" chosen, every pharmacy employee with a name, by name.
    QStringList listed;
    for (int i = 0; i < d.cboDispenser->count(); ++i)
        listed << d.cboDispenser->itemText(i) + u'=' + d.cboDispenser->itemData(i).toString();
    // Employee 2001 in department 20 is not listed. The others are ordered by last name, and a
    // NULL middle name leaves a trailing space ("ABAD, LEO "). (ALL USERS) carries empty data.
    EXPECT_EQ(listed, (QStringList{"(ALL USERS)=", "ABAD, LEO =1002", "BAUTISTA, ANA M=1001"}));
    EXPECT_EQ(d.cboDispenser->currentText(), QStringLiteral("(ALL USERS)"));

    d.dpStartDate->setValue(QDateTime(today.addDays(-9), QTime(8, 0)));
    d.chkShift->click();
    typeInto(d.cboShift->lineEdit(), QStringLiteral("3"));
    d.cboDispenser->setCurrentIndex(2);
    // The start is nine days back and the end stays at today. Type 8 per shift hands over
    // reportType 1 and inOrOut 1 along with shift 3.
    Requested r = generate(d);
    EXPECT_EQ(r.startDate, today.addDays(-9).toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_EQ(r.endDate, today.toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_EQ(r.shift, QStringLiteral("3"));
    EXPECT_EQ(r.reportType, 1);
    EXPECT_EQ(r.inOrOut, 1);
    EXPECT_EQ(r.classification, QString());  // another site: the hidden list, nothing chosen
    EXPECT_EQ(r.dispenser, QString());       // the frame hidden
    // With the dispenser frame shown, the chosen entry's data goes through: index 2 is 1001, and
    // index 0 hands over an empty dispenser.
    d.fraDispenser->setVisible(true);
    EXPECT_EQ(generate(d).dispenser, QStringLiteral("1001"));
    d.cboDispenser->setCurrentIndex(0);
    EXPECT_EQ(generate(d).dispenser, QString());

    // Under this site code, type 22 shows the class list with two of the three seeded classes. The
    // classification stays empty until an entry is picked, and index 1 is C02.
    gSiteCode = QStringLiteral("OXBEN");
    frmReportsRange& oxben = ranged(22);
    EXPECT_TRUE(oxben.cboClass->isVisibleTo(&oxben));
    EXPECT_EQ(oxben.cboClass->count(), 2);
    EXPECT_EQ(generate(oxben).classification, QString());
    oxben.cboClass->setCurrentIndex(1);
    EXPECT_EQ(generate(oxben).classification, QStringLiteral("C02"));
    // Ticking chkClass disables the list and hands over "%" for every class.
    oxben.chkClass->click();
    EXPECT_FALSE(oxben.cboClass->isEnabled());
    EXPECT_EQ(generate(oxben).classification, QStringLiteral("%"));
    EXPECT_EQ(oxben.findChild<QCheckBox*>(QStringLiteral("chkType"))->isChecked(), true);
}

// OpenWindow passes property settings that the chooser applies on load. The hook ticks PER SHIFT,
// generates and closes, so type 4 per shift requests code 36.
TEST_P(ReportChoosersTest, CommandsOpenTheChoosersWithTheirTypeAndControlStates) {
    RegisterReportWindowOpeners();
    bool perShiftEnabled = false;
    QString caption;
    platform.modal->onShow(QStringLiteral("qx::frmReports"), [&](QWidget& w) {
        auto& d = static_cast<frmReports&>(w);
        caption = d.windowTitle();
        perShiftEnabled = d.chkShift->isEnabled();
        d.chkShift->click();
        d.cmdGenerate->click();
        d.cmdClose->click();
    });
    requests.clear();
    OpenWindow(QStringLiteral("frmReports"), {{QStringLiteral("ReportType"), 4}, {QStringLiteral("chkShift.Enabled"), true}});
    EXPECT_EQ(caption, QStringLiteral("OPD Daily Income Report"));
    EXPECT_TRUE(perShiftEnabled);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(last().code, 36);
    // Loaded afresh: the next command finds the design states again.
    OpenWindow(QStringLiteral("frmReports"), {{QStringLiteral("ReportType"), 4}});
    EXPECT_FALSE(perShiftEnabled);

    bool dispenserShown = false;
    // The range hook ticks summary before generating, so type 8 requests code 48 with the
    // dispenser frame shown.
    platform.modal->onShow(QStringLiteral("qx::frmReportsRange"), [&](QWidget& w) {
        auto& d = static_cast<frmReportsRange&>(w);
        dispenserShown = d.fraDispenser->isVisible();
        d.chkSummary->click();
        d.cmdGenerate->click();
    });
    requests.clear();
    OpenWindow(QStringLiteral("frmReportsRange"), {{QStringLiteral("ReportType"), 8},
                                                   {QStringLiteral("chkSummary.Visible"), true},
                                                   {QStringLiteral("fraDispenser.Visible"), true}});
    EXPECT_TRUE(dispenserShown);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(last().code, 48);
}

// ---- The income summary ----

TEST(IncomeSummaryPlan, EachSiteRunsItsProceduresInOrderThenItsCode) {
    // Renders a plan as its procedure names in order, with "(range)" on steps that take the date
    // range, followed by the report code.
    auto described = [](const QString& site) {
        const IncomeSummaryPlan plan = IncomeSummaryPlanFor(site);
        QStringList steps;
        for (const IncomeSummaryStep& s : plan.steps)
            steps << s.procedure + (s.takesRange ? QStringLiteral("(range)") : QString());
        return steps.join(u' ') + QStringLiteral(" -> %1").arg(plan.reportCode);
    };
    EXPECT_EQ(described(QStringLiteral("FLQC")), QStringLiteral("PharmaIncomeSummary_Delete_Ver1 PharmaIncomeSummary_Load_Ver1(range) "
                                                                "PharmaIncomeSummary_Load_Two_Ver1(range) -> 61"));
    EXPECT_EQ(described(QStringLiteral("JAWKC")), QStringLiteral("PharmaIncomeSummary_Clear PharmaIncomeSummary_Load_InAndOut(range) "
                                                                 "PharmaIncomeSummary_Load_Cash(range) -> 61"));
    EXPECT_EQ(described(QStringLiteral("KTH")), QStringLiteral("PharmaIncomeSummary_Delete PharmaIncomeSummary_Load(range) "
                                                               "PharmaIncomeSummary_Load_Two(range) -> 6"));
    const QString other = QStringLiteral("Pharma_IncomeSummaryDeleteCash PharmaIncomeSummary_Delete PharmaIncomeSummary_Load(range) -> 6");
    EXPECT_EQ(described(QStringLiteral("DEMO")), other);
    // An unknown site and a lower-case known code both get the default plan, so the site code is
    // matched case-sensitively.
    EXPECT_EQ(described(QStringLiteral("kth")), other);
}

class IncomeSummaryTest : public ReportChoosersTest {
protected:
    void SetUp() override {
        ReportChoosersTest::SetUp();
        if (IsSkipped())
            return;
        // Adds the income day's rows on top of the chooser setup, which the summary procedures
        // read.
        addIncomeDay(db(), platform);
    }
    // The work rows of a connection, one "kind day net" text each.
    static QStringList summaryRows(Connection& c) {
        // A failed call yields an empty recordset, so a failure shows as no rows rather than as an
        // error.
        const Recordset rows = c.callProcedure(QStringLiteral("Pharma_IncomeSummaryRows")).value_or(Recordset());
        QStringList out;
        for (int row = 0; row < rows.recordCount(); ++row)
            out << QStringLiteral("%1 %2 %3").arg(rows.valueAt(row, QStringLiteral("PatientKind")).toString(),
                                                  parseDbDateTime(rows.valueAt(row, QStringLiteral("ReportDay")))
                                                      .toString(QStringLiteral("MM/dd/yyyy")),
                                                  QString::number(rows.valueAt(row, QStringLiteral("Net")).toDouble(), 'f', 2));
        return out;
    }
    frmReportsRange& summaryChooser(const QDate& from, const QDate& to) {
        frmReportsRange& d = ranged(1);
        // The latest pickable date is raised to a fixed day, so the fixture's days stay selectable
        // whatever today is; both ends use midnight.
        d.dpStartDate->setMaxDate(QDate(2026, 12, 31));
        d.dpEndDate->setMaxDate(QDate(2026, 12, 31));
        d.dpStartDate->setValue(QDateTime(from, QTime(0, 0)));
        d.dpEndDate->setValue(QDateTime(to, QTime(0, 0)));
        return d;
    }
};

TEST_P(IncomeSummaryTest, EachSitePreparesItsRowsAndOpensItsFile) {
    struct Case {
        const char* site;
        bool newFormat;
        qint16 code;
        const char* file;
        QStringList rows;
    };
    // Every site's sequence ends with the charges and the cash sales, each counted once.
    const QStringList withCash{"I 12/09/2026 338.60", "I 12/10/2026 99.00", "O 12/09/2026 50.00", "C 12/08/2026 36.00",
                               "C 12/09/2026 135.75"};
    const Case cases[] = {
        {"FLQC", true, 61, "IncomeStmt.rpt", withCash},
        {"JAWKC", false, 61, "IncomeStmt.rpt", withCash},
        {"KTH", false, 6, "IncomeStmt.rpt", withCash},
        {"DEMO", true, 6, "IncomeSummaryNew.rpt", withCash},
        {"DEMO", false, 6, "IncomeSummary.rpt", withCash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        gSiteCode = QString::fromLatin1(c.site);
        frmReportsRange& d = summaryChooser(QDate(2026, 12, 1), QDate(2026, 12, 10));
        // chkType picks the new or old format, which decides the file only for the default site,
        // as the cases show.
        d.chkType->setChecked(c.newFormat);
        QString file;
        // Replaces SetUp's hook for this loop so the opened file's name is captured along with the
        // request.
        platform.modal->onShow(QStringLiteral("qx::frmView"), [&](QWidget& w) {
            const frmView& v = static_cast<frmView&>(w);
            Requested shown;
            shown.code = v.WhatReport();
            shown.startDate = v.StartDate();
            shown.endDate = v.EndDate();
            requests.push_back(shown);
            file = QFileInfo(static_cast<frmView&>(w).report()->fileName()).fileName();
        });
        requests.clear();
        d.cmdGenerate->click();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(last().code, c.code);
        EXPECT_EQ(last().startDate, QStringLiteral("12/01/2026"));
        EXPECT_EQ(last().endDate, QStringLiteral("12/10/2026"));
        EXPECT_EQ(file, QString::fromLatin1(c.file));
        // Joined into std::string so a mismatch prints both row lists in full.
        EXPECT_EQ(summaryRows(db()).join(u',').toStdString(), c.rows.join(u',').toStdString());
    }
}

// A first run over one day leaves known rows. The second run, over the wider range, fails when its
// cash rows are refused, and the rows must still be the first run's, so the failed run's delete
// step does not stick.
TEST_P(IncomeSummaryTest, AFailingLoadKeepsThePreviousRowsAndOpensNothing) {
    gSiteCode = QStringLiteral("KTH");
    summaryChooser(QDate(2026, 12, 9), QDate(2026, 12, 9)).cmdGenerate->click();
    const QStringList before = summaryRows(db());
    ASSERT_EQ(before, (QStringList{"I 12/09/2026 338.60", "O 12/09/2026 50.00", "C 12/09/2026 135.75"}));
    // The cash load fails: a trigger refuses its rows.
    RefuseInserts(db(), QStringLiteral("tbPharmaIncomeSummary"), QStringLiteral("NEW.PatientKind = 'C'"), true);
    requests.clear();
    platform.messages->clear();
    summaryChooser(QDate(2026, 12, 1), QDate(2026, 12, 10)).cmdGenerate->click();
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    // The one box carries the refusing trigger's error text.
    EXPECT_TRUE(platform.messages->boxes()[0].text.contains(QStringLiteral("line refused")));
    EXPECT_EQ(summaryRows(db()), before);
}

// Two connections run the same plan over different days at once. Each reads back only its own
// rows, so the work rows are kept apart per connection.
TEST_P(IncomeSummaryTest, TwoWorkstationsPreparingAtOnceKeepTheirOwnRows) {
    std::unique_ptr<Connection> other = testDatabase().openAnother();
    const IncomeSummaryPlan plan = IncomeSummaryPlanFor(QStringLiteral("KTH"));
    PrepareIncomeSummary(db(), plan, QStringLiteral("12/09/2026"), QStringLiteral("12/09/2026"));
    PrepareIncomeSummary(*other, plan, QStringLiteral("12/08/2026"), QStringLiteral("12/08/2026"));
    EXPECT_EQ(summaryRows(db()), (QStringList{"I 12/09/2026 338.60", "O 12/09/2026 50.00", "C 12/09/2026 135.75"}));
    EXPECT_EQ(summaryRows(*other), (QStringList{"C 12/08/2026 36.00"}));
}

// The summary files over the small day, without the choosers.
class IncomeSummaryFilesTest : public CatalogueRequestTest {
protected:
    void SetUp() override {
        CatalogueRequestTest::SetUp();
        if (IsSkipped())
            return;
        addIncomeDay(db(), platform);
    }
};

TEST_P(IncomeSummaryFilesTest, SummaryFilesRenderAsTheirGoldenFiles) {
    // Rows are prepared with one site's plan, then the site code is switched before opening. The
    // file is therefore chosen by the site at open time: type 1 under the default site opens the
    // new summary file.
    PrepareIncomeSummary(db(), IncomeSummaryPlanFor(QStringLiteral("KTH")), QStringLiteral("12/08/2026"),
                         QStringLiteral("12/10/2026"));
    ReportWindow().setStartDate(QStringLiteral("12/08/2026"));
    ReportWindow().setEndDate(QStringLiteral("12/10/2026"));
    ReportWindow().setReportType(1);
    gSiteCode = QStringLiteral("DEMO");
    const Shown summary = show(6);
    EXPECT_EQ(summary.file, QStringLiteral("IncomeSummaryNew.rpt"));
    expectReportGolden(QStringLiteral("IncomeSummaryNew.txt"), summary.text);
    expectReportGolden(QStringLiteral("IncomeSummaryNew.csv"), summary.csv);
    const Shown statement = show(61);
    expectReportGolden(QStringLiteral("IncomeStmt.txt"), statement.text);
    expectReportGolden(QStringLiteral("IncomeStmt.csv"), statement.csv);
}

TEST_P(CatalogueDemoTest, IncomeSummaryFilesOpenOnTheDemoData) {
    // Each entry gives a code, a setup applied to the report window, a site code, and a
    // preparation run before opening. Format 1 and format 0 select the new and old summary
    // layouts.
    auto prepared = [this](const char* site) {
        return [this, site] {
            PrepareIncomeSummary(db(), IncomeSummaryPlanFor(QString::fromLatin1(site)), rangeStart(), today());
        };
    };
    auto format = [](qint16 type) { return [type](frmView& v) { v.setReportType(type); }; };
    expectEveryCodeOpens({
        {6, format(1), QStringLiteral("DEMO"), prepared("DEMO")},
        {6, format(0), QStringLiteral("DEMO"), prepared("DEMO")},
        {6, format(0), QStringLiteral("KTH"), prepared("KTH")},
        {61, format(1), QStringLiteral("FLQC"), prepared("FLQC")},
    });
}

// Instantiates each fixture's parameterised tests for both engines.
QX_ON_BOTH_ENGINES(ReportChoosersTest);
QX_ON_BOTH_ENGINES(IncomeSummaryTest);
QX_ON_BOTH_ENGINES(IncomeSummaryFilesTest);

} // namespace
