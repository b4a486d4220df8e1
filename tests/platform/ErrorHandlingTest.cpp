/*
 * Exercises the error layer that wraps failures as they leave procedures. generalProcedure and
 * raiseAgain append an "in <project>.<module>.<procedure> at line N" entry to the AppError
 * description. eventHandler, unhandledErrorGuard, ignoringErrors, tellingErrors and
 * tellingOrdinaryConditions then decide whether the error is shown, swallowed or ends the program.
 * Each test that expects a box or a program end first builds a ScriptedPlatform, whose messages
 * and programEnd members record what happened for the assertions. Expected line numbers are taken
 * from __LINE__ at the call sites, so moving code here changes the expected text.
 */
#include "ScriptedPlatform.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"

#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

using namespace qx;

namespace {

// Set while the procedures run, so the expected description in the first test can only be built
// after outerProcedure has thrown.
int innerLine = 0;
int outerLine = 0;

// CInt(40000) lies above the 16-bit range (ValuesTest shows 32767.5 already overflows), so it
// throws, and control never reaches the return value.
double innerProcedure() {
    try {
        return CInt(40000); // overflows
    } catch (...) {
        // __LINE__ + 1 is the line of the raiseAgain call below it, which is the line the chain
        // cites for Inner; keep the two lines adjacent.
        innerLine = __LINE__ + 1;
        raiseAgain(QStringLiteral("mdlMain"), QStringLiteral("Inner"));
    }
}

double outerProcedure() {
    // The Outer entry is expected to cite the line where generalProcedure is called, which is the
    // next line.
    outerLine = __LINE__ + 1;
    return generalProcedure(QStringLiteral("frmPharma"), QStringLiteral("Outer"), [] { return innerProcedure(); });
}

} // namespace

// The raised-again error carries kRaisedAgainNumber and the outermost procedure as its source. Its
// description holds the original text ("Overflow") followed by one entry per procedure, innermost
// first.
TEST(ErrorHandlingTest, RaisedAgainChainReadsInnermostFirst) {
    try {
        outerProcedure();
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), kRaisedAgainNumber);
        // Pins the constant to its literal value, so a change to kRaisedAgainNumber fails here as
        // well as in the report test below.
        EXPECT_EQ(e.number(), static_cast<long>(0x80040064));
        EXPECT_EQ(e.source(), "prjQuillax.frmPharma.Outer");
        EXPECT_EQ(e.description(), QStringLiteral("Overflow\nin prjQuillax.mdlMain.Inner at line %1\n"
                                                  "in prjQuillax.frmPharma.Outer at line %2")
                                       .arg(innerLine)
                                       .arg(outerLine));
    }
}

// A successful body's result is passed through unchanged. A foreign exception becomes an AppError
// that keeps what() as its first line. Only the prefix is checked, because the cited line comes
// from the explicitly passed source_location.
TEST(ErrorHandlingTest, GeneralProcedurePassesResultsThroughAndKeepsForeignErrorText) {
    EXPECT_EQ(generalProcedure(QStringLiteral("mdlMain"), QStringLiteral("Ok"), [] { return 7; }), 7);
    try {
        generalProcedure(QStringLiteral("clsPatient"), QStringLiteral("Load"),
                         [] { throw std::runtime_error("disk full"); }, std::source_location::current());
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("disk full\nin prjQuillax.clsPatient.Load at line ")))
            << e.description().toStdString();
    }
}

// The handler shows one "Application Error" box with an exclamation icon and only an OK button,
// then ends the program with exit code 1. The statement after the throw never runs.
TEST(ErrorHandlingTest, EventHandlerGuardShowsApplicationErrorAndEndsTheProgram) {
    ScriptedPlatform platform;
    int after = 0;
    eventHandler(QStringLiteral("frmPharma"), QStringLiteral("cmdSave_Click"), [&] {
        throw AppError(kDbErrorNumber, QStringLiteral("db"), QStringLiteral("Table locked"));
        ++after;
    });
    // 156 - 4 = 152, the line of the eventHandler call; inserting lines between the two changes
    // the expected number.
    const int line = __LINE__ - 4;
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    const auto& box = platform.messages->last();
    EXPECT_EQ(box.text, QStringLiteral("Table locked\nin prjQuillax.frmPharma.cmdSave_Click at line %1").arg(line));
    EXPECT_EQ(box.title, "Application Error");
    EXPECT_EQ(box.icon(), vbExclamation);
    EXPECT_EQ(box.buttons(), vbOKOnly);
    EXPECT_EQ(platform.programEnd->ended(), 1);
    EXPECT_EQ(platform.programEnd->lastExitCode(), 1);
    EXPECT_EQ(after, 0);
}

