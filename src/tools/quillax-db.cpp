// quillax-db: creates, migrates and fills the hospital databases.
#include "components/AppError.h"
#include "components/Connection.h"
#include "hospitaldb/FoldedSearch.h"
#include "hospitaldb/Schema.h"

#include <QCoreApplication>
#include <QTextStream>
#include <optional>

using namespace qx;

// Asked for (--help) the usage goes to standard output and the tool succeeds; after a wrong
// command line it goes to standard error with exit code 2.
static int usage(bool asked = false) {
    QTextStream(asked ? stdout : stderr) << "usage: quillax-db init|migrate|version [--sqlite DIR | --pg URL] [--demo] [--site CODE]\n"
                           "                  [--screens all|demo]\n"
                           "  --site CODE makes CODE the hospital's site code (ClientName), which selects\n"
                           "  per-site behaviour at the next start; an empty CODE switches none on.\n"
                           "  --screens all turns the demo hospital into site GIVRC with take-home medicines,\n"
                           "  returns from stations and company medicines on, showing the screens the demo\n"
                           "  site hides; --screens demo puts the demo site and its settings back.\n"
                           "  Without --sqlite or --pg the address comes from QUILLAX_DB, the user's setting,\n"
                           "  or the embedded folder " << defaultSqliteDir() << ".\n";
    return asked ? 0 : 2;
}

// The settings that hide screens at the demo site, all on (or back off as the demo has them):
// take-home medicines and refills, returns posted from the stations, company medicines.
static bool showAllScreens(Connection& c, bool on) {
    const int flag = on ? 1 : 0;
    if (c.execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Kelvarin = ?, CompanyMarkup = ?"), {flag, flag}) == 0) {
        QTextStream(stderr) << "quillax-db: no hospital information to change (use --demo)\n";
        return false;
    }
    const QString value = QString::number(flag);
    if (c.execute(QStringLiteral("UPDATE station.tbNurseSetup SET Value = ? WHERE FIELD = 'NoDirectReturnSupplies'"), {value}) == 0)
        c.execute(QStringLiteral("INSERT INTO station.tbNurseSetup (FIELD, Value) VALUES ('NoDirectReturnSupplies', ?)"), {value});
    QTextStream(stdout) << (on ? "take-home medicines, returns from stations and company medicines on\n"
                               : "take-home medicines, returns from stations and company medicines off\n");
    return true;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h")))
        return usage(true);
    const QString command = args.takeFirst();
    QString url;
    bool demo = false;
    std::optional<QString> site;
    std::optional<bool> allScreens;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--sqlite") && !args.isEmpty())
            url = QStringLiteral("sqlite:") + args.takeFirst();
        else if (a == QLatin1String("--pg") && !args.isEmpty())
            url = args.takeFirst();
        else if (a == QLatin1String("--demo"))
            demo = true;
        else if (a == QLatin1String("--site") && !args.isEmpty())
            site = args.takeFirst().trimmed();
        else if (a == QLatin1String("--screens") && !args.isEmpty() &&
                 (args.first() == QLatin1String("all") || args.first() == QLatin1String("demo")))
            allScreens = args.takeFirst() == QLatin1String("all");
        else
            return usage();
    }
    if (url.isEmpty())
        url = configuredDatabaseUrl();
    QTextStream out(stdout);
    try {
        auto c = Connection::open(url);
        if (command == QLatin1String("version")) {
            out << hospitaldb::schemaVersion(*c) << "\n";
            return 0;
        }
        if (command != QLatin1String("init") && command != QLatin1String("migrate"))
            return usage();
        const int ran = hospitaldb::migrate(*c);
        hospitaldb::refreshFoldedSearchColumns(*c);
        out << "schema at version " << hospitaldb::schemaVersion(*c) << " (" << ran << " migrations applied)\n";
        if (demo) {
            if (hospitaldb::hasDemoData(*c)) {
                out << "demo data already present\n";
            } else {
                hospitaldb::fillDemo(*c);
                out << "demo data filled\n";
            }
        }
        if (allScreens) {
            if (!showAllScreens(*c, *allScreens))
                return 1;
            site = *allScreens ? QStringLiteral("GIVRC") : QStringLiteral("DEMO");
        }
        if (site) {
            if (c->execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET ClientName = ?"), {*site}) == 0) {
                QTextStream(stderr) << "quillax-db: no hospital information to set the site code on (use --demo)\n";
                return 1;
            }
            out << "site code set to \"" << *site << "\"\n";
        }
        return 0;
    } catch (const AppError& e) {
        QTextStream(stderr) << "quillax-db: " << e.description() << "\n";
        return 1;
    }
}
