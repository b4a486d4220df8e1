// quillax-db: creates, migrates and fills the hospital databases, and sets up a site without the
// demo data: its hospital, its employees and the workstations' server role.
#include "components/AppError.h"
#include "components/Connection.h"
#include "hospitaldb/FoldedSearch.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/SiteSetup.h"

#include <QCoreApplication>
#include <QTextStream>
#include <optional>
#include <termios.h>
#include <unistd.h>

using namespace qx;

// Asked for (--help) the usage goes to standard output and the tool succeeds; after a wrong
// command line it goes to standard error with exit code 2.
static int usage(bool asked = false) {
    // The default SQLite folder is written into the help text, so it shows which files a run
    // without an address works on.
    QTextStream(asked ? stdout : stderr)
        << "usage: quillax-db init|migrate|version [--sqlite DIR | --pg URL] [--demo] [--site CODE]\n"
           "                  [--screens all|demo]\n"
           "       quillax-db hospital --name NAME [--address TEXT] [--site CODE] [--sqlite DIR | --pg URL]\n"
           "       quillax-db employee ID [--password-stdin] [--department CODE] [--last-name TEXT]\n"
           "                  [--first-name TEXT] [--middle-name TEXT] [--initials TEXT] [--position TEXT]\n"
           "                  [--rights CODE] [--supervisor | --no-supervisor] [--sqlite DIR | --pg URL]\n"
           "       quillax-db grant ROLE [--show] [--pg URL]\n"
           "  init and migrate create or bring the schema to this version; version prints it, changing nothing.\n"
           "  --site CODE makes CODE the hospital's site code (ClientName), which selects\n"
           "  per-site behaviour at the next start; an empty CODE switches none on.\n"
           "  --screens all turns the demo hospital into site GIVRC with take-home medicines,\n"
           "  returns from stations and company medicines on, showing the screens the demo\n"
           "  site hides; --screens demo puts the demo site and its settings back.\n"
           "  hospital sets the hospital's name (and address, site code), creating its settings the\n"
           "  first time: every switch off, the usual shifts, discount and VAT rates.\n"
           "  employee adds an employee (password, department and last name needed) or changes what is\n"
           "  given; --password-stdin reads the password from standard input (asked for on a terminal);\n"
           "  --rights A lets him open the user settings; --supervisor makes him a supervisor. The pharmacy's\n"
           "  department is 15.\n"
           "  grant gives a PostgreSQL role the rights a workstation uses (run it as the databases' owner,\n"
           "  again after each migrate); --show prints its statements instead of running them.\n"
           "  Without --sqlite or --pg the address comes from QUILLAX_DB, the user's setting,\n"
           "  or the embedded folder " << defaultSqliteDir() << ".\n";
    return asked ? 0 : 2;
}

// One stream shared by every error message; the prompt and newline of the password reading are
// flushed at once, since the next step waits on input.
static QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// The settings that hide screens at the demo site, all on (or back off as the demo has them):
// take-home medicines and refills, returns posted from the stations, company medicines.
static bool showAllScreens(Connection& c, bool on) {
    // The same 0 or 1 goes to both hospital columns and, as text, to the nurse setup value.
    const int flag = on ? 1 : 0;
    // No row changed means tbHospitalInfo is still empty; nothing else is written, and init or
    // migrate then stops with exit code 1.
    if (c.execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Kelvarin = ?, CompanyMarkup = ?"), {flag, flag}) == 0) {
        err() << "quillax-db: no hospital information to change (use --demo)\n";
        return false;
    }
    const QString value = QString::number(flag);
    // The value is updated first and inserted only when no row had the field, so repeated runs
    // keep one NoDirectReturnSupplies row.
    if (c.execute(QStringLiteral("UPDATE station.tbNurseSetup SET Value = ? WHERE FIELD = 'NoDirectReturnSupplies'"), {value}) == 0)
        c.execute(QStringLiteral("INSERT INTO station.tbNurseSetup (FIELD, Value) VALUES ('NoDirectReturnSupplies', ?)"), {value});
    QTextStream(stdout) << (on ? "take-home medicines, returns from stations and company medicines on\n"
                               : "take-home medicines, returns from stations and company medicines off\n");
    return true;
}

// One line from standard input, not echoed when it is a terminal.
static QString readSecretLine() {
    // Prompting and hiding the typing happen only on a terminal; piped input is read as it comes.
    // The prompt goes to standard error, so standard output keeps only the results.
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err() << "Password: " << Qt::flush;
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        // Only echo is turned off; line input stays on, so Enter still ends the password.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    // readLine leaves out the line ending; at the end of input it gives a null string.
    const QString line = in.readLine();
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // Supplies the newline that the terminal did not echo when Enter was pressed.
        err() << "\n" << Qt::flush;
    }
    return line;
}