// Without an error the body runs once, and no box appears and no program end is recorded.
TEST(ErrorHandlingTest, EventHandlerWithoutErrorShowsNothing) {
    ScriptedPlatform platform;
    bool ran = false;
    eventHandler(QStringLiteral("frmPharma"), QStringLiteral("Form_Load"), [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

// The text is the description, a newline, then the entry with no trailing newline.
TEST(ErrorHandlingTest, ApplicationErrorText) {
    EXPECT_EQ(applicationErrorText(QStringLiteral("Invalid use of Null"), QStringLiteral("mdlMain"),
                                   QStringLiteral("ColumnExists"), 12),
              "Invalid use of Null\nin prjQuillax.mdlMain.ColumnExists at line 12");
}

// The guard formats the platform run-time report: "Run-time error '<n>':", a blank line, then the
// description. A negative number is also given in hex in parentheses. The box uses the program's
// title and a critical icon, and the program ends.
TEST(ErrorHandlingTest, UnhandledErrorShowsThePlatformReport) {
    struct Case { long number; const char* expected; };
    const Case cases[] = {
        {kErrTypeMismatch, "Run-time error '13':\n\nBad value"},
        {kRaisedAgainNumber, "Run-time error '-2147221404 (80040064)':\n\nBad value"},
    };
    for (const Case& c : cases) {
        // A fresh ScriptedPlatform per case, so the box and end counts start at zero each time.
        ScriptedPlatform platform;
        unhandledErrorGuard([&] { throw AppError(c.number, QStringLiteral("x"), QStringLiteral("Bad value")); });
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(platform.messages->last().text, QString::fromUtf8(c.expected));
        EXPECT_EQ(platform.messages->last().title, "Quillax");
        EXPECT_EQ(platform.messages->last().icon(), vbCritical);
        EXPECT_EQ(platform.programEnd->ended(), 1);
    }
}

// The body runs once and its error is swallowed: no box and no program end.
TEST(ErrorHandlingTest, TimerBodiesIgnoreErrors) {
    ScriptedPlatform platform;
    int steps = 0;
    ignoringErrors([&] {
        ++steps;
        throw AppError(kErrOverflow, QStringLiteral("x"), QStringLiteral("Overflow"));
    });
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

// An ordinary condition (no printer) passes up through general procedures as one, and every
// handler tells it in a plain box: no procedure chain, no call for IT, and the program goes on.
TEST(ErrorHandlingTest, OrdinaryConditionsAreToldPlainlyByEveryHandler) {
    // The error is flagged with markOrdinary inside a general procedure, so every handler below
    // sees it after the trail has been added.
    const QString text = QStringLiteral("No printer is installed on this workstation: ChargeSlip was not printed.");
    const auto noPrinter = [text] {
        generalProcedure(QStringLiteral("mdlMain"), QStringLiteral("PrintSlip"),
                         [text] { throw AppError(1, QStringLiteral("Report"), text).markOrdinary(); });
    };
    struct Case {
        const char* handler;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"event handler", [&] { eventHandler(QStringLiteral("frmEntry"), QStringLiteral("cmdPrint_Click"), noPrinter); }},
        {"unhandled-error guard", [&] { unhandledErrorGuard(noPrinter); }},
        {"telling errors", [&] { EXPECT_FALSE(tellingErrors(noPrinter)); }},
        {"telling ordinary conditions", [&] { EXPECT_FALSE(tellingOrdinaryConditions(noPrinter)); }},
    };
    for (const Case& c : cases) {
        // Names the handler in any failure message from this case.
        SCOPED_TRACE(c.handler);
        ScriptedPlatform platform;
        c.run();
        // Only the original text is shown, without the procedure trail, and no case ends the
        // program. tellingErrors and tellingOrdinaryConditions answer false when they have told an
        // error.
        EXPECT_EQ(platform.messages->texts(), QStringList{text});
        EXPECT_EQ(platform.messages->last().icon(), vbExclamation);
        EXPECT_EQ(platform.programEnd->ended(), 0);
    }
    // Raised again, it stays ordinary; any other error still reaches the caller of
    // tellingOrdinaryConditions.
    try {
        // Thrown through generalProcedure, the error keeps its ordinary flag, and plainDescription
        // strips the trail back to the original text.
        noPrinter();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.ordinary());
        EXPECT_EQ(plainDescription(e.description()), text);
    }
    // A non-ordinary error is not told by tellingOrdinaryConditions; it propagates to the caller.
    EXPECT_THROW(tellingOrdinaryConditions([] { throw AppError(5, QStringLiteral("x"), QStringLiteral("broken")); }),
                 AppError);
}
