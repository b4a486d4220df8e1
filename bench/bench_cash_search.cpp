// The cash lists' searches over a history that is already there (one kept by bench_history's
// QX_HISTORY_KEEP, or a hospital's copy), each text in each list searched five times: the median,
// the rows listed and whether the list says it shows only the newest. A search a pharmacist waits
// for must stay under 0.2 s; the run fails otherwise.
//   QX_CASH_SEARCH_URL    the databases ("sqlite:/folder" or a PostgreSQL URL)
//   QX_CASH_SEARCH_TEXTS  the texts typed, comma-separated (default: every start of SN012, a
//                         receipt number and a text that matches nothing)
#include "components/Connection.h"
#include "platform/StartupTuning.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qx;

int main(int argc, char** argv) {
    tuneProcessAtStartup();  // as the program starts
    QCoreApplication app(argc, argv);
    const QString url = qEnvironmentVariable("QX_CASH_SEARCH_URL");
    if (url.isEmpty()) {
        std::fprintf(stderr, "QX_CASH_SEARCH_URL names no databases\n");
        return 2;
    }
    const QStringList texts =
        qEnvironmentVariable("QX_CASH_SEARCH_TEXTS", QStringLiteral("S,SN,SN0,SN01,SN012,YO0049799,NOBODY")).split(u',');
    const std::unique_ptr<Connection> c = Connection::openExisting(url);
    struct List {
        const char* name;
        const char* procedure;
        QVariantMap values;
    };
    const List lists[] = {
        {"paid, previous", "Pharma_PaidAssessmentList", {{QStringLiteral("@Option"), 2}}},
        {"unpaid, previous", "Pharma_AssessmentList_WithSearch", {{QStringLiteral("@Option"), 2}}},
        {"revoked, previous", "Pharma_AssessmentList_WithSearch", {{QStringLiteral("@Option"), 4}}},
        {"receipts by name", "Pharma_SearchCashTransbyName", {{QStringLiteral("@RevenueID"), QStringLiteral("PH")}}},
    };
    bool within = true;
    std::printf("%-18s %-10s %10s %6s %s\n", "list", "text", "median ms", "rows", "newest only");
    for (const List& list : lists) {
        for (const QString& text : texts) {
            QVariantMap values = list.values;
            values.insert(QStringLiteral("@Search"), text);
            std::vector<double> runs;
            int rows = 0;
            bool cut = false;
            for (int run = 0; run < 5; ++run) {
                QVariantMap outputs;
                QElapsedTimer timer;
                timer.start();
                const std::optional<Recordset> rs = c->callProcedure(QString::fromLatin1(list.procedure), values, &outputs);
                runs.push_back(timer.nsecsElapsed() / 1e6);
                rows = rs ? rs->recordCount() : 0;
                cut = outputs.value(QStringLiteral("SHOWSNEWESTONLY")).toInt() != 0;
            }
            std::sort(runs.begin(), runs.end());
            within = within && runs[2] < 200;
            std::printf("%-18s %-10s %10.1f %6d %s\n", list.name, qPrintable(text), runs[2], rows, cut ? "yes" : "no");
        }
    }
    return within ? 0 : 1;
}