// Holds everything the command line can set. The optionals tell an option left out from one given
// empty: no --site leaves the site code alone, while --site with an empty value sets an empty
// code.
struct Options {
    QString command;
    QString target;  // the employee # or the role
    QString url;
    bool demo = false;
    bool show = false;
    bool passwordFromInput = false;
    std::optional<QString> site, name, address;
    // Set by --screens: true for all, false for demo, empty when the option is not given.
    std::optional<bool> allScreens;
    // Filled by the employee options; main sets its id from target just before writing.
    hospitaldb::EmployeeRecord employee;
};

// Fills `o` from the command line; false on anything it does not know.
static bool parse(QStringList args, Options& o) {
    // The caller passes a non-empty list, which takeFirst requires.
    o.command = args.takeFirst();
    // Only employee and grant take a word of their own, and only when it comes first and does not
    // start with two dashes.
    if ((o.command == QLatin1String("employee") || o.command == QLatin1String("grant")) && !args.isEmpty() &&
        !args.first().startsWith(QLatin1String("--")))
        o.target = args.takeFirst();
    // Options that take one text value, each pointing at the optional it fills; the value is
    // trimmed, and a repeated option keeps its last value.
    const std::pair<const char*, std::optional<QString>*> texts[] = {
        {"--site", &o.site},
        {"--name", &o.name},
        {"--address", &o.address},
        {"--department", &o.employee.department},
        {"--last-name", &o.employee.lastName},
        {"--first-name", &o.employee.firstName},
        {"--middle-name", &o.employee.middleName},
        {"--initials", &o.employee.initials},
        {"--position", &o.employee.position},
        {"--rights", &o.employee.rightCode1},
    };
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        const auto text = std::find_if(std::begin(texts), std::end(texts),
                                       [&](const auto& t) { return a == QLatin1String(t.first); });
        // A value option given last with nothing after it matches none of the branches below, so
        // the parse fails.
        if (text != std::end(texts) && !args.isEmpty())
            *text->second = args.takeFirst().trimmed();
        else if (a == QLatin1String("--sqlite") && !args.isEmpty())
            o.url = QStringLiteral("sqlite:") + args.takeFirst();
        else if (a == QLatin1String("--pg") && !args.isEmpty())
            o.url = args.takeFirst();
        else if (a == QLatin1String("--demo"))
            o.demo = true;
        else if (a == QLatin1String("--show"))
            o.show = true;
        else if (a == QLatin1String("--password-stdin"))
            o.passwordFromInput = true;
        else if (a == QLatin1String("--supervisor") || a == QLatin1String("--no-supervisor"))
            o.employee.rightCode2 = a == QLatin1String("--supervisor") ? QStringLiteral("S") : QString();
        else if (a == QLatin1String("--screens") && !args.isEmpty() &&
                 (args.first() == QLatin1String("all") || args.first() == QLatin1String("demo")))
            o.allScreens = args.takeFirst() == QLatin1String("all");
        else
            return false;
    }
    // Options are taken for any command, so an employee option on init is accepted and unused;
    // what decides is the command's own need: hospital a non-empty name, employee and grant a
    // target, while init, migrate and version need nothing more and any other word fails.
    if (o.command == QLatin1String("hospital"))
        return o.name.has_value() && !o.name->isEmpty();
    if (o.command == QLatin1String("employee") || o.command == QLatin1String("grant"))
        return !o.target.isEmpty();
    return o.command == QLatin1String("init") || o.command == QLatin1String("migrate") ||
           o.command == QLatin1String("version");
}

static int initOrMigrate(Connection& c, Options& o, QTextStream& out) {
    // Stops before migrating when the databases are newer than this tool, leaving them untouched.
    if (hospitaldb::schemaFit(c) == hospitaldb::SchemaFit::Newer) {
        err() << "quillax-db: the databases are newer than this tool: use the quillax-db of the new version\n";
        return 1;
    }
    const int ran = hospitaldb::migrate(c);
    // The folded search columns are refreshed on every run, even when no migration ran.
    hospitaldb::refreshFoldedSearchColumns(c);
    out << "schema at version " << hospitaldb::schemaVersion(c) << " (" << ran << " migrations applied)\n";
    // Demo data is filled only once; a second --demo only reports that it is there.
    if (o.demo) {
        if (hospitaldb::hasDemoData(c)) {
            out << "demo data already present\n";
        } else {
            hospitaldb::fillDemo(c);
            out << "demo data filled\n";
        }
    }
    // --screens also sets the site code, overriding --site: all gives GIVRC, demo gives DEMO, and
    // the site update below writes it.
    if (o.allScreens) {
        if (!showAllScreens(c, *o.allScreens))
            return 1;
        o.site = *o.allScreens ? QStringLiteral("GIVRC") : QStringLiteral("DEMO");
    }
    if (o.site) {
        // No row changed means there is no hospital information yet, which is an error only
        // because a site code was asked for.
        if (c.execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET ClientName = ?"), {*o.site}) == 0) {
            err() << "quillax-db: no hospital information to set the site code on (use quillax-db hospital, or --demo)\n";
            return 1;
        }
        out << "site code set to \"" << *o.site << "\"\n";
    }
    // Only a hint; the run still ends with exit code 0.
    if (c.query(QStringLiteral("SELECT 1 FROM patient_data.tbHospitalInfo LIMIT 1")).isEmpty())
        out << "no hospital information yet: set it with quillax-db hospital --name NAME\n";
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program's own name, leaving only the arguments.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    // Help anywhere on the line is answered before the rest of the line is checked.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h")))
        return usage(true);
    Options o;
    if (!parse(args, o))
        return usage();
    QTextStream out(stdout);
    try {
        // The password is read before the connection is opened, so the prompt comes before any
        // connection error.
        if (o.passwordFromInput)
            o.employee.password = readSecretLine();
        const QString url = o.url.isEmpty() ? configuredDatabaseUrl() : o.url;
        // Only init and migrate create databases; the rest work on what is there.
        const bool creates = o.command == QLatin1String("init") || o.command == QLatin1String("migrate");
        auto c = creates ? Connection::open(url) : Connection::openExisting(url);
        if (o.command == QLatin1String("version")) {
            out << hospitaldb::schemaVersion(*c) << "\n";
            return 0;
        }
        if (o.command == QLatin1String("hospital")) {
            const bool created = hospitaldb::setHospital(*c, *o.name, o.address, o.site);
            out << (created ? "hospital information and settings created for \"" : "hospital information set for \"")
                << *o.name << "\"\n";
            return 0;
        }
        if (o.command == QLatin1String("employee")) {
            o.employee.id = o.target;
            // writeEmployee reports whether the employee was new, which picks the wording of the
            // message.
            const bool added = hospitaldb::writeEmployee(*c, o.employee);
            out << "employee " << o.target << (added ? " added\n" : " changed\n");
            return 0;
        }
        if (o.command == QLatin1String("grant")) {
            // Exit code 2, as for any other wrong command line.
            if (c->isSQLite()) {
                err() << "quillax-db: grant is for a PostgreSQL server (--pg URL)\n";
                return 2;
            }
            // A newer version's tables would be granted by a list that does not know them.
            if (hospitaldb::schemaFit(*c) == hospitaldb::SchemaFit::Newer) {
                err() << "quillax-db: the databases are newer than this tool: use the quillax-db of the new version\n";
                return 1;
            }
            if (o.show) {
                // The owner of the inventory schema is passed on to the statement list.
                const QString owner = c->query(QStringLiteral("SELECT CAST(pg_get_userbyid(nspowner) AS TEXT) AS Owner "
                                                              "FROM pg_namespace WHERE nspname = 'inventory'"))
                                          .text(QStringLiteral("Owner"));
                // Each statement printed with a semicolon, ready to be run by hand.
                for (const QString& statement : hospitaldb::workstationGrants(o.target, owner))
                    out << statement << ";\n";
                // What only the server's administrator can take away, told as a comment.
                if (c->query(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {o.target}).isEmpty())
                    out << "-- role " << o.target << " does not exist yet\n";
                else if (hospitaldb::mayCreateLargeObjects(*c, o.target))
                    out << "-- " << o.target << " can still create large objects: as the server's administrator, run "
                        << hospitaldb::revokeLargeObjectCreation() << " in this database\n";
                else
                    out << "-- " << o.target << " cannot create large objects\n";
                return 0;
            }
            // Without --show the grants are run on the server directly.
            hospitaldb::grantWorkstation(*c, o.target);
            out << "role " << o.target << " may now work as a workstation\n";
            return 0;
        }
        return initOrMigrate(*c, o, out);
    } catch (const AppError& e) {
        // Database passwords inside the error text are masked before printing, since the text can
        // include the address with its password.
        err() << "quillax-db: " << maskDatabasePasswords(e.description()) << "\n";
        return 1;
    }
}
